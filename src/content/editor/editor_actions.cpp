/*
 * Turns copy intents into detached copies of the editor's selection and assembles the action map
 * an editor is given. The action holds its controller weakly and locks it at each call, so an
 * action left in a key map does not prolong the controller's life.
 */
#include "content/editor/editor_actions.h"

#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"

namespace content::editor {

QString copyIntentType() { return QStringLiteral("copy"); }

EditorCopyAction::EditorCopyAction(std::shared_ptr<platform::richtext::RichTextController> controller,
                                   content::clipboard::CopyOptions options)
    : controller_(controller), options_(std::move(options)) {}

void EditorCopyAction::operator()(const EditorIntent& intent) const {
    auto controller = controller_.lock();
    // With the controller gone there is nothing to copy, so the intent is dropped silently.
    if (!controller) return;
    // options_ is passed as a const member and never moved from, so the same action can run again.
    platform::async::startDetached(
        content::clipboard::copyEditorSelection(std::move(controller), intent.collapseSelection, options_),
        QStringLiteral("EditorCopyAction"));
}

std::optional<EditorActionMap> buildEditorActions(const std::shared_ptr<platform::richtext::RichTextController>& controller,
                                                  EditorActionMap extraActions,
                                                  content::clipboard::MediaUrlResolver imageResolver,
                                                  content::clipboard::MediaUrlResolver videoResolver,
                                                  bool omitAuthorTodos, bool enableCopy) {
    EditorActionMap actions = std::move(extraActions);
    if (enableCopy) {
        // Assignment by key replaces an extra action already stored under "copy".
        actions[copyIntentType()] = EditorCopyAction(
            controller, content::clipboard::CopyOptions{omitAuthorTodos, std::move(imageResolver), std::move(videoResolver)});
    }
    if (actions.empty()) return std::nullopt;
    return actions;
}

}  // namespace content::editor
