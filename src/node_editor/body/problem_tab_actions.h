#pragma once

#include "node_editor/content/node_content_state.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

// The structural edits of a problem node's question tabs: add, move and
// delete a problem, and rename one. Each works on the page's content state
// and ends by marking the node edited in the spectrum in edit.
namespace node_editor::body {

// A problem list after an edit, with the problem to show.
struct ProblemListEdit {
    std::vector<ProblemPtr> problems;
    int currentIndex = 0;
};

// The problem at `from` moved to `to` (clamped into the list). The current
// problem stays the one shown: it moves with itself, or shifts by one when
// another problem crosses it. None when there is at most one problem or
// nothing moves; a platform::ArgumentError naming "fromIndex" for a `from`
// outside the list.
[[nodiscard]] std::optional<ProblemListEdit> problemsAfterMove(const std::vector<ProblemPtr>& problems, int current,
                                                               int from, int to);
// The problem at `index` removed. The same problem stays shown when one
// before it goes; when the current one goes, the same position (clamped).
// None with at most one problem (the last one is never deleted); a
// platform::ArgumentError naming "index" for an index outside the list.
[[nodiscard]] std::optional<ProblemListEdit> problemsAfterDelete(const std::vector<ProblemPtr>& problems, int current,
                                                                 int index);

// Whether the route lets the author change the problem list (not in errata mode).
[[nodiscard]] bool problemListEditable(platform::state::Container& container);

// Appends a blank problem of the signed-in author and shows it; a
// platform::StateError "当前未登录，无法创建空白题目" without one.
void addProblem(platform::state::Container& container, const EditContentKey& key);
void moveProblem(platform::state::Container& container, const EditContentKey& key, int from, int to);
// Removes the problem (no confirmation: the view asks first) and, as one
// undoable step of the spectrum in edit, the solution flows of its scope.
void deleteProblem(platform::state::Container& container, const EditContentKey& key, int index);

// The step every structural change ends with: the node counts as edited
// since the last save, the spectrum as unsaved, and the open session's
// watchers are told.
void markNodeEdited(platform::state::Container& container, const protocol::Uuid& nodeId);

// Stores a problem's new name, the problem found again by its slot key
// (another action may have moved or removed it while the dialog was open).
// False when the trimmed name equals the old one, or when the problem is
// gone (then `onGone` runs).
bool saveProblemName(platform::state::Container& container, const EditContentKey& key,
                     const std::optional<QString>& slotKey, const std::optional<QString>& oldName,
                     const QString& entered, const std::function<void()>& onGone);

}  // namespace node_editor::body
