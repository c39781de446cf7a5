#pragma once

#include "spectrum_editor/session/edited_node/author_todo_count.h"
#include "spectrum_editor/session/node_actions/node_actions.h"

#include <QString>

#include <optional>
#include <vector>

namespace editor {
class EditMindmapState;
}

// The open author to-dos of the whole spectrum in edit, wherever they sit:
// a node's intro, a problem's content (never its answer) or a step of a
// solution flow.
namespace node_editor {

struct TodoListEntry {
    editor::NodePtr node;
    editor::EmbedAtOffset todo;
    editor::TodoSourceKind source = editor::TodoSourceKind::sectionBody;
    // Names the place: "导学引导语", "精讲正文", "题目 n" or "逻辑环节 · …".
    QString label;
    std::optional<int> problemIndex;
    std::optional<editor::Uuid> problemContentId;
};

// The label of a place; `problemIndex` counts from 0.
[[nodiscard]] QString todoSourceLabel(editor::TodoSourceKind source, const editor::NodePtr& node, int problemIndex = 0);

// Every unresolved to-do of the current snapshot, newest first (one without
// a creation time counts as the epoch; equal times keep no particular
// order). A flow whose node or problem has left the spectrum gives none.
[[nodiscard]] std::vector<TodoListEntry> collectTodoEntries(const editor::EditMindmapState& state);

// What the jump of a row needs.
[[nodiscard]] editor::TodoJumpEntry todoJumpEntryOf(const TodoListEntry& entry);

}  // namespace node_editor
