#pragma once

#include "content/clipboard/editor_selection_copy.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

namespace content::editor {

// An intent an editor's key map raises: its type ("copy", "insertTodo" ...)
// and, for the copy intent, whether the selection collapses after it (a cut).
struct EditorIntent {
    QString type;
    bool collapseSelection = false;
};

// The intent type of Ctrl/Cmd+C and Ctrl/Cmd+X.
[[nodiscard]] QString copyIntentType();

using EditorAction = std::function<void(const EditorIntent&)>;
using EditorActionMap = std::map<QString, EditorAction>;

// The system's copy action of read-only views: on a copy intent it starts
// copyEditorSelection (cut = the intent's collapse flag) and returns without
// waiting for it.
class EditorCopyAction {
public:
    EditorCopyAction(std::shared_ptr<platform::richtext::RichTextController> controller,
                     content::clipboard::CopyOptions options);
    void operator()(const EditorIntent& intent) const;

private:
    std::weak_ptr<platform::richtext::RichTextController> controller_;
    content::clipboard::CopyOptions options_;
};

// The extra actions and, with enableCopy, an EditorCopyAction for the copy
// intent; none when that leaves nothing. Editable editors give no copy
// action: their Ctrl/Cmd+C is the toolkit's own copy.
[[nodiscard]] std::optional<EditorActionMap> buildEditorActions(
    const std::shared_ptr<platform::richtext::RichTextController>& controller, EditorActionMap extraActions = {},
    content::clipboard::MediaUrlResolver imageResolver = {}, content::clipboard::MediaUrlResolver videoResolver = {},
    bool omitAuthorTodos = false, bool enableCopy = false);

}  // namespace content::editor
