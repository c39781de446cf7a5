#include "node_editor/children/child_node_insert_dialog.h"

#include "content/editor/node_editor_registry.h"
#include "node_editor/children/child_node_manager_view.h"
#include "platform/ui/animated_size_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace node_editor::children {

namespace ui = platform::ui;

namespace {

constexpr int kBoxWidth = 860;
constexpr int kDialogWidth = 920;
constexpr double kBoxHeightShare = 0.62;
constexpr double kDialogHeightShare = 0.82;
constexpr platform::ui::milliseconds kSizeChange{200};
// The modal margin and the dialog's padding on both sides.
constexpr int kWindowMargins = 2 * (24 + 24);

// The box 860 wide where the window has room (less the dialog's margins
// where not) and at most 62 % of its height, the dialog at most 82 %: kept
// as the window is resized, the size box moving the dialog to the new size.
class WindowBounds final : public QObject {
public:
    WindowBounds(QWidget* window, QWidget* box, QWidget* dialog) : QObject(box), box_(box), dialog_(dialog) {
        if (!window) return;
        window->installEventFilter(this);
        apply(window->size());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && box_ && dialog_) apply(static_cast<QWidget*>(watched)->size());
        return false;
    }

private:
    void apply(QSize window) {
        if (window.width() > 0) box_->setMinimumWidth(std::clamp(window.width() - kWindowMargins, 0, kBoxWidth));
        if (window.height() > 0) {
            box_->setMaximumHeight(int(window.height() * kBoxHeightShare));
            dialog_->setMaximumHeight(int(window.height() * kDialogHeightShare));
        }
    }

    QPointer<QWidget> box_;
    QPointer<QWidget> dialog_;
};

QWidget* buildDialog(const ChildNodeInsertRequest& request, QWidget* window) {
    auto* dialog = new ui::Dialog(QStringLiteral("引入子节点"));
    dialog->setObjectName(QStringLiteral("child-node-insert-dialog"));
    dialog->setMaxWidth(kDialogWidth);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("child-node-insert-box"));
    box->setMaximumWidth(kBoxWidth);
    new WindowBounds(window, box, dialog);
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
    dialog->setBody(new ui::AnimatedSizeBox(box, kSizeChange));
    dialog->addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline);
    // It introduces into that editor's text: once the editor has gone (its
    // node's page replaced, say), nothing here would reach the page.
    if (request.context)
        QObject::connect(request.context, &QObject::destroyed, dialog, [dialog] { ui::closeModalOf(dialog); });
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
        const QPointer<QWidget> window = request.context ? request.context->window() : nullptr;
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
