#pragma once

#include "spectrum_editor/session/common/flow_list.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <vector>

namespace editor {

// The flows without the problem-scope flows whose trimmed scope reference
// is one of the (trimmed, non-empty) keys; all of them without such keys.
[[nodiscard]] std::vector<FlowPtr> copyFlowsExceptKeys(const std::vector<FlowPtr>& flows,
                                                       const std::vector<QString>& keys);

// Every non-blank rich text of the flow (segment fields, evidence premises
// through every stage, clue contents) with its pending-media placeholders
// turned into media embeds of `ownerId`. Only changed parts are copied; the
// flow itself comes back when nothing changes.
[[nodiscard]] FlowPtr rewriteFlowMedia(const FlowPtr& flow, const std::vector<CosIndexPtr>& media,
                                       const QString& ownerId);

// rewriteFlowMedia of the node's flows: its section flow with the intro's
// media, each problem flow with the media of the problem it belongs to.
[[nodiscard]] std::vector<FlowPtr> remapFlowMediaForNode(const std::vector<FlowPtr>& flows,
                                                         const models::ServerNode& node);

// The snapshot's flows after a commit of a node's flows: for each problem,
// the richest of the node's flows under any of its content's ids replaces
// every flow held under those ids, re-keyed to the canonical id (a later
// flow wins a tie); the node's other flows are merged by key.
[[nodiscard]] FlowList reconcileCommitFlows(const FlowList& snapshotFlows, const std::vector<FlowPtr>& nodeFlows,
                                            const ProblemIdMapping& mapping, const std::vector<ProblemPtr>& problems);

}  // namespace editor
