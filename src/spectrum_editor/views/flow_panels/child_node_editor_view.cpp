/*
 * Runs an edit button that opens the editor of a referenced node. A click starts a detached task,
 * which resolves the node afresh, turns the answer into page arguments and awaits the resolver's
 * editor page. The commit handler given to that page wraps the resolver in callbacks and passes
 * them to the commit slot. Since the page can outlive the button, the handler works on copies and
 * a guarded pointer instead of the button itself.
 */
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"

#include <QHBoxLayout>

namespace workspace {

namespace ui = platform::ui;

ChildNodeEditorView::ChildNodeEditorView(ChildNodeEditorInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("child-node-editor-view"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = ui::Button::iconButton(QStringLiteral("edit"));
    button_->setIconPixelSize(16);
    row->addWidget(button_);
    new ui::Tooltip(button_, QStringLiteral("编辑节点"));
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Clicks are ignored while an earlier press is still being handled, so one button cannot
        // open two editors.
        if (opening_) return;
        // Set before open() is called, because the task starts at once and may finish at once. Set
        // afterwards, the flag could overwrite the reset and leave the button dead.
        opening_ = true;
        platform::async::startDetached(open(), QStringLiteral("ChildNodeEditorView"));
    });
}

editor::ResolvedNodeView ChildNodeEditorView::resolveAgain(editor::NodeEmbedResolver& resolver) const {
    // The answer counts only if it carries a node with the wanted id. Asked for node A, an empty
    // answer or one for node B falls back to the view the button was built with.
    auto answer = resolver.resolve(inputs_.host, inputs_.nodeId);
    // A session of another node is not this button's.
    if (answer.node && answer.node->id() == inputs_.nodeId) return answer;
    return inputs_.built;
}

QCoro::Task<> ChildNodeEditorView::open() {
    // Tracks whether the button still exists once the task resumes; a plain `this` could dangle by
    // then.
    QPointer<ChildNodeEditorView> self(this);
    try {
        auto* resolver = editor::EditorScope::readNodeEmbedResolver(this);
        if (!resolver) {
            // This return skips the reset at the end of the function, so the flag is cleared here.
            opening_ = false;
            co_return;
        }
        const auto view = resolveAgain(*resolver);
        // Without argsOf the fixed nodeArgs are used, and the freshly resolved view has no effect
        // on the page's arguments.
        auto args = inputs_.argsOf ? inputs_.argsOf(view) : inputs_.nodeArgs;
        // The resolver outlives the pages of its scope; the button may not.
        const std::shared_ptr<editor::NodeEmbedResolver> shared = editor::EditorScope::of(this)->resolver();
        // Copied out of inputs_ because the commit may run after the button and its members are
        // gone.
        const auto host = inputs_.host;
        const auto nodeId = inputs_.nodeId;
        const auto built = inputs_.built;
        const QPointer<QWidget> context(this);
        editor::NodeEditCommit onCommit = [shared, host, nodeId, built, context](editor::NodeEditResult result) -> QCoro::Task<> {
            // The slot is looked up when the commit happens, not when the page opens, so a handler
            // registered in between is still found.
            const auto& commit = flowPanelSlots().commitEditedChildNode;
            // Until the flow editor's clue tools register it, a commit applies nothing.
            if (!commit) co_return;
            // The context pointer turns into null here if the button has been destroyed, so a
            // handler must accept a null context.
            co_await commit({.context = context,
                             .result = std::move(result),
                             .resolveSession =
                                 [shared, host, nodeId, built] {
                                     // The same rule as resolveAgain, repeated on the copies
                                     // because that method needs a living button. It runs anew at
                                     // each call, so the handler sees the session as it is then.
                                     auto answer = shared->resolve(host, nodeId);
                                     return answer.node && answer.node->id() == nodeId ? answer : built;
                                 },
                             .forwardListAt = [shared](std::vector<editor::NodePtr> nodes, int position) {
                                 return shared->nodeListChanged(std::move(nodes), position);
                             },
                             .forwardClose = [shared] { return shared->editorClosed(); },
                             // A list without the edited node's place.
                             .forwardList = [shared](std::vector<editor::NodePtr> nodes) {
                                 return shared->nodeListChanged(std::move(nodes), -1);
                             },
                             .forwardNode = [shared](editor::NodePtr node) { shared->nodeChanged(node); },
                             .forwardPendingLinks =
                                 [shared](std::vector<editor::Uuid> links) { shared->pendingChildLinksChanged(links); },
                             .forwardFlows = [shared](editor::NodePtr node,
                                                      std::vector<editor::FlowPtr> flows) { shared->mergeFlows(node, flows); },
                             .queryNodeId = [shared](editor::Uuid id) { return shared->nodeById(id); }});
        };
        // The button may be deleted during this wait; the code after it reaches members only
        // through `self`.
        co_await shared->openNode(this, std::move(args), inputs_.extra, std::move(onCommit));
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("ChildNodeEditorView"),
                                  app::dialogs::ErrorDisplayMode::toast, QPointer<QWidget>(self.data()));
    }
    // Reached after success and after a reported error alike, so a failed opening can be tried
    // again.
    if (self) self->opening_ = false;
}

}  // namespace workspace
