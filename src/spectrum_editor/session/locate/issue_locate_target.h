#pragma once

#include "protocol/models/solution_flow.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace editor {

class EditMindmapState;
class MindMapIndex;

// The place an issue list hands to the workspace: a node, a problem of a
// node (by its content id), a field, or a place inside a solution flow.
struct IssueLocateTarget {
    std::int64_t spectrumId = 0;
    std::optional<Uuid> nodeId;
    std::optional<Uuid> problemContentId;
    std::optional<QString> fieldPath;
    std::optional<models::SolutionFlowScopeKind> scopeKind;
    // A node id for a section scope, a problem's content id for a problem
    // scope.
    std::optional<QString> scopeRefId;
    std::optional<Uuid> segmentId;
    std::optional<QString> field;
    std::optional<IssueFieldLocator> locator;

    friend bool operator==(const IssueLocateTarget&, const IssueLocateTarget&) = default;

    // The nine values joined by ":", an absent one written "-"; a consumer
    // keeps it to handle each target once.
    [[nodiscard]] QString signature() const;
    // It names a node, a problem content, or a scope with a non-blank
    // reference.
    [[nodiscard]] bool hasNodeTarget() const;
    // What a solution-flow view opens for the target, or none when it does
    // not point into a flow.
    [[nodiscard]] std::optional<SolutionFlowFocusRequest> toFlowFocusRequest() const;
};

// The locator's fields joined by U+001E (its keywords by U+001F), an absent
// one written empty.
[[nodiscard]] QString signature(const IssueFieldLocator& locator);

// The part of a solution flow a field path names ("narrative",
// "derivation", "output", "matchClaims", "propositions"), or none.
[[nodiscard]] std::optional<QString> flowFieldGroupOfPath(const std::optional<QString>& path);
[[nodiscard]] bool isSolutionFlowFieldPath(const std::optional<QString>& path);

// What the node editor receives for the target: its flow focus, field path
// and locator, the request id and the problem to show.
[[nodiscard]] IssueNavigationRequest navigationRequestFor(const IssueLocateTarget& target, std::int64_t requestId,
                                                          std::optional<int> problemIndex);

// The node and problem index a target names, first rule that finds one: the
// problem slot of its content id, then its scope reference, then its node
// id. `lookup` gives the live record of a node id (or null).
using ResolvedIssueLocation = std::pair<NodePtr, std::optional<int>>;
[[nodiscard]] std::optional<ResolvedIssueLocation> resolveIssueLocateTargetNode(
    const MindMapIndex& index, const std::function<NodePtr(const Uuid&)>& lookup, const std::vector<NodePtr>& nodes,
    const IssueLocateTarget& target);
// The same over the spectrum in edit.
[[nodiscard]] std::optional<ResolvedIssueLocation> resolveIssueLocateTargetInState(const EditMindmapState& state,
                                                                                   const IssueLocateTarget& target);

}  // namespace editor
