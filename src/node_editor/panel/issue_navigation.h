#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <QString>

#include <cstdint>
#include <optional>

// How the node panel turns its warnings into locate targets and confirms a
// jump it made.
namespace node_editor {

// Whether the node edit page shows the requested place itself (it opens the
// flow at a segment or field, or highlights a field it holds); then no toast
// confirms the jump.
[[nodiscard]] bool pageShowsLocatedPlace(const editor::IssueNavigationRequest& request);
// "已定位到节点", or "已定位到题目 N" for a request of a problem.
[[nodiscard]] QString locatedToastText(const editor::IssueNavigationRequest& request);

// The target of one of the panel's warnings. A moderation warning takes
// its marker's field path and locator (the first marker of the same
// message, problem, node and field); every other one its own locator.
[[nodiscard]] editor::IssueLocateTarget issueLocateTargetOf(const editor::ValidationIssue& issue,
                                                            std::int64_t spectrumId,
                                                            const editor::SharedList<editor::MarkerPtr>& markers);
// Whether a warning row of the node `entryNodeId` acts as a locate button:
// it names a problem, a place in a flow, or another node.
[[nodiscard]] bool canLocateIssueTarget(const std::optional<editor::IssueLocateTarget>& target,
                                        const editor::Uuid& entryNodeId);

}  // namespace node_editor
