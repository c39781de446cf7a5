/*
 * Decides whether an open editor session differs from the mind map, in steps that each may end the
 * question: the open flag, the seed, the node lookup, then a comparison of the normalised draft
 * and base. A mismatch in the text is turned into a path, and two classifiers may still dismiss
 * it. A session whose node is not in the map, or whose comparison throws, is handed to a microtask
 * that takes it off the stack. The notifier's reportedMissingSessionNodeIds keeps that to one
 * waiting clean-up per node.
 */
#include "spectrum_editor/session/node_sessions/draft_detection.h"

#include "app/dialogs/report_error.h"
#include "platform/async/microtask.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/cloning/state_lookups.h"
#include "spectrum_editor/session/diff/node_diff_ops.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

namespace {

void reportSilently(const char* label) {
    app::dialogs::reportError(std::current_exception(), QString::fromLatin1(label), app::dialogs::ErrorDisplayMode::silent);
}

// The session's problem with the same content id, or at the same place.
ProblemPtr sessionProblemFor(const models::ServerNode& sessionNode, const models::Problem& slot, std::size_t index) {
    const auto& problems = sessionNode.problems();
    // A slot with a content id is matched by that id alone. If the session has moved its problems,
    // slot 0 can still find its content at index 2, and an id the session lacks gives null rather
    // than whatever sits at the same index. Only a slot without an id goes by position, where an
    // index past the end gives null.
    if (slot.contentId()) {
        for (const auto& problem : problems)
            if (problem->contentId() == slot.contentId()) return problem;
        return nullptr;
    }
    return index < problems.size() ? problems[index] : nullptr;
}

}  // namespace

NodePtr hydrateBaseFromSession(const NodePtr& mindMapNode, const NodePtr& sessionNode) {
    using models::ServerNodeKind;
    if (!mindMapNode || !sessionNode || mindMapNode->kind() != ServerNodeKind::problem ||
        sessionNode->kind() != ServerNodeKind::problem)
        return mindMapNode;
    bool filled = false;
    std::vector<ProblemPtr> problems;
    problems.reserve(mindMapNode->problems().size());
    for (std::size_t i = 0; i < mindMapNode->problems().size(); ++i) {
        const auto& slot = mindMapNode->problems()[i];
        const auto fromSession = slot->content() ? nullptr : sessionProblemFor(*sessionNode, *slot, i);
        if (fromSession && fromSession->content()) {
            problems.push_back(slot->copyWith({.content = fromSession->content()}));
            filled = true;
        } else {
            problems.push_back(slot);
        }
    }
    // With nothing filled, the pointer passed in goes back unchanged; a copy is made only when a
    // slot gained content.
    return filled ? mindMapNode->copyWith({.problems = std::move(problems)}) : mindMapNode;
}

namespace DraftDetectionMixin {

bool sessionHasPendingDraft(EditMindmapNotifier& notifier, const EditMindmapState& state,
                            const NodeEditSession& session) {
    if (!session.isOpen()) return false;
    // Asked before the node lookup, so a seed with child links or flows counts as pending even
    // when the mind map has no such node, and no clean-up is scheduled then.
    if (seedHasPendingDraft(*session.seed)) return true;
    const Uuid nodeId = session.nodeId();
    const NodePtr mindMapNode = state.findNode(nodeId);
    if (!mindMapNode) {
        _scheduleStaleSessionCleanup(notifier, nodeId);
        return false;
    }
    if (!session.draftNode) return false;
    try {
        const NodePtr base = hydrateBaseFromSession(mindMapNode, session.node);
        const NodePtr draft = session.draftNode();
        if (!draft) return false;
        const NodePtr edited = refreshNodeChildren(state, draft);
        // Each side normalised once, for the comparison and the path.
        const NodePtr normalEdited = normalizedNodeForCompare(*edited);
        const NodePtr normalBase = normalizedNodeForCompare(*base);
        if (normalEdited->toString() == normalBase->toString()) return false;
        const QString path = firstMismatchPathOfNormalised(*normalEdited, *normalBase);
        if (classifyStaleSessionMismatch(path, notifier.nodesEditedSinceSave, nodeId)) return false;
        // The path comes from the normalised pair, but this classifier is given the nodes as they
        // were before normalising.
        return !classifyHydrationGap(*edited, *base, path, notifier.nodesEditedSinceSave, nodeId);
    } catch (...) {
        reportSilently("DraftDetectionMixin.sessionHasPendingDraft");
        _scheduleStaleSessionCleanup(notifier, nodeId);
        return false;
    }
}

bool anySessionHasPendingDraft(EditMindmapNotifier& notifier, const EditMindmapState& state) {
    const auto& ref = notifier.containerRef();
    if (!ref.isMounted()) return false;
    const NodeEditSessionStack sessions = ref.read(nodeEditSessionStackProvider);
    for (const auto& session : sessions)
        if (sessionHasPendingDraft(notifier, state, *session)) return true;
    return false;
}

void _scheduleStaleSessionCleanup(EditMindmapNotifier& notifier, const Uuid& nodeId) {
    // A failed insert means that a clean-up for this node is already waiting, so repeated checks
    // do not queue more.
    if (!notifier.reportedMissingSessionNodeIds.insert(nodeId).second) return;
    platform::async::scheduleMicrotask([weak = notifier.weak_from_this(), ref = notifier.containerRef(), nodeId] {
        try {
            ref.read(nodeEditSessionStackProvider.notifier())->removeForNode(nodeId);
        } catch (...) {
            reportSilently("DraftDetectionMixin._scheduleStaleSessionCleanup");
        }
        // Reached after a failed removal too, so that the node can be scheduled again. The task
        // holds the notifier weakly, as it may be gone by then, and has its own copies of the
        // container reference and the id.
        if (const auto self = weak.lock()) static_cast<EditMindmapNotifier&>(*self).reportedMissingSessionNodeIds.erase(nodeId);
    });
}

}  // namespace DraftDetectionMixin

}  // namespace editor
