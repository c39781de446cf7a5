/*
 * Turns a published product into a spectrum that can be edited as an errata. It checks the
 * sign-in, fetches the product with its nodes, copies the nodes and flows into a new spectrum
 * record, and wraps that in an edit record with empty change lists.
 */
#include "spectrum_editor/session/loading/errata_session.h"

#include "app/server/server_client.h"
#include "platform/core/failure.h"
#include "platform/rpc/auth_session_manager.h"
#include "spectrum_editor/session/server/session_calls.h"

namespace editor {

QCoro::Task<EditSpectrumPtr> createErrataSession(app::server::ServerClient& client, std::int64_t spectrumProductId) {
    // The user is checked before the fetch, so a call without a sign-in fails without sending a
    // request. The id is kept until the end, where it becomes the owner of the edit record.
    const auto ownerId = client.authSessionManager().authUserId();
    if (!ownerId) throw platform::StateError(QStringLiteral("当前未登录，无法创建勘误会话"));
    const auto product = co_await calls::findProductSpectrumNodes(client, spectrumProductId);
    if (!product || !product->spectrum()) throw platform::StateError(QStringLiteral("未查到已发布题谱"));
    const auto& published = *product->spectrum();
    // Deep copies give the session node records of its own, apart from the ones the fetched
    // product still holds.
    std::vector<NodePtr> nodes;
    nodes.reserve(published.nodes().size());
    for (const auto& node : published.nodes()) nodes.push_back(node->deepCopy());
    // Problem paths win whenever they are set, even as an empty list; solution flows count only
    // when the paths are unset. The chosen list is then written to both fields, so the two start
    // out equal.
    const std::vector<FlowPtr> flows = published.problemPaths()    ? *published.problemPaths()
                                       : published.solutionFlows() ? *published.solutionFlows()
                                                                   : std::vector<FlowPtr>{};
    const auto prepared = published.copyWith({.nodes = std::move(nodes),
                                              .rootNodeOrder = published.rootNodeOrder(),
                                              .problemPaths = flows,
                                              .solutionFlows = flows});
    // The edit record has no id of its own and refers to the published spectrum through this one,
    // so a missing id ends the call here.
    if (!prepared->id()) throw platform::StateError(QStringLiteral("已发布题谱缺少题谱 ID，无法创建勘误会话"));
    co_return models::EditSpectrum::create({.id = std::nullopt,
                                            .spectrumId = prepared->id(),
                                            .spectrum = prepared,
                                            .displayOrder = 0,
                                            .pastedNodes = std::vector<Uuid>{},
                                            .removedNodes = std::vector<Uuid>{},
                                            .problemContentNodeRef = std::vector<ContentRefPtr>{},
                                            .removedProblemContentIds = std::vector<Uuid>{},
                                            .violationMarkers = std::vector<MarkerPtr>{},
                                            .ownerId = *ownerId});
}

}  // namespace editor
