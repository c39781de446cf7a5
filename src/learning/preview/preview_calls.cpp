/*
 * Maps a preview source to the server call that serves it, by a switch over the source's kind: for
 * a node's view, for a problem by token and for a flow by token. The flow call is packed into a
 * function by previewFlowFetch, and both the one-off batch load and the remote loader are built on
 * that function, so the choice of flow call sits in one place. productNodePreviewArgs puts such a
 * loader into a full set of arguments for a product's node.
 */
#include "learning/preview/preview_calls.h"

#include "app/server/server_client.h"
#include "platform/core/failure.h"

namespace learning::preview {

namespace {

// Both author kinds take their product id through here, since reading an empty optional directly
// would be undefined. The callers are coroutines, so the error travels in their task and surfaces
// where that task is awaited.
std::int64_t productIdOf(const ViewerPreviewSource& source) {
    if (!source.spectrumProductId)
        throw platform::ArgumentError(QStringLiteral("作者预览缺少已发布题谱标识"));
    return *source.spectrumProductId;
}

}  // namespace

// The source and the node id are taken by value so that they live in the coroutine's frame across
// the awaits. The client is only referenced and has to outlive the task.
QCoro::Task<ViewerNodePtr> loadPreviewNodeView(app::server::ServerClient& client, ViewerPreviewSource source,
                                              protocol::Uuid nodeId, bool section) {
    switch (source.kind) {
    case ViewerPreviewSourceKind::viewer:
        co_return section ? co_await client.viewerLearning().getSectionPreviewNode(source.learningSpectrumId, nodeId)
                          : co_await client.viewerLearning().getProblemPreviewNode(source.learningSpectrumId, nodeId);
    case ViewerPreviewSourceKind::authorAnalytics: {
        const auto productId = productIdOf(source);
        co_return section ? co_await client.authorAnalytics().getSectionPreviewNode(productId, source.learningSpectrumId,
                                                                                   nodeId)
                          : co_await client.authorAnalytics().getProblemPreviewNode(productId, source.learningSpectrumId,
                                                                                   nodeId);
    }
    // This kind is addressed by the product id alone: learningSpectrumId is not read, which is why
    // productNodePreviewArgs can leave it 0.
    case ViewerPreviewSourceKind::authorProduct: {
        const auto productId = productIdOf(source);
        co_return section ? co_await client.problem().getProductSectionPreviewNode(productId, nodeId)
                          : co_await client.problem().getProductProblemPreviewNode(productId, nodeId);
    }
    }
    // Reached only with a kind that none of the cases name. The switch has no default, so a
    // compiler that checks enum switches can point out a new kind left out here.
    throw platform::ArgumentError(QStringLiteral("未知的预览来源"));
}

QCoro::Task<ViewerProblemPtr> loadPreviewProblemByToken(app::server::ServerClient& client, ViewerPreviewSource source,
                                                       QString token) {
    switch (source.kind) {
    case ViewerPreviewSourceKind::viewer:
        co_return co_await client.viewerProblem().getPreviewProblemByToken(token, source.learningSpectrumId);
    case ViewerPreviewSourceKind::authorAnalytics:
        co_return co_await client.authorAnalytics().getPreviewProblemByToken(token, productIdOf(source),
                                                                              source.learningSpectrumId);
    case ViewerPreviewSourceKind::authorProduct:
        co_return co_await client.problem().getProductPreviewProblemByToken(token, productIdOf(source));
    }
    throw platform::ArgumentError(QStringLiteral("未知的预览来源"));
}

FlowTokenFetch previewFlowFetch(app::server::ServerClient& client, ViewerPreviewSource source) {
    // The client is the run's own and outlives every preview.
    auto* c = &client;
    // The captures live in the function object and not in the coroutine's frame, so the
    // FlowTokenFetch must stay alive while a fetch started through it is running.
    return [c, source](QString token) -> QCoro::Task<FlowPtr> {
        switch (source.kind) {
        case ViewerPreviewSourceKind::viewer:
            co_return co_await c->viewerProblem().getPreviewSolutionFlowByProblemToken(token, source.learningSpectrumId);
        case ViewerPreviewSourceKind::authorAnalytics:
            co_return co_await c->authorAnalytics().getPreviewSolutionFlowByProblemToken(
                token, productIdOf(source), source.learningSpectrumId);
        case ViewerPreviewSourceKind::authorProduct:
            co_return co_await c->problem().getProductPreviewSolutionFlowByProblemToken(token, productIdOf(source));
        }
        // Unlike the two loads above, a kind outside the cases ends here as a null flow and not as
        // an error.
        co_return FlowPtr{};
    };
}

QCoro::Task<std::vector<FlowPtr>> fetchProductPreviewFlows(app::server::ServerClient& client,
                                                           std::int64_t spectrumProductId, std::vector<QString> tokens) {
    // The temporary fetch function lives until the end of this full expression, so it outlasts the
    // awaited batch.
    co_return co_await loadPreviewSolutionFlows(
        previewFlowFetch(client, {.kind = ViewerPreviewSourceKind::authorProduct, .spectrumProductId = spectrumProductId}),
        std::move(tokens));
}

std::shared_ptr<RemoteSolutionFlowLoader> remoteFlowLoaderFor(app::server::ServerClient& client,
                                                              ViewerPreviewSource source) {
    auto fetch = previewFlowFetch(client, std::move(source));
    // The loader's function owns its copy of the fetch and refers to no local of this method, so
    // it can run long after the return, and again on a retry.
    return std::make_shared<RemoteSolutionFlowLoader>(
        [fetch](std::vector<QString> tokens) { return loadPreviewSolutionFlows(fetch, std::move(tokens)); });
}

PreviewArgsPtr productNodePreviewArgs(app::server::ServerClient& client, std::int64_t spectrumId,
                                      std::int64_t spectrumProductId, NodePtr node,
                                      std::shared_ptr<const editor::MindMapIndex> index) {
    // One source serves both viewerPreviewSource and the flow loader below, so the node's view and
    // its flows come from the same product.
    const ViewerPreviewSource source{.kind = ViewerPreviewSourceKind::authorProduct,
                                     .learningSpectrumId = 0,
                                     .spectrumProductId = spectrumProductId};
    auto args = std::make_shared<PreviewContentArgs>();
    args->spectrumId = spectrumId;
    args->node = std::move(node);
    args->index = std::move(index);
    args->previewOnly = true;
    // An explicit source is the first thing effectiveContentSource looks at, so the fetch stays
    // off whatever the other fields say.
    args->contentSource = ProblemContentSource{ProblemContentSourceKind::disabled, 0};
    args->viewerPreviewSource = source;
    // The fixed list stays empty because a remote loader takes precedence over it where
    // PreviewFlowBlock reads the flows.
    args->flowSource = NodePreviewFlowSource{.flows = {}, .remote = remoteFlowLoaderFor(client, source)};
    return args;
}

}  // namespace learning::preview
