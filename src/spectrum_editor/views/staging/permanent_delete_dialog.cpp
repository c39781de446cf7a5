/*
 * Builds the question asked before a node is deleted for good and turns the answer into a bool.
 * confirmPermanentDelete() shows a PermanentDeleteDialog, whose rebuild() asks which nodes only
 * this branch holds and picks one of two inner dialogs. With such nodes it lists them and offers a
 * way to the usage page; without them it asks for a plain yes or no. Only the plain form has a
 * button that closes with true, and that value travels back through showAppDialog() to the caller.
 */
#include "spectrum_editor/views/staging/permanent_delete_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/lists/paste_board_list_view.h"
#include "spectrum_editor/views/staging/branch_usage_pages.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/staging/rich_title_line.h"
#include "spectrum_editor/views/workspace/logic/branch_usage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {

namespace ui = platform::ui;
using editor::PermanentDeleteSource;

// With count 3 and the trash source the text starts "该分支下有 3 个未被引用的节点分支". Each arg() fills the
// lowest marker left, so the count goes in before the noun.
QString unreferencedBranchTitle(int count, PermanentDeleteSource source) {
    // The recycle bin speaks of branches, the staging library of nodes.
    const QString what = source == PermanentDeleteSource::trash ? QStringLiteral("个未被引用的节点分支")
                                                                : QStringLiteral("个未被引用的节点");
    return QStringLiteral("该分支下有 %1 %2，为防止遗失，请前往详情页进行进一步处理").arg(count).arg(what);
}

PermanentDeleteDialog::PermanentDeleteDialog(editor::Container& container, editor::NodePtr node,
                                             PermanentDeleteSource source, QWidget* parent)
    : Themed<QWidget>(parent), node_(std::move(node)), source_(source) {
    setObjectName(QStringLiteral("permanent-delete-dialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setMaximumWidth(512);
    // rebuild() works through watcher_, so the pointer is stored first and the first refresh is a
    // separate step.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

void PermanentDeleteDialog::rebuild() {
    // Stays empty both when the lookup throws and when the branch has no exclusive nodes, so the
    // two cases end in the same form.
    std::vector<editor::NodePtr> unreferenced;
    try {
        const BranchUsage usage = watcher_->watch(branchUsageProvider(node_));
        unreferenced = usage.exclusiveNodes;
    } catch (...) {
        // No edit state to ask: the plain confirmation.
    }
    // Deleted at once, not later, so the old and new dialogs never share the column. On the first
    // pass the pointer is null and the delete does nothing. A flow started from the old dialog
    // sees its QPointer turn null.
    delete dialog_;
    branchForm_ = !unreferenced.empty();
    dialog_ = branchForm_ ? buildBranchForm(unreferenced) : buildConfirmation();
    layout()->addWidget(dialog_);
}

// The title, the list frame and the buttons are built even when the edit state has no value; the
// list then simply gets no inputs.
ui::Dialog* PermanentDeleteDialog::buildBranchForm(const std::vector<editor::NodePtr>& unreferenced) {
    auto* dialog = new ui::Dialog(unreferencedBranchTitle(int(unreferenced.size()), source_));
    const auto value = watcher_->watch(editor::editMindmapProvider);
    const auto rollback = watcher_->watch(editor::rollbackProvider);
    auto* list = new mindmap::lists::PasteBoardListView;
    if (const auto* state = value.valueOrNull()) {
        const auto display = buildWorkspaceMindmapDisplay(rollback, *state);
        std::vector<NodeListRowLooks> looks;
        qint64 signature = 0;
        // looks[i] belongs to unreferenced[i], which the callbacks below rely on. The signature is
        // chained: each row's hash takes in the result of the rows before it, so it covers the
        // content of the rows as well as their order.
        for (const auto& node : unreferenced) {
            looks.push_back(nodeListRowLooks(*watcher_, *state, display, node));
            signature = nodeListRowHash(signature, *node, looks.back());
        }
        // The callbacks hold their own copies of both vectors, because the list may ask for rows
        // after this function has returned and its locals are gone. onPressAt hands back an empty
        // function, so a row here has no press action.
        list->setInputs({.count = int(unreferenced.size()),
                         .signature = signature,
                         .nodeAt = [unreferenced](int i) { return unreferenced[std::size_t(i)]; },
                         .onPressAt = [](int) { return std::function<void()>{}; },
                         .syncStateAt = [looks](int i) { return looks[std::size_t(i)].sync; },
                         .alertAt = [looks](int i) { return std::optional<bool>(looks[std::size_t(i)].destructive); }});
    }
    // Offered its full width from the first frame: the list measures its rows
    // once laid out and only shrinks afterwards.
    list->setMinimumWidth(360);
    // Beyond 300 pixels of height the rows scroll inside the dialog. The minimum width of 380
    // leaves 20 pixels beyond the list's own 360.
    auto* scroll = new ui::ScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(300);
    scroll->setMinimumWidth(380);
    dialog->setBody(scroll);
    dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline);
    auto* go = new ui::Button(QStringLiteral("前往处理"), ui::ButtonVariant::primary);
    go->setObjectName(QStringLiteral("permanent-delete-go"));
    dialog->addAction(go);
    // The usage page opens in the mode that matches where the node is being deleted from.
    const auto kind = source_ == PermanentDeleteSource::trash ? BranchUsagePage::deleteBranch
                                                              : BranchUsagePage::pasteBoard;
    // Captured as a plain pointer, so the container has to outlive the dialog and a flow started
    // from it.
    editor::Container* container = &watcher_->container();
    // The inner dialog is the connection's context object, so the connection ends when rebuild()
    // deletes it. The node is copied into the handler, which keeps the flow independent of this
    // widget's members.
    connect(go, &QAbstractButton::clicked, dialog, [dialog, container, node = node_, kind] {
        startReportedFlow(dialog, QStringLiteral("PermanentDeleteDialog.go"),
                          [container, node, kind](QPointer<QWidget> context) -> QCoro::Task<> {
                              if (context) co_await pushBranchUsagePage(context, *container, node, kind);
                          });
    });
    return dialog;
}

// Both variants close with false for cancel and true for confirm, the values
// confirmPermanentDelete() reads. They share one object name for the confirm button, so it can be
// found the same way for either source.
ui::Dialog* PermanentDeleteDialog::buildConfirmation() {
    if (source_ == PermanentDeleteSource::trash) {
        auto* dialog = new ui::Dialog(QStringLiteral("该节点未被任何分支引用，删除后将无法找回，确认删除吗？"));
        dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline, false);
        dialog->addCloseAction(QStringLiteral("确定"), ui::ButtonVariant::destructive, true)
            ->setObjectName(QStringLiteral("permanent-delete-confirm"));
        return dialog;
    }
    auto* dialog = new ui::Dialog;
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* word = new ui::Label(QStringLiteral("删除"), ui::TextRole::titleMedium);
    row->addWidget(word, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the title all the width that "删除" leaves over, and a longer title is
    // cut to one line.
    row->addWidget(new RichTitleLine(node_->title(), {.pixelSize = 16, .weight = 600, .maxLines = 1}), 1,
                   Qt::AlignVCenter);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(heading);
    auto* text = new ui::Label(QStringLiteral("该节点不存在于当前题谱中，删除后内容将可能无法找回，确认删除吗？"),
                               ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    text->setWordWrap(true);
    column->addWidget(text);
    dialog->setBody(body);
    dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::outline, false);
    dialog->addCloseAction(QStringLiteral("确认"), ui::ButtonVariant::destructive, true)
        ->setObjectName(QStringLiteral("permanent-delete-confirm"));
    return dialog;
}

// Without a context or a container nothing can be shown, and the answer is false, so the caller
// does not delete.
QCoro::Task<bool> confirmPermanentDelete(editor::PermanentDeleteConfirmRequest request) {
    if (!request.context || !request.container) co_return false;
    editor::Container* container = request.container;
    const auto node = request.node;
    const auto source = request.source;
    const QVariant value = co_await app::dialogs::showAppDialog(
        [container, node, source] { return new PermanentDeleteDialog(*container, node, source); }, request.context);
    // A QVariant without a value converts to false, so closing the dialog without a result counts
    // as a refusal.
    co_return value.toBool();
}

}  // namespace workspace
