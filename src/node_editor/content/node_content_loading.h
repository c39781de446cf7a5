#pragma once

#include "node_editor/content/node_content_state.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::server {
class ServerClient;
}

namespace node_editor {

// The source of the arguments: the published product's in the errata mode
// (`errataProductId` given), none for an author preview, else the owned
// spectrum.
[[nodiscard]] ProblemContentSource problemContentSourceFor(const PreviewContentArgs& args,
                                                           std::optional<std::int64_t> errataProductId);

struct LoadedProblems {
    std::vector<ProblemPtr> problems;
    bool noProblemContent = false;
};

// The problems of a problem node with every content present: fetched in
// one call by the source when any is missing (the server's list replaces
// the node's), then canonicalised; a problem still without content fails
// the load. A node without problems gets one blank problem of `author`.
// An author preview fetches nothing and keeps only problems with content.
QCoro::Task<LoadedProblems> loadNodeProblems(app::server::ServerClient& client, NodePtr node,
                                             ProblemContentSource source, bool authorPreview,
                                             std::optional<protocol::Uuid> author);

// The whole content state: section and directory nodes as they are,
// problem nodes through loadNodeProblems, the first problem index clamped.
QCoro::Task<NodeContentState> loadNodeContent(app::server::ServerClient& client,
                                              std::shared_ptr<const PreviewContentArgs> args,
                                              ProblemContentSource source, std::optional<protocol::Uuid> author);

}  // namespace node_editor
