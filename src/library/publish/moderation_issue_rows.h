#pragma once

#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The rows of the moderation issue list: each stored violation marker with
// the node and problem it names, where the editor should go for it, and how
// sure that place is.
namespace library::publish {

namespace models = protocol::models;

enum class ModerationIssueLocateConfidence { field, nodeOnly, globalOnly };

struct ModerationIssueLocation {
    QString title;
    QString detail;
    QString location;
    ModerationIssueLocateConfidence confidence = ModerationIssueLocateConfidence::globalOnly;
    std::optional<editor::IssueLocateTarget> target;

    // A target that names a node or a problem.
    [[nodiscard]] bool canLocate() const { return target && (target->nodeId || target->problemContentId); }
};

struct MarkerLocation {
    std::optional<editor::Uuid> nodeId;
    std::optional<QString> nodeTitle;
    std::optional<int> problemIndex;
};

// The node's title as plain text, "未命名节点" when empty; none for none.
[[nodiscard]] std::optional<QString> nodeTitleOrUnnamed(const editor::NodePtr& node);
// The first problem of the node with that content id (its own or its
// content's).
[[nodiscard]] std::optional<int> problemIndexInNode(const editor::NodePtr& node,
                                                    const std::optional<editor::Uuid>& problemContentId);
[[nodiscard]] MarkerLocation resolveMarkerLocation(const editor::EditMindmapState& state,
                                                   const models::ViolationMarker& marker);
[[nodiscard]] ModerationIssueLocateConfidence moderationLocateConfidenceOf(
    const models::ViolationMarker& marker, const std::optional<editor::Uuid>& resolvedNodeId);
[[nodiscard]] ModerationIssueLocation moderationViolationLocation(const models::ViolationMarker& marker,
                                                                  const MarkerLocation& location,
                                                                  std::optional<std::int64_t> spectrumId);
// Every marker of the state but those on "tags", in order.
[[nodiscard]] std::vector<ModerationIssueLocation> buildMarkerIssueList(const editor::EditMindmapState& state);

// The nodes of the spectrum in edit that belong to the tree: all of them
// when its root order, staging library and trash are all empty, else those
// the tree reaches, in their stored order.
[[nodiscard]] std::vector<editor::NodePtr> visibleNodesOf(const models::EditSpectrum& editSpectrum);

// A read-only editor state for looking the markers up (visible nodes only),
// or none without an edit spectrum or without markers.
[[nodiscard]] std::optional<editor::EditMindmapState> editStateForMarkers(const editor::EditSpectrumPtr& editSpectrum,
                                                                        const editor::SpectrumPtr& spectrum);

}  // namespace library::publish
