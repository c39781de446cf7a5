#include "node_editor/children/child_node_insert_dialog.h"

#include "content/editor/node_editor_registry.h"
#include "node_editor/children/child_node_manager_view.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace node_editor::children {

namespace ui = platform::ui;

namespace {

constexpr int kBoxWidth = 860;
constexpr int kDialogWidth = 920;
constexpr double kBoxHeightShare = 0.62;
// The modal margin and the dialog's padding on both sides.
constexpr int kWindowMargins = 2 * (24 + 24);

QWidget* buildDialog(const ChildNodeInsertRequest& request, QSize window) {
    auto* dialog = new ui::Dialog(QStringLiteral("引入子节点"));
    dialog->setObjectName(QStringLiteral("child-node-insert-dialog"));
    dialog->setMaxWidth(kDialogWidth);
    auto* box = new QWidget;
    box->setMaximumWidth(kBoxWidth);
    // 860 wide where the window has room, less the dialog's margins where not.
    if (window.width() > 0) box->setMinimumWidth(std::clamp(window.width() - kWindowMargins, 0, kBoxWidth));
    if (window.height() > 0) box->setMaximumHeight(int(window.height() * kBoxHeightShare));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* hint = new ui::Label(kChildNodeInsertHint, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    hint->setWordWrap(true);
    column->addWidget(hint);
    // A press on the list keeps the body editor the active one.
    column->addWidget(new ChildNodeManagerView(*request.container,
                                               {.args = request.args,
                                                .resolved = request.node,
                                                .draft = request.node,
                                                .index = request.index,
                                                .nodeId = request.node->id(),
                                                .embedded = false},
                                               {.body = request.controller,
                                                .compact = true,
                                                .onPointerDown = request.beforeOpen}));
    column->addStretch(1);
    dialog->setBody(box);
    dialog->addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline);
    return dialog;
}

}  // namespace

QCoro::Task<> showChildNodeInsertDialog(ChildNodeInsertRequest request) {
    if (request.beforeOpen) request.beforeOpen();
    std::optional<int> token;
    if (auto* registry = request.registry ? request.registry() : nullptr;
        registry && content::editor::isRichTextScope(request.scope))
        token = registry->requestPendingFocus(request.scope, request.editorNodeKey);
    if (request.onStart) request.onStart();
    const auto cleanUp = [&] {
        // A newer dialog's scope stays as it is.
        if (auto* registry = token && request.registry ? request.registry() : nullptr;
            registry && registry->pendingToken() == *token)
            registry->clearPendingFocus(*token);
        if (request.afterClose) request.afterClose();
    };
    try {
        const QSize window = request.context ? request.context->window()->size() : QSize();
        // Shown without the dialog scope: the editor under it stays the
        // toolbar's target.
        (void)co_await ui::showDialog(request.context, [request, window] { return buildDialog(request, window); });
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

}  // namespace node_editor::children
