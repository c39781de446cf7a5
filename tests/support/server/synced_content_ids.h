#pragma once

#include "protocol/models/records_fwd.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace testing_support {

// The ids that one sync gave problem contents: a new content's temporary id
// (trimmed) or an edited content's earlier id, each to the id that the
// content is stored under now.
using SyncedContentIds = std::unordered_map<QString, protocol::Uuid>;

// What is keyed by a content id follows the content to its stored id:
// problem flows by their scope reference, content references by their
// parent. Without this a synced problem would lose its flow.
[[nodiscard]] std::vector<protocol::models::Ptr<protocol::models::SolutionFlow>> flowsUnderSyncedIds(
    const std::vector<protocol::models::Ptr<protocol::models::SolutionFlow>>& flows, const SyncedContentIds& ids);
[[nodiscard]] std::vector<protocol::models::Ptr<protocol::models::ProblemContentNodeRef>> refsUnderSyncedIds(
    const std::vector<protocol::models::Ptr<protocol::models::ProblemContentNodeRef>>& refs,
    const SyncedContentIds& ids);

}  // namespace testing_support
