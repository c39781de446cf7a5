/*
 * Shows the deleted branches of the spectrum in edit, with buttons to restore or permanently
 * delete each one and a button to synchronise. rebuild() reads the edit state and picks one of
 * four bodies: skeleton, error, empty view or list. For the list it takes each row's looks and key
 * from rows_, copies them into a shared vector and hands the list callbacks into that vector.
 * Button presses run as detached flows through reported_flow, with the dialog as their context.
 * The toolbar button at the end opens the dialog through showRecycleBinDialog().
 */
#include "spectrum_editor/views/staging/recycle_bin_dialog.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/staging/permanent_delete.h"
#include "spectrum_editor/session/staging/trash_branches.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "app/shared_views/skeletons.h"
#include "spectrum_editor/views/mindmap/lists/node_list_view.h"
#include "spectrum_editor/views/staging/branch_usage_pages.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"
#include "spectrum_editor/views/staging/reported_flow.h"

#include <QHashFunctions>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

QString recycleHelpText() {
    return QStringLiteral(
        "删除的节点会进入回收站，不会立即丢失。\n\n恢复：节点会先恢复到\u201c暂存库\u201d，而非直接回到图谱。"
        "你需要从暂存库手动贴回图谱中的目标位置。\n\n永久删除：需要先完成同步，才能执行永久删除操作。永久删除后内容不可找回。");
}

// One row as the list's callbacks see it, copied out of the row cache during rebuild() so that the
// callbacks do not reach into the cache later.
struct RecycleRow {
    editor::RecycledBranch branch;
    NodeListRowLooks looks;
    // What the row shows: its tile stays while this does.
    qint64 key = 0;
};

using RowFlow = std::function<QCoro::Task<>(Container& container, editor::NodePtr node, QPointer<QWidget> context)>;

// The name does three jobs: it picks the icon, becomes the object name and ends the error label.
// "recycle-restore" gives the icon "restore" and the label "RecycleBinDialog.recycle-restore"; any
// other name gets the "delete_forever" icon. The flow runs over owner, not over the button,
// because a successful restore removes the row and its button while the flow may still need a
// living context.
ui::Button* rowButton(QWidget* owner, Container& container, const editor::NodePtr& node, const QString& name,
                      ui::ButtonVariant variant, const QString& tooltip, RowFlow flow) {
    auto* button = ui::Button::iconButton(name == QStringLiteral("recycle-restore") ? QStringLiteral("restore")
                                                                                    : QStringLiteral("delete_forever"),
                                          variant);
    button->setObjectName(name);
    button->setFixedSize(40, 40);
    new ui::Tooltip(button, tooltip);
    Container* c = &container;
    // One flag per button, so a second press is ignored while the first flow runs, yet restore and
    // delete do not block each other. It is shared because the flow can outlive the button.
    auto running = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::clicked, owner, [owner, c, node, name, flow, running] {
        startReportedFlowOnce(owner, QStringLiteral("RecycleBinDialog.") + name, running,
                              [c, node, flow](QPointer<QWidget> context) -> QCoro::Task<> {
                                  co_await flow(*c, node, context);
                              });
    });
    return button;
}

// The 160-wide actions of a row: the branch label, restore and delete.
QWidget* rowActions(QWidget* owner, Container& container, const RecycleRow& row) {
    auto* area = new QWidget;
    area->setMinimumWidth(160);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Takes up the slack on the left, so the actions line up at the right edge. Without a label
    // they need 40 + 4 + 40 + 20 = 104 pixels, and the stretch fills the other 56 of the minimum
    // 160.
    layout->addStretch(1);
    if (const auto label = recycleBranchLabel(int(row.branch.nodes.size()))) {
        auto* text = new ui::Label(*label, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
        text->setObjectName(QStringLiteral("recycle-branch-label"));
        text->setMinimumWidth(76);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setMaxLines(1);
        layout->addWidget(text, 0, Qt::AlignVCenter);
    }
    // Both buttons pass only the top node; the restore and delete actions work on the branch from
    // there.
    layout->addWidget(rowButton(owner, container, row.branch.top, QStringLiteral("recycle-restore"),
                                ui::ButtonVariant::ghost, QStringLiteral("恢复到暂存库，随后可自行贴回图谱"),
                                [](Container& c, editor::NodePtr node, QPointer<QWidget> context) {
                                    return editor::restoreTrashBranchAction(c, std::move(node), context);
                                }));
    layout->addSpacing(4);
    layout->addWidget(rowButton(owner, container, row.branch.top, QStringLiteral("recycle-delete"),
                                ui::ButtonVariant::destructive, QStringLiteral("永久删除此节点，不可恢复"),
                                [](Container& c, editor::NodePtr node, QPointer<QWidget> context) {
                                    return editor::confirmDeleteTrashBranch(c, std::move(node), context);
                                }));
    layout->addWidget(new ui::IconView(QStringLiteral("chevron_right"), 20), 0, Qt::AlignVCenter);
    return area;
}

}  // namespace

std::optional<QString> recycleBranchLabel(int nodeCount) {
    if (nodeCount < 2) return std::nullopt;
    return QStringLiteral("分支节点 ") + QString::number(nodeCount);
}

// rows_ gets its callback while watcher_ is still null. The lambda captures this and reads
// watcher_ when it is called, so it must not run before the constructor body has set the pointer.
RecycleBinDialog::RecycleBinDialog(Container& container, QWidget* parent)
    : ListDialogFrame(parent), rows_(this, container, [this] { watcher_->refresh(); }) {
    setObjectName(QStringLiteral("recycleBin"));
    header()->addWidget(new ui::Label(QStringLiteral("回收站"), ui::TextRole::titleLarge));
    header()->addWidget(new app::shared_views::HelpTopicCard({.key = QStringLiteral("recycle_bin_help"),
                                                              .title = QStringLiteral("回收站使用说明"),
                                                              .body = recycleHelpText(),
                                                              .topicKey = QStringLiteral("mindmap.recycle_bin"),
                                                              .iconSize = 16,
                                                              .label = QStringLiteral("查看说明")}));
    // rebuild() appends the spinner, error icon or sync button after this stretch, which puts it
    // at the right end. The fixed part of the header therefore has to be complete before the first
    // refresh.
    header()->addStretch(1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

void RecycleBinDialog::rebuild() {
    const auto value = watcher_->watch(editor::editMindmapProvider);
    // sync_ may point at this same widget, so it is cleared along with it. Each path below sets
    // headerEnd_ again, which keeps it from dangling until the next pass.
    delete headerEnd_;
    sync_ = nullptr;
    Container* c = &watcher_->container();
    const auto* state = value.valueOrNull();
    // Only a first load shows the skeleton. A reload that still carries the earlier state goes on
    // below and keeps the list on screen.
    if (value.isLoading() && !state) {
        headerEnd_ = new ui::ProgressSpinner;
        headerEnd_->setFixedSize(16, 16);
        header()->addWidget(headerEnd_);
        // A pass without rows still closes the cache pass, and list_ is cleared because another
        // body takes its place. The next pass with branches then builds a new list.
        rows_.endPass();
        list_ = nullptr;
        setBody(new app::shared_views::RecycleBinSkeleton);
        return;
    }
    // An error wins over a state that is still held, unlike loading, which lets the old state
    // show.
    if (value.hasError() || !state) {
        headerEnd_ = new ui::IconView(QStringLiteral("error_outline"), 18);
        header()->addWidget(headerEnd_);
        rows_.endPass();
        list_ = nullptr;
        setBody(new app::shared_views::AsyncErrorView(value.error()));
        return;
    }
    sync_ = new ui::Button(QStringLiteral("同步"), ui::ButtonVariant::secondary);
    sync_->setObjectName(QStringLiteral("recycle-bin-sync"));
    sync_->setEnabled(!state->isSynced());
    headerEnd_ = sync_;
    header()->addWidget(sync_);
    auto running = std::make_shared<bool>(false);
    // The flow's context is the dialog, since rebuild() deletes the sync button whenever the state
    // changes, possibly during the sync itself.
    connect(sync_, &QAbstractButton::clicked, this, [this, c, running] {
        startReportedFlowOnce(this, QStringLiteral("RecycleBinDialog.sync"), running,
                              [c](QPointer<QWidget> context) -> QCoro::Task<> {
                                  if (!context) co_return;
                                  co_await c->read(editor::mindmapSaveServiceProvider.notifier())
                                      ->sync(false, std::make_shared<app::dialogs::WidgetPageContext>(context));
                              });
    });

    const auto branches = editor::trashBranches(*state);
    if (branches.empty()) {
        rows_.endPass();
        list_ = nullptr;
        setBody(new app::shared_views::EmptyStateView(
            {.icon = new ui::IconView(QStringLiteral("delete_outline"), 40),
             .title = QStringLiteral("回收站为空"),
             .description = QStringLiteral("删除的节点和分支会出现在这里，\n可以从此处恢复或彻底删除。")}));
        return;
    }
    // The cache takes the rollback view by pointer, null when there is none. The local keeps the
    // value alive for the rest of this function.
    const auto rollback = watchShownRollback(*watcher_);
    const auto& display = rows_.beginPass(*state, rollback ? &*rollback : nullptr);
    // Five of the callbacks below share this vector and keep it alive after rebuild() returns.
    // Each pass makes a new one, so count, signature and rows handed over together belong to the
    // same state.
    auto rows = std::make_shared<std::vector<RecycleRow>>();
    rows->reserve(branches.size());
    qint64 signature = 0;
    for (const auto& branch : branches) {
        const auto& cached = rows_.row(branch.top, int(branch.nodes.size()));
        RecycleRow row{.branch = branch, .looks = cached.looks, .key = cached.key};
        // Chained over the keys in list order: for keys A and B it is hash(hash(0, A), B), so the
        // order of the rows counts as well as their content.
        signature = qint64(qHashMulti(size_t(signature), row.key));
        rows->push_back(std::move(row));
    }
    rows_.endPass();
    // The index that goes with the displayed view is preferred; the edit state's own index is used
    // when the display has none.
    const auto index = display.index ? display.index : state->mindMapIndexPtr();
    // 0 stands for a spectrum that is absent or has no id yet, and is passed on to the preview as
    // such.
    const std::int64_t spectrumId = state->spectrum() && state->spectrum()->id() ? *state->spectrum()->id() : 0;
    // An open list keeps the rows that did not change: a restore takes one
    // row out and leaves the others' widgets.
    const bool fresh = !list_;
    if (fresh) {
        list_ = new mindmap::lists::NodeListView;
        list_->setObjectName(QStringLiteral("recycle-bin-list"));
    }
    list_->setInputs({
        .count = int(rows->size()),
        .signature = signature,
        .nodeAt = [rows](int i) { return (*rows)[std::size_t(i)].branch.top; },
        .onNodeTap =
            [c, index, spectrumId](QWidget* context, const editor::NodePtr& node) {
                startReportedFlow(context, QStringLiteral("RecycleBinDialog.preview"),
                                  [c, node, index, spectrumId](QPointer<QWidget> view) -> QCoro::Task<> {
                                      if (view) co_await pushNodeBranchPreview(view, *c, node, index, spectrumId);
                                  });
            },
        .syncStateAt = [rows](int i) { return (*rows)[std::size_t(i)].looks.sync; },
        .alertAt = [rows](int i) { return (*rows)[std::size_t(i)].looks.destructive; },
        .suffixAt = [this, c, rows](QWidget*, int i) -> QWidget* {
            return rowActions(this, *c, (*rows)[std::size_t(i)]);
        },
        .rowKeyAt = [rows](int i) { return (*rows)[std::size_t(i)].key; },
    });
    // A new list becomes the body only after it has its inputs. An open one is the body already
    // and just received new inputs.
    if (fresh) setBody(list_);
}

// The button comes back without a parent, so the caller has to place it. The flow lasts until the
// dialog closes, so further presses are ignored while the bin is open.
QWidget* buildRecycleBinButton(Container& container) {
    auto* button = ui::Button::iconButton(QStringLiteral("delete_sweep"));
    button->setObjectName(QStringLiteral("recycle-bin-button"));
    new ui::Tooltip(button, QStringLiteral("打开回收站"));
    Container* c = &container;
    auto running = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, c, running] {
        startReportedFlowOnce(button, QStringLiteral("RecycleBinButton"), running,
                              [c](QPointer<QWidget> context) -> QCoro::Task<> {
                                  if (context) co_await showRecycleBinDialog(context, *c);
                              });
    });
    return button;
}

// The dialog's result is dropped, since its work is done by the buttons inside. The container is
// held by pointer and has to outlive the dialog.
QCoro::Task<> showRecycleBinDialog(QWidget* context, Container& container) {
    Container* c = &container;
    (void)co_await app::dialogs::showAppDialog([c] { return new RecycleBinDialog(*c); }, context);
}

}  // namespace workspace
