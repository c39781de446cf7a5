#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QSet>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::state {
class Ref;
}

namespace editor {

// What one accepted synchronisation gives the spectrum in edit.
struct MindmapSyncOutcome {
    std::vector<NodePtr> nodes;
    std::vector<Uuid> rootNodeOrder;
    std::vector<Uuid> removedNodes;
    bool hasRootOrder = false;
    std::vector<ContentRefPtr> problemContentNodeRefs;
    std::vector<FlowPtr> solutionFlows;
    std::vector<MarkerPtr> violationMarkers;
    std::int64_t spectrumVersion = 0;
    // The nodes whose problems this synchronisation gave their first
    // content id.
    std::vector<Uuid> nodesGivenContentIds;
};

// One exchange with the server: the stale check, the client-side structure
// check, node.sync, the error codes, and the server's mappings applied to
// the nodes, the references, the staging library and the pending uploads.
// Made new for every synchronisation.
class MindmapSyncCoordinator {
public:
    explicit MindmapSyncCoordinator(const platform::state::Ref& ref) : ref_(ref) {}

    [[nodiscard]] QCoro::Task<MindmapSyncOutcome> syncWithUploads(EditMindmapState state);
    [[nodiscard]] QCoro::Task<> ensureSnapshotNotStale(std::optional<std::int64_t> clientVersion,
                                                       std::int64_t spectrumId);

private:
    const platform::state::Ref& ref_;
};

// The steps that need no server, each over the node list as sent.
namespace sync_steps {
// A problem node's slot that the server must save: no content id, or marked for update.
[[nodiscard]] bool slotIsUnsent(const models::Problem& problem);
[[nodiscard]] std::vector<QString> collectUnsentProblemKeys(const std::vector<NodePtr>& nodes);
// One content per slot key, in node order.
[[nodiscard]] std::vector<ContentPtr> collectNewProblemContents(const std::vector<NodePtr>& nodes);
// Trimmed temporary id to saved id; blank keys skipped, a later entry wins.
[[nodiscard]] std::vector<std::pair<QString, Uuid>> problemMappingsByTempId(
    const std::vector<models::Ptr<models::ProblemIdLink>>& links);
[[nodiscard]] std::vector<NodePtr> clearSentUpdateFlags(const std::vector<NodePtr>& nodes,
                                                        const std::vector<QString>& unsentKeys);
[[nodiscard]] std::vector<NodePtr> applyProblemIdMappings(const std::vector<NodePtr>& nodes,
                                                          const std::vector<std::pair<QString, Uuid>>& mapping);
// The media keys (placeholders and stored references) that the sent nodes'
// bodies, problem contents and answers and the sent flows keep.
[[nodiscard]] QSet<QString> sentMediaKeys(const std::vector<NodePtr>& nodes, const std::vector<ContentPtr>& contents,
                                          const std::vector<models::Ptr<models::SolutionFlow>>& flows);
[[nodiscard]] std::vector<NodePtr> remapContentIdsByVersion(const std::vector<NodePtr>& nodes,
                                                            const std::vector<std::pair<Uuid, Uuid>>& versions);
}  // namespace sync_steps

}  // namespace editor
