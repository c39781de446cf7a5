#pragma once

#include "node_editor/shell/moderation_violation_items.h"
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

// The row and target records are the node editor's, whose banner counts
// and lists the same rows.
using ModerationIssueLocateConfidence = node_editor::ModerationLocateConfidence;
using ModerationIssueLocation = node_editor::ModerationViolationItem;
using MarkerLocation = node_editor::MarkerTarget;
using node_editor::nodeTitleOrUnnamed;
using node_editor::problemIndexInNode;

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
