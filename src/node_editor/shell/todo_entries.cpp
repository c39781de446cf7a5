/*
 * Gathers the unresolved author to-dos of a spectrum snapshot into one list sorted by creation
 * time. collectTodoEntries() walks the nodes first, adding the to-dos of intros and problem
 * contents and recording an Anchor for each place. It then walks the solution flows and looks
 * their scope up among those anchors, so the node pass has to finish first. addEntries() does the
 * reading, labelling and appending for both passes.
 */
#include "node_editor/shell/todo_entries.h"

#include "content/format/delta_readers.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QHash>

#include <algorithm>

namespace node_editor {

namespace {

namespace models = protocol::models;
using editor::EmbedAtOffset;
using editor::NodePtr;
using editor::TodoSourceKind;

// The place a to-do is reported at. A section anchor has only the node; a problem anchor also has
// the slot index, from 0, and the content id.
struct Anchor {
    NodePtr node;
    std::optional<int> problemIndex;
    std::optional<editor::Uuid> problemContentId;
};

// Absent, blank or unreadable text yields an empty list, so one bad field does not stop the
// collection.
std::vector<EmbedAtOffset> openTodosIn(const std::optional<QString>& stored) {
    std::vector<EmbedAtOffset> open;
    if (!stored || stored->trimmed().isEmpty()) return open;
    const auto ops = content::format::deltaOpsOfJson(*stored);
    if (!ops) return open;
    for (auto& embed : editor::collectEmbedsWithOffsets(*ops))
        if (!embed.todo.isResolved) open.push_back(std::move(embed));
    return open;
}

void addEntries(std::vector<TodoListEntry>& entries, const std::optional<QString>& stored, TodoSourceKind source,
                const Anchor& anchor) {
    // A section anchor has no problem index; the 0 passed in its place does not show, because only
    // the problemContent label uses the number.
    for (auto& todo : openTodosIn(stored))
        entries.push_back({.node = anchor.node,
                           .todo = std::move(todo),
                           .source = source,
                           .label = todoSourceLabel(source, anchor.node, anchor.problemIndex.value_or(0)),
                           .problemIndex = anchor.problemIndex,
                           .problemContentId = anchor.problemContentId});
}

// A missing time becomes 0, which puts the entry behind those created after 1970.
qint64 createdMsecs(const TodoListEntry& entry) {
    return entry.todo.todo.createdAt ? entry.todo.todo.createdAt->toMSecsSinceEpoch() : 0;
}

}  // namespace

QString todoSourceLabel(TodoSourceKind source, const NodePtr& node, int problemIndex) {
    switch (source) {
        case TodoSourceKind::sectionBody:
            // A null node gets the "精讲正文" label too, since only a directory node is named
            // differently.
            return node && node->kind() == models::ServerNodeKind::directory ? QStringLiteral("导学引导语")
                                                                             : QStringLiteral("精讲正文");
        case TodoSourceKind::problemContent: return QStringLiteral("题目 ") + QString::number(problemIndex + 1);
        case TodoSourceKind::flowDerivation: return QStringLiteral("逻辑环节 · 推导");
        case TodoSourceKind::flowOutput: return QStringLiteral("逻辑环节 · 最终得出");
        case TodoSourceKind::flowNarrative: return QStringLiteral("逻辑环节 · 叙述");
    }
    return {};
}

std::vector<TodoListEntry> collectTodoEntries(const editor::EditMindmapState& state) {
    std::vector<TodoListEntry> entries;
    // Both maps are keyed by id text, because a flow names its scope as text.
    QHash<QString, Anchor> sections;
    QHash<QString, Anchor> problems;
    const auto& snapshot = state.snapshot();
    for (const auto& node : snapshot.nodes()) {
        const Anchor nodeAnchor{.node = node};
        sections.insert(node->id().toString(), nodeAnchor);
        addEntries(entries, node->introBody(), TodoSourceKind::sectionBody, nodeAnchor);
        const auto& nodeProblems = node->problems();
        for (int j = 0; j < int(nodeProblems.size()); ++j) {
            const auto& problem = nodeProblems[std::size_t(j)];
            const Anchor anchor{.node = node, .problemIndex = j, .problemContentId = problem->contentId()};
            // The anchor is recorded before the content check, so flows of a problem without
            // content still find their place. A slot without an id text is not recorded, but its
            // own to-dos are listed all the same.
            if (const auto key = editor::ProblemSlotIdentity::of(*problem).contentIdText) problems.insert(*key, anchor);
            if (const auto& content = problem->content())
                addEntries(entries, content->content(), TodoSourceKind::problemContent, anchor);
        }
    }
    for (const auto& flow : snapshot.solutionFlows()) {
        // The scope kind picks the map: a section flow is looked up by node id, any other by
        // problem content id.
        const auto& anchors = flow->scopeKind() == models::SolutionFlowScopeKind::section ? sections : problems;
        const auto it = anchors.constFind(flow->scopeRefId().trimmed());
        if (it == anchors.constEnd()) continue;
        for (const auto& segment : flow->segments()) {
            addEntries(entries, segment->derivationDelta(), TodoSourceKind::flowDerivation, *it);
            addEntries(entries, segment->outputDelta(), TodoSourceKind::flowOutput, *it);
            addEntries(entries, segment->narrativeDelta(), TodoSourceKind::flowNarrative, *it);
        }
    }
    // The sort is stable, so entries with equal times stay in the order collected: node texts
    // before flow steps. Times 300, none and 500 come out as 500, 300, none.
    std::stable_sort(entries.begin(), entries.end(), [](const TodoListEntry& a, const TodoListEntry& b) {
        return createdMsecs(a) > createdMsecs(b);
    });
    return entries;
}

editor::TodoJumpEntry todoJumpEntryOf(const TodoListEntry& entry) {
    return {.node = entry.node,
            .problemContentId = entry.problemContentId,
            .sourceKind = entry.source,
            .problemIndex = entry.problemIndex,
            .embedId = entry.todo.todo.id};
}

}  // namespace node_editor
