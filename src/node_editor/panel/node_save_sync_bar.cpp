/*
 * Turns the sync summary of the open spectrum into the text and button states of a small bar. The
 * constructor gives update() to a provider watcher and runs it once through refresh(); update()
 * reads the providers, folds them into a NodeDraftStatus, has build() make the widgets at the
 * first need, and then only adjusts them. Clicks leave the widgets alone: they start a workspace
 * command or toggle the rollback mode, and the bar follows when the watched providers change.
 */
#include "node_editor/panel/node_save_sync_bar.h"

#include "app/palette/command_registry.h"
#include "app/shared_views/help_topic_card.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace node_editor {

namespace {

namespace ui = platform::ui;

const QString kHelpText = QStringLiteral(
    "保存：将当前编辑内容写入本地缓存。即使关闭页面，下次打开仍会恢复本地编辑。\n\n"
    "同步：将本地已保存的内容上传至云端。只有同步后，其他设备才能看到最新修改。\n\n"
    "回溯：当检测到云端版本与本地不一致时出现，可查看差异并选择保留哪个版本。\n\n"
    "注意：同一题谱同一时间只允许一个客户端编辑。如果检测到冲突，请先保存当前内容，再决定是否覆盖。");

}  // namespace

// Saving and syncing are judged apart. With needsSave and needsSync both set while a sync runs,
// canSave is true and canSync false; in the rollback mode both are false, though the needs* fields
// still report what is outstanding.
NodeDraftStatus NodeDraftStatus::of(const editor::NodeSyncSummary& summary, bool isSyncing, bool isRollbackMode) {
    return {.hasUnsavedDraft = summary.hasOpenDrafts,
            .needsLocalSave = summary.needsSave,
            .needsRemoteSync = summary.needsSync,
            .canSave = !isRollbackMode && summary.needsSave,
            .canSync = !isSyncing && summary.needsSync && !isRollbackMode};
}

QVariantMap NodeDraftStatus::toMap() const {
    return {{QStringLiteral("hasUnsavedDraft"), hasUnsavedDraft},
            {QStringLiteral("needsLocalSave"), needsLocalSave},
            {QStringLiteral("needsRemoteSync"), needsRemoteSync},
            {QStringLiteral("canSave"), canSave},
            {QStringLiteral("canSync"), canSync}};
}

// The order is the priority: a spectrum with an open draft and unsaved edits reads as the draft
// text, even though canSave is true at the same time.
QString NodeDraftStatus::statusText() const {
    if (hasUnsavedDraft) return QStringLiteral("有待确认草稿");
    if (needsLocalSave) return QStringLiteral("未保存");
    if (needsRemoteSync) return QStringLiteral("已保存（未同步）");
    return QStringLiteral("已同步");
}

// The outer layout has to exist before refresh(), since the update it runs may call build(), which
// adds the body to layout().
NodeSaveSyncBar::NodeSaveSyncBar(platform::state::Container& container, bool compact, QWidget* parent)
    : QWidget(parent), compact_(compact) {
    setObjectName(QStringLiteral("node-save-sync-bar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Called by update() while body_ is null, so the widgets are made once and reused. It sets no
// enabled state or status text; update() does that right after.
void NodeSaveSyncBar::build() {
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignRight);
    // In the compact form statusLabel_ stays null, which update() checks before it touches the
    // label.
    if (!compact_) {
        statusLabel_ = new ui::Label({}, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        statusLabel_->setObjectName(QStringLiteral("mindmap-save-status"));
        statusLabel_->setWeight(600);
        column->addWidget(statusLabel_, 0, Qt::AlignRight);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new app::shared_views::HelpTopicCard({.title = QStringLiteral("保存与同步说明"),
                                                         .body = kHelpText,
                                                         .topicKey = QStringLiteral("mindmap.save_and_sync"),
                                                         .iconSize = 16,
                                                         .label = QStringLiteral("查看说明")}));
    // The click handlers keep this reference, not the watcher, so the container must outlive the
    // bar.
    auto& container = watcher_->container();
    // Copied into each handler, as the local is gone by the time of a click. The command runs
    // detached: a click does not wait for its result, and the command id also names the task.
    const auto run = [this, &container](QString commandId) {
        platform::async::startDetached(app::palette::runWorkspaceCommand(commandId, {&container, this}), commandId);
    };
    rollback_ = new ui::Button(QStringLiteral("回溯"), ui::ButtonVariant::outline);
    rollback_->setObjectName(QStringLiteral("mindmap-rollback-button"));
    connect(rollback_, &ui::Button::clicked, this,
            [&container] { container.read(editor::rollbackProvider.notifier())->toggleRollbackMode(); });
    save_ = new ui::Button(QStringLiteral("保存"), ui::ButtonVariant::outline);
    save_->setObjectName(QStringLiteral("mindmap-save-button"));
    connect(save_, &ui::Button::clicked, this, [run] { run(QStringLiteral("mindmap.save")); });
    sync_ = new ui::Button(QStringLiteral("同步"), ui::ButtonVariant::secondary);
    sync_->setObjectName(QStringLiteral("mindmap-sync-button"));
    connect(sync_, &ui::Button::clicked, this, [run] { run(QStringLiteral("mindmap.sync")); });
    row->addWidget(rollback_);
    row->addWidget(save_);
    row->addWidget(sync_);
    column->addLayout(row);
    layout()->addWidget(body_);
}

// Brings the bar in line with the providers. It may run many times, so each step sets a full state
// and relies on nothing from the last run.
void NodeSaveSyncBar::update() {
    auto& container = watcher_->container();
    // Checked first, so that a route without saving watches no more than its capabilities and
    // never gets to build the widgets.
    const auto capabilities = watcher_->watch(editor::editorCapabilitiesProvider);
    if (!capabilities.canSaveAndSync) {
        // Nothing at all, not even room, where the route cannot save.
        if (body_) body_->hide();
        setFixedSize(0, 0);
        return;
    }
    // setFixedSize(0, 0) pinned both the minimum and the maximum, so both must be lifted or the
    // bar would stay invisible once the route can save again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Watched for its changes only: the summary is read from the state.
    (void)watcher_->watch(workspace::workspaceViewModelSelection());
    const auto pending = watcher_->watch(workspace::pendingDraftNodeIdsProvider());
    const auto staging = watcher_->watch(editor::pasteBoardProvider);
    // Narrowed to the two flags the bar shows, so other changes of the rollback state do not
    // matter here.
    const auto rollback = watcher_->watch(editor::rollbackProvider.select(
        [](const editor::RollbackState& r) { return std::pair(r.isRollbackMode, r.offersRollbackButton()); }));
    // state points into this value, so the value must stay in scope until the status is made.
    const auto value = container.read(editor::editMindmapProvider);
    const auto* state = value.valueOrNull();
    // Without a loaded state a default summary stands in, and the test for a running sync is
    // skipped instead of reading through null.
    const auto summary = state ? editor::workspaceSyncSummary(
                                     *state, !pending.empty(), editor::stagingLibraryChanged(state, staging.nodeIds))
                               : editor::NodeSyncSummary{};
    status_ = NodeDraftStatus::of(summary, state && state->isSyncing(), rollback.first);
    if (!body_) build();
    body_->show();
    rollback_->setVisible(rollback.second);
    // The filled look marks the mode as on; the same button leaves it again.
    rollback_->setVariant(rollback.first ? ui::ButtonVariant::primary : ui::ButtonVariant::outline);
    save_->setEnabled(status_.canSave);
    sync_->setEnabled(status_.canSync);
    if (statusLabel_) {
        statusLabel_->setText(status_.statusText());
        // The colour follows needsLocalSave and not the text, so a draft text over unsaved edits
        // is also shown in the primary colour.
        statusLabel_->setColorRole(status_.needsLocalSave ? ui::ColorRole::primary : ui::ColorRole::mutedForeground);
    }
}

}  // namespace node_editor
