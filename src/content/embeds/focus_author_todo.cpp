/*
 * Matches the pending jump against one editor straight away, but moves the caret only in a
 * callback after the frame, which also clears the target.
 */
#include "content/embeds/focus_author_todo.h"

#include "content/embeds/content_focus_target_provider.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"

#include <QPointer>

namespace content::embeds {

bool focusAuthorTodo(platform::state::Container& container, platform::richtext::RichTextEditor& editor,
                     const QString& nodeId, const std::optional<QString>& problemContentId) {
    const auto target = container.read(contentFocusTargetProvider);
    // The problem content ids are compared as optionals: two absent ones match, an absent and a
    // present one do not.
    if (!target || target->nodeId != nodeId || target->problemContentId != problemContentId) return false;
    const auto offset = offsetOfAuthorTodo(editor.controller()->document(), target->embedId);
    if (!offset) return false;
    // The editor may be destroyed before the callback runs; the container is captured by reference
    // and has to outlive it.
    QPointer<platform::richtext::RichTextEditor> guard(&editor);
    const auto embedId = target->embedId;
    platform::async::addPostFrameCallback([guard, embedId, &container] {
        if (!guard || guard->controller()->isDisposed()) return;
        // Found again: the document may have changed within the frame.
        const auto at = offsetOfAuthorTodo(guard->controller()->document(), embedId);
        if (!at) return;
        guard->controller()->updateSelection(platform::richtext::Selection::collapsed(*at));
        guard->setFocus(Qt::OtherFocusReason);
        container.read(contentFocusTargetProvider.notifier())->clear();
    });
    // True means the jump is scheduled; if the to-do vanishes before the callback, the target
    // stays set.
    return true;
}

}  // namespace content::embeds
