#pragma once

#include <QString>

#include <optional>

namespace platform::richtext {
class RichTextEditor;
}
namespace platform::state {
class Container;
}

namespace content::embeds {

// The jump to a to-do: when the pending content focus target names this
// editor's node (and, for a problem, its problem content) and its to-do is
// in the document, the caret goes there after the frame, the editor takes
// the focus and the target is cleared. False when the target is not for
// this editor or its to-do is not found (the target then stays for the
// editor that holds it).
bool focusAuthorTodo(platform::state::Container& container, platform::richtext::RichTextEditor& editor,
                     const QString& nodeId, const std::optional<QString>& problemContentId);

}  // namespace content::embeds
