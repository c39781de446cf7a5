/*
 * Adds, moves, deletes and renames the problems of a node. The first three do nothing unless the
 * list is editable; they work on a copy of the loaded content, then replace the list and the
 * current index in one call and mark the node as edited. The index arithmetic for moving and
 * deleting sits in functions that touch no state, where an empty result means that nothing
 * changes. Renaming finds its problem by slot key instead of by position.
 */
#include "node_editor/body/problem_tab_actions.h"

#include "node_editor/content/blank_problems.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>

namespace node_editor::body {

namespace models = protocol::models;

namespace {

// Accepts 0 to count - 1 and throws otherwise: index 3 of 3 problems is reported as not in the
// range 0..2.
void checkIndex(int index, int count, const char* argument) {
    if (index < 0 || index >= count)
        throw platform::ArgumentError(QStringLiteral("Invalid value (%1): not in the range 0..%2: %3")
                                          .arg(QLatin1String(argument))
                                          .arg(count - 1)
                                          .arg(index));
}

std::shared_ptr<EditContentNotifier> contentNotifier(platform::state::Container& container, const EditContentKey& key) {
    return container.read(editContentProvider(key).notifier());
}

// The loaded content; a platform::StateError while none is loaded.
NodeContentState requireContent(platform::state::Container& container, const EditContentKey& key) {
    const auto value = container.read(editContentProvider(key));
    const auto* loaded = value.valueOrNull();
    if (!loaded) throw platform::StateError(QStringLiteral("The node's content is not loaded"));
    // A copy, so callers can go on reading the old list after they have replaced it in the
    // notifier.
    return *loaded;
}

int clampedCurrent(const NodeContentState& content) {
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order. With 3 problems a stored index of 5 becomes 2.
    return std::clamp(content.currentIndex, 0, std::max(0, int(content.problems.size()) - 1));
}

// The solution flows of a removed problem's scope leave the spectrum in
// edit as one undoable step; nothing when none of them is there.
void removeProblemFlows(platform::state::Container& container, const QString& scopeId, const protocol::Uuid& nodeId) {
    auto edit = container.read(editor::editMindmapProvider.notifier());
    const bool applied = edit->applyStructureEdit([&](const editor::EditMindmapState& state)
                                                      -> std::optional<editor::StructureEdit> {
        const auto& snapshot = state.snapshot();
        std::vector<editor::FlowPtr> kept;
        // A flow goes only if both its scope kind and its id match; flows of another kind with the
        // same id stay.
        for (const auto& flow : snapshot.solutionFlows())
            if (flow->scopeKind() != models::SolutionFlowScopeKind::problem || flow->scopeRefId() != scopeId)
                kept.push_back(flow);
        // Equal sizes mean that no flow matched, so no edit is handed back.
        if (kept.size() == snapshot.solutionFlows().size()) return std::nullopt;
        return editor::StructureEdit{.changedNodeIds = snapshot.changedNodeIds().with(nodeId),
                                     .solutionFlows = editor::FlowList(std::move(kept))};
    });
    if (applied) edit->markNodeContentTouched(nodeId);
}

}  // namespace

// The current index follows its problem, not its position. A bad `from` throws, while `to` is
// clamped into the list; with fewer than two problems the result is empty before either is looked
// at.
std::optional<ProblemListEdit> problemsAfterMove(const std::vector<ProblemPtr>& problems, int current, int from,
                                                 int to) {
    const int count = int(problems.size());
    if (count <= 1) return std::nullopt;
    checkIndex(from, count, "fromIndex");
    to = std::clamp(to, 0, count - 1);
    if (to == from) return std::nullopt;
    ProblemListEdit edit{.problems = problems, .currentIndex = current};
    const auto moved = edit.problems[from];
    edit.problems.erase(edit.problems.begin() + from);
    // After the erase `to` is the final position, so the old last index inserts at the end.
    edit.problems.insert(edit.problems.begin() + to, moved);
    // With A B C D and C current (2), moving 0 to 3 gives B C D A and index 1; moving 3 to 1 gives
    // A D B C and index 3.
    if (current == from)
        edit.currentIndex = to;
    else if (from < current && current <= to)
        edit.currentIndex = current - 1;
    else if (to <= current && current < from)
        edit.currentIndex = current + 1;
    return edit;
}

// The last remaining problem cannot be deleted: the result is then empty, whatever the index.
std::optional<ProblemListEdit> problemsAfterDelete(const std::vector<ProblemPtr>& problems, int current, int index) {
    const int count = int(problems.size());
    if (count <= 1) return std::nullopt;
    checkIndex(index, count, "index");
    ProblemListEdit edit{.problems = problems, .currentIndex = current};
    edit.problems.erase(edit.problems.begin() + index);
    // With A B C, deleting A while C is current (2) gives 1, still C. Deleting B while it is
    // current keeps 1, now C; deleting C while it is current gives min(2, 1) = 1, now B. A
    // deletion behind the current problem leaves the index alone.
    if (index < current)
        edit.currentIndex = current - 1;
    else if (index == current)
        edit.currentIndex = std::min(current, count - 2);
    return edit;
}

bool problemListEditable(platform::state::Container& container) {
    return container.read(editor::editorCapabilitiesProvider).canEditProblemList;
}

void markNodeEdited(platform::state::Container& container, const protocol::Uuid& nodeId) {
    auto edit = container.read(editor::editMindmapProvider.notifier());
    edit->markNodeContentTouched(nodeId);
    edit->markNodeDraftEdited();
    // Comes after both marks, so the refresh runs with them already set.
    editor::refreshTopSessionIfAny(container);
}

void addProblem(platform::state::Container& container, const EditContentKey& key) {
    if (!problemListEditable(container)) return;
    const auto content = requireContent(container, key);
    auto problems = content.problems;
    problems.push_back(createBlankProblem(container));
    // The new problem goes to the end and becomes the current one.
    const int last = int(problems.size()) - 1;
    contentNotifier(container, key)->replaceProblems(std::move(problems), last);
    markNodeEdited(container, content.node->id());
}

void moveProblem(platform::state::Container& container, const EditContentKey& key, int from, int to) {
    if (!problemListEditable(container)) return;
    const auto content = requireContent(container, key);
    // The stored index is clamped first, because the arithmetic does not check `current` itself.
    auto edit = problemsAfterMove(content.problems, clampedCurrent(content), from, to);
    if (!edit) return;
    contentNotifier(container, key)->replaceProblems(std::move(edit->problems), edit->currentIndex);
    markNodeEdited(container, content.node->id());
}

void deleteProblem(platform::state::Container& container, const EditContentKey& key, int index) {
    if (!problemListEditable(container)) return;
    const auto content = requireContent(container, key);
    auto edit = problemsAfterDelete(content.problems, clampedCurrent(content), index);
    if (!edit) return;
    // The index is valid here, since problemsAfterDelete has thrown or returned empty otherwise.
    // It refers to the old list, which `content` still holds.
    const auto scopeId = editor::ProblemSlotIdentity::contentIdOf(*content.problems[index]);
    contentNotifier(container, key)->replaceProblems(std::move(edit->problems), edit->currentIndex);
    // A problem without a content id has no scope to match flows by, so the spectrum's flows are
    // left as they are.
    if (scopeId) removeProblemFlows(container, *scopeId, content.node->id());
    markNodeEdited(container, content.node->id());
}

// Returns true only when a name was written. False covers both an unchanged name and a problem
// that is gone; `onGone` is called just for the latter.
bool saveProblemName(platform::state::Container& container, const EditContentKey& key,
                     const std::optional<QString>& slotKey, const std::optional<QString>& oldName,
                     const QString& entered, const std::function<void()>& onGone) {
    const auto name = entered.trimmed();
    // Both sides are compared trimmed and a missing name counts as empty, so "A " over "A" or
    // blanks over no name change nothing.
    if (name == oldName.value_or(QString()).trimmed()) return false;
    const auto content = requireContent(container, key);
    std::optional<int> index;
    // The key finds the problem even if it has moved since the caller took it; the first match
    // wins. No key at all ends like a problem that is gone.
    if (slotKey)
        for (int i = 0; i < int(content.problems.size()) && !index; ++i)
            if (editor::ProblemSlotIdentity::of(*content.problems[i]).key == slotKey) index = i;
    if (!index) {
        if (onGone) onGone();
        return false;
    }
    auto edit = container.read(editor::editMindmapProvider.notifier());
    edit->markNodeContentTouched(content.node->id());
    edit->markNodeDraftEdited();
    contentNotifier(container, key)->setProblemName(*index, name);
    return true;
}

}  // namespace node_editor::body
