/*
 * Compares a node across its snapshot layers and lets the user bring one back. The constructor
 * shows a skeleton and starts load(), which ends in either an error view or showContent().
 * showContent builds the tab bar and buttons once, and showTab refills the area below the bar for
 * the layer of selected_. inherit() and restore() ask through confirmed(), await the opener's
 * callback and then close the page. As these coroutines can outlast the page, they check a
 * QPointer after waiting before they touch members.
 */
#include "learning/preview/node_snapshot_history_page.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "learning/preview/snapshot_node_content_view.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/tab_bar.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/staging/rich_title_line.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace learning::preview {

namespace ui = platform::ui;
using editor::SnapshotLayer;

namespace {

// The flows each layer holds: the baseline's previous flows, the last
// synchronised spectrum's, and the current snapshot's.
std::vector<FlowPtr> layerFlows(platform::state::Container& container, SnapshotLayer layer) {
    // The earlier flows come from the record loaded at the start of the session, not from the edit
    // state that serves the other two layers. If that record is not loaded, the layer has no
    // flows.
    if (layer == SnapshotLayer::previous) {
        const auto init = container.read(editor::editMindmapInitProvider);
        const auto* loaded = init.valueOrNull();
        if (!loaded || !loaded->record) return {};
        return loaded->record->previousSolutionFlows().value_or(std::vector<FlowPtr>{});
    }
    const auto value = container.read(editor::editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (!state) return {};
    // A session may have no synchronised spectrum, or one without flows; both give an empty list.
    if (layer == SnapshotLayer::synced)
        return state->spectrum() ? state->spectrum()->solutionFlows().value_or(std::vector<FlowPtr>{})
                                 : std::vector<FlowPtr>{};
    return state->snapshot().solutionFlows().vector();
}

// "确认…" with its text, "取消" and "确定"; true only for "确定".
QCoro::Task<bool> confirmed(QWidget* context, QString title, QString text, QString emphasis = {}) {
    // The factory captures copies of the texts, so building the dialog does not depend on the
    // caller's strings.
    const QVariant value = co_await app::dialogs::showAppDialog(
        [title, text, emphasis] {
            auto* dialog = new ui::Dialog(title, text);
            if (!emphasis.isEmpty()) {
                auto* note = new ui::Label(emphasis, ui::TextRole::small, ui::ColorRole::destructive);
                note->setWordWrap(true);
                dialog->setBody(note);
            }
            dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline, false);
            dialog->addCloseAction(QStringLiteral("确定"), ui::ButtonVariant::primary, true)
                ->setObjectName(QStringLiteral("snapshot-confirm"));
            return dialog;
        },
        context);
    // An invalid QVariant converts to false, so a dialog that ends without a result counts as a
    // refusal.
    co_return value.toBool();
}

}  // namespace

NodeSnapshotHistoryPage::NodeSnapshotHistoryPage(platform::state::Container& container,
                                                 editor::NodeSnapshotPageRequest request, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), request_(std::move(request)) {
    setObjectName(QStringLiteral("node-snapshot-history-page"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new app::shared_views::AppBackButton);
    // Reads request_ rather than the parameter, which has already been moved from. A request
    // without a node gets an empty title.
    header->addWidget(new workspace::RichTitleLine(request_.node ? request_.node->title() : QString(),
                                                   {.pixelSize = 16, .weight = 600, .maxLines = 1}),
                      1);
    column->addLayout(header);
    // The skeleton must be in place before load() starts: if the load finished without suspending,
    // a later setBody here would replace its result.
    setBody(new app::shared_views::RichTextBodySkeleton(QStringLiteral("snapshot-diff-skeleton")));
    platform::async::startDetached(load(), QStringLiteral("NodeSnapshotHistoryPage.load"));
}

NodeSnapshotHistoryPage::~NodeSnapshotHistoryPage() = default;

// Takes ownership of `body` and deletes the previous one below the header. tabs_ and tabBody_
// point into the old body, so they are cleared here and set again by showContent.
void NodeSnapshotHistoryPage::setBody(QWidget* body) {
    tabs_ = nullptr;
    tabBody_ = nullptr;
    delete body_;
    body_ = body;
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
}

QCoro::Task<> NodeSnapshotHistoryPage::load() {
    const QPointer<NodeSnapshotHistoryPage> self(this);
    std::exception_ptr failure;
    std::optional<editor::SnapshotContent> content;
    // The exception is stored rather than shown in the handler, so that success and failure both
    // pass the check that the page still exists.
    try {
        content = co_await editor::requireSnapshotContentSource().load(
            container_, {.node = request_.node, .spectrumId = request_.spectrumId, .rollbackView = request_.viewFlag});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        setBody(new app::shared_views::AsyncErrorView(failure));
        co_return;
    }
    // With no failure recorded, the load has returned and content holds a value.
    showContent(*content);
}

// The content is copied into content_, since showTab reads it again at every change of tab.
void NodeSnapshotHistoryPage::showContent(const editor::SnapshotContent& content) {
    content_ = content;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ui::Label(QStringLiteral("提示：切换标签查看回溯、同步与当前版本内容。"), ui::TextRole::small,
                                    ui::ColorRole::mutedForeground));
    auto* tabs = new ui::TabBar({{.label = QStringLiteral("回溯快照")},
                                 {.label = QStringLiteral("同步快照")},
                                 {.label = QStringLiteral("当前编辑")}},
                                ui::TabBarForm::top);
    tabs->setObjectName(QStringLiteral("snapshot-tabs"));
    tabs->setCurrentIndex(selected_);
    column->addWidget(tabs);
    auto* tabArea = new QWidget;
    tabArea->setObjectName(QStringLiteral("snapshot-tab-area"));
    auto* tabColumn = new QVBoxLayout(tabArea);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabArea, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QPointer<NodeSnapshotHistoryPage> self(this);
    // The restore button depends on the opener giving restoreBranch; the inherit button is added
    // either way.
    if (request_.restoreBranch) {
        auto* restore = new ui::Button(QStringLiteral("恢复此节点"), ui::ButtonVariant::outline);
        restore->setObjectName(QStringLiteral("snapshot-restore-node"));
        connect(restore, &QAbstractButton::clicked, this, [self] {
            if (self) platform::async::startDetached(self->restore(), QStringLiteral("NodeSnapshotHistoryPage.restore"));
        });
        buttons->addWidget(restore);
    }
    auto* inherit = new ui::Button(QStringLiteral("继承此快照到当前编辑"), ui::ButtonVariant::primary);
    inherit->setObjectName(QStringLiteral("snapshot-inherit"));
    connect(inherit, &QAbstractButton::clicked, this, [self] {
        if (self) platform::async::startDetached(self->inherit(), QStringLiteral("NodeSnapshotHistoryPage.inherit"));
    });
    buttons->addWidget(inherit);
    buttons->addStretch();
    column->addLayout(buttons);

    // Must precede the two assignments below, because setBody resets both pointers to null.
    setBody(body);
    tabs_ = tabs;
    tabBody_ = tabArea;
    // selected_ changes before showTab runs, as showTab takes its layer from it.
    connect(tabs, &ui::TabBar::tabActivated, this, [self](int index) {
        if (!self) return;
        // The bar is told, not left to itself: the page holds the selection.
        self->selected_ = index;
        if (self->tabs_) self->tabs_->setCurrentIndex(index);
        self->showTab();
    });
    showTab();
}

// Rebuilds the tab's view from scratch, and does nothing until the content and its tab area exist.
void NodeSnapshotHistoryPage::showTab() {
    if (!tabBody_ || !content_) return;
    auto* column = tabBody_->layout();
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted;
    // otherwise the old view would stay visible under the new one.
    while (auto* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto layer = editor::snapshotLayerForTab(selected_);
    const auto& node = content_->layer(layer);
    // A node can be absent from a layer, for instance one added after the last sync. The tab then
    // shows a notice instead of a content view.
    if (!node) {
        column->addWidget(new ui::Label(QStringLiteral("该层暂无此节点"), ui::TextRole::bodyMedium,
                                        ui::ColorRole::mutedForeground));
        return;
    }
    // The flows come from the same layer as the node, so an older version is not shown with the
    // flows of the current edit.
    column->addWidget(new SnapshotNodeContentView(container_, node, request_.spectrumId, request_.index,
                                                  flowsOfNode(layerFlows(container_, layer), node)));
}

QCoro::Task<> NodeSnapshotHistoryPage::inherit() {
    const QPointer<NodeSnapshotHistoryPage> self(this);
    // The layer is fixed before the question is asked, so what is restored is the tab that was
    // selected when the button was pressed.
    const auto layer = editor::snapshotLayerForTab(selected_);
    const bool yes = co_await confirmed(this, QStringLiteral("确认覆盖当前编辑内容？"),
                                        QStringLiteral("此操作会将当前内容替换为选中的快照版本。"),
                                        QStringLiteral("覆盖后当前未保存的本地编辑将丢失，此操作不可撤销。"));
    if (!yes || !self || !request_.restoreNode) co_return;
    co_await request_.restoreNode(layer);
    // Reached once the restore has finished; an exception from it skips the close and leaves the
    // page open. The page may have gone during the wait, hence the second check.
    if (self) ui::closeModalOf(self);
}

// Follows the same steps as inherit() but takes no layer: the selected tab has no influence on
// which branch comes back.
QCoro::Task<> NodeSnapshotHistoryPage::restore() {
    const QPointer<NodeSnapshotHistoryPage> self(this);
    const bool yes = co_await confirmed(this, QStringLiteral("确认恢复此节点？"), QStringLiteral("该节点会被重新加入当前题谱结构。"));
    if (!yes || !self || !request_.restoreBranch) co_return;
    co_await request_.restoreBranch();
    if (self) ui::closeModalOf(self);
}

}  // namespace learning::preview
