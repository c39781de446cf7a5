#pragma once

#include "learning/preview/preview_content_args.h"
#include "spectrum_editor/session/flows/remote_solution_flow_loader.h"
#include "protocol/models/learning.h"

#include <qcoro/qcorotask.h>

namespace app::server {
class ServerClient;
}

// The server views of a node that is not the author's own, one row per
// source: the reader's own spectrum ("viewerLearning", "viewerProblem"),
// a reader's copy for the product's author ("authorAnalytics"), and the
// product itself ("problem"). A source of an author kind without its
// product id fails before any call.
namespace learning::preview {

using editor::FlowBatchLoader;
using editor::FlowTokenFetch;
using editor::fetchFlowsByTokens;
using editor::loadPreviewSolutionFlows;
using ViewerNodePtr = protocol::models::Ptr<protocol::models::ViewerNodeView>;
using ViewerProblemPtr = protocol::models::Ptr<protocol::models::ViewerProblemContent>;

[[nodiscard]] QCoro::Task<ViewerNodePtr> loadPreviewNodeView(app::server::ServerClient& client,
                                                            ViewerPreviewSource source, protocol::Uuid nodeId,
                                                            bool section);
[[nodiscard]] QCoro::Task<ViewerProblemPtr> loadPreviewProblemByToken(app::server::ServerClient& client,
                                                                     ViewerPreviewSource source, QString token);

// One problem's flow by token from the source's view.
[[nodiscard]] FlowTokenFetch previewFlowFetch(app::server::ServerClient& client, ViewerPreviewSource source);

// A product's flows by token, all tokens at once (the published preview's
// and the product analytics' loader).
[[nodiscard]] QCoro::Task<std::vector<FlowPtr>> fetchProductPreviewFlows(app::server::ServerClient& client,
                                                                         std::int64_t spectrumProductId,
                                                                         std::vector<QString> tokens);

// A remote loader over the source's flow-by-token call, not yet loaded.
[[nodiscard]] std::shared_ptr<RemoteSolutionFlowLoader> remoteFlowLoaderFor(app::server::ServerClient& client,
                                                                           ViewerPreviewSource source);

// The arguments a published product's node opens with: the product's
// mind map, no content fetch, the product's server view, and flows by
// token through the product's flow call.
[[nodiscard]] PreviewArgsPtr productNodePreviewArgs(app::server::ServerClient& client, std::int64_t spectrumId,
                                                    std::int64_t spectrumProductId, NodePtr node,
                                                    std::shared_ptr<const editor::MindMapIndex> index);

}  // namespace learning::preview
