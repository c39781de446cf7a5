/*
 * Holds what the presentation shows at one moment as a plain value: the spectrum's nodes and
 * flows, the current place in them, the reveal count and the blackboard settings. What follows
 * from these fields, such as the board key or the segment total, is computed on request and not
 * stored. The spectrum's index travels in a small wrapper whose equality and hash both go by
 * pointer.
 */
#pragma once

#include "learning/presentation/blackboard_mode.h"
#include "learning/presentation/presentation_keys.h"
#include "platform/state/value_semantics.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace editor {
class MindMapIndex;
}

namespace learning {

using FlowPtr = models::Ptr<models::SolutionFlow>;
using protocol::Uuid;

// The spectrum's node index as the state carries it: shared, compared by
// identity, shown by kind only.
struct PresentationIndex {
    std::shared_ptr<const editor::MindMapIndex> index;

    // Needs a non-null pointer; a state without an index leaves the optional below empty instead.
    [[nodiscard]] const editor::MindMapIndex& operator*() const { return *index; }
    [[nodiscard]] const editor::MindMapIndex* operator->() const { return index.get(); }
    [[nodiscard]] QString toString() const { return QStringLiteral("Instance of 'MindMapIndex'"); }
    // Two indexes with the same content but built separately are unequal, so a rebuilt one counts
    // as a change.
    friend bool operator==(const PresentationIndex& a, const PresentationIndex& b) { return a.index == b.index; }
};

struct PresentationState {
    std::int64_t spectrumId = 0;
    QString spectrumName;
    std::optional<PresentationIndex> index;
    std::vector<NodePtr> nodes;
    std::vector<Uuid> rootOrder;
    std::vector<FlowPtr> solutionFlows;
    NodePtr currentNode;
    int currentProblemIndex = 0;
    FlowPtr currentFlow;
    std::vector<Uuid> nodeStack;
    // Counts segments of presentedFlow(), not of currentFlow; the field itself enforces no range.
    int revealedSegmentCount = 0;
    std::optional<Uuid> lastLectureNodeId;
    BlackboardMode blackboardMode = BlackboardMode::preserveScroll;
    BlackboardInputMethod blackboardInputMethod = BlackboardInputMethod::penFingerSplit;
    bool blackboardInputMethodUserOverridden = false;
    bool isLandscape = false;
    // A default-constructed state is a loading one.
    bool isLoading = true;
    std::optional<QString> errorMessage;

    [[nodiscard]] std::optional<QString> boardKey() const { return boardKeyOf(currentNode, currentProblemIndex); }
    // The current flow without its empty merge segments: step reveal counts
    // its segments. None without a flow.
    [[nodiscard]] FlowPtr presentedFlow() const;
    // Collapses the flow again on each call, so keep the result when it is needed repeatedly.
    [[nodiscard]] int totalSegmentCount() const;
    // The bottom entry cannot be left: one entry gives false, two give true.
    [[nodiscard]] bool canGoBack() const { return nodeStack.size() > 1; }

    // The macro sees just the names passed here, so a new field must be added to this list too.
    LORVAN_DATA_RECORD(PresentationState, spectrumId, spectrumName, index, nodes, rootOrder, solutionFlows, currentNode,
                       currentProblemIndex, currentFlow, nodeStack, revealedSegmentCount, lastLectureNodeId,
                       blackboardMode, blackboardInputMethod, blackboardInputMethodUserOverridden, isLandscape,
                       isLoading, errorMessage)
};

}  // namespace learning

template <>
struct std::hash<learning::PresentationIndex> {
    // Hashes the address to match the equality, so equal values get equal hashes.
    std::size_t operator()(const learning::PresentationIndex& value) const noexcept {
        return std::hash<const void*>{}(value.index.get());
    }
};
