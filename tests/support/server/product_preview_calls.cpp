/*
 * Answers an author's preview calls in two groups. For the caller's own product the published
 * spectrum is parsed from the store on each call, and nodes, problems and flows are read from it;
 * for a reader's copy, refuseCopy first checks that the author may see it and the learning model
 * then answers. nodeView hands out a token for each problem, and problem and flow find the problem
 * again by computing the tokens anew, so no table of tokens is kept. The only state held here is
 * the set of contents whose next flow call is to fail.
 */
#include "support/server/product_preview_calls.h"

#include "protocol/models/errors_invites.h"
#include "protocol/models/learning.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "support/server/account_model.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/spectrum_store.h"
#include "support/server/test_server.h"

#include <QCryptographicHash>

namespace testing_support {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

namespace {

// Refusals for products, nodes, problems and accesses share status and error type; only the
// message tells them apart.
Response refusal(const QString& message) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = ErrorType::NotFoundError}));
}

// The first 32 of the 64 hex digits of a SHA-256 over kind, product, node and position. The second
// problem of a node in product 7101 hashes "product-preview|problem|7101|(node id)|1". As the
// position counts, moving a problem within its node changes its token.
QString opaque(const QString& kind, std::int64_t productId, const Uuid& nodeId, int index) {
    const QString text = QStringLiteral("product-preview|%1|%2|%3|%4").arg(kind).arg(productId).arg(nodeId.toString()).arg(index);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// The stored text with its storage references turned into the addresses
// the content's media index holds.
QString withMediaAddresses(QString text, const std::vector<Ptr<CosIndex>>& media) {
    for (const auto& index : media)
        if (index->stringUrl()) text.replace(QStringLiteral("cos://") + index->stringUuidKey(), *index->stringUrl());
    return text;
}

// Stands in for an absent text, so that the reply's text fields hold a document of one empty line.
QString emptyDelta() { return QStringLiteral("[{\"insert\":\"\\n\"}]"); }

}  // namespace

// A problem of the caller's product found by its token.
struct ProductPreviewCalls::Located {
    Ptr<Spectrum> spectrum;
    Ptr<ServerNode> node;
    int index = 0;
};

ProductPreviewCalls::ProductPreviewCalls(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning)
    : accounts_(accounts), spectra_(spectra), learning_(learning) {}

namespace {

// The published spectrum of the caller's own product; null for another's.
Ptr<Spectrum> ownPublished(SpectrumModel& spectra, const QString& caller, std::int64_t productId) {
    // Only the caller's products are searched, so another author's product gives null just like
    // one that does not exist.
    for (const auto& doc : spectra.store().productsOf(caller)) {
        if (doc.value("id", std::int64_t{0}) != productId) continue;
        // A product without a stored spectrum, or with one that cannot be parsed below, also gives
        // null, and the calls then answer with the usual refusal instead of throwing.
        const auto found = doc.find("spectrum");
        if (found == doc.end() || !found->is_object()) return nullptr;
        try {
            return Spectrum::fromJson(*found);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// The handlers keep this object's address, so it must live as long as the server may call them.
void ProductPreviewCalls::install(TestServer& server) {
    auto& table = server.endpoints();
    // One handler serves both section and problem nodes, since the reply carries the node's own
    // kind.
    const auto node = [this](const RecordedRequest& request, std::int64_t productId, const Uuid& nodeId) {
        return nodeView(request, productId, nodeId);
    };
    table.problem.getProductSectionPreviewNode = node;
    table.problem.getProductProblemPreviewNode = node;
    table.problem.getProductPreviewProblemByToken = [this](const RecordedRequest& request, const QString& token,
                                                           std::int64_t productId) {
        return problem(request, token, productId);
    };
    table.problem.getProductPreviewSolutionFlowByProblemToken =
        [this](const RecordedRequest& request, const QString& token, std::int64_t productId) {
            return flow(request, token, productId);
        };
    // The learning model gets only the access id, so refuseCopy is the one place here where the
    // access is tied to the caller's product. It must run before each of the learning_ calls.
    const auto copyNode = [this](const RecordedRequest& request, std::int64_t productId, std::int64_t accessId,
                                 const Uuid& nodeId) {
        if (auto refused = refuseCopy(request, productId, accessId)) return *refused;
        return learning_.previewNode(accessId, nodeId);
    };
    table.authorAnalytics.getSectionPreviewNode = copyNode;
    table.authorAnalytics.getProblemPreviewNode = copyNode;
    table.authorAnalytics.getPreviewProblemByToken = [this](const RecordedRequest& request, const QString& token,
                                                            std::int64_t productId, std::int64_t accessId) {
        if (auto refused = refuseCopy(request, productId, accessId)) return *refused;
        return learning_.previewProblem(accessId, token);
    };
    table.authorAnalytics.getPreviewSolutionFlowByProblemToken =
        [this](const RecordedRequest& request, const QString& token, std::int64_t productId, std::int64_t accessId) {
            if (auto refused = refuseCopy(request, productId, accessId)) return *refused;
            return learning_.previewFlow(accessId, token);
        };
}

// The result holds the refusal to send; an empty one means the call may go on.
std::optional<Response> ProductPreviewCalls::refuseCopy(const RecordedRequest& request, std::int64_t productId,
                                                        std::int64_t accessId) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    for (const auto& doc : spectra_.store().productsOf(caller->authUserId)) {
        if (doc.value("id", std::int64_t{0}) != productId) continue;
        // Only a reader of this product: the copy reads the product's spectrum.
        if (learning_.spectrumIdOf(accessId) != doc.value("spectrumId", std::int64_t{-1}))
            return refusal(LearningModel::notFoundMessage());
        return std::nullopt;
    }
    // Reached when the caller has no product of this id. An access to some other spectrum was
    // refused above with the learning model's message.
    return refusal(notFoundMessage());
}

Response ProductPreviewCalls::nodeView(const RecordedRequest& request, std::int64_t productId, const Uuid& nodeId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto spectrum = ownPublished(spectra_, caller->authUserId, productId);
    if (!spectrum) return refusal(notFoundMessage());
    for (const auto& node : spectrum->nodes()) {
        if (node->id() != nodeId) continue;
        std::vector<QString> tokens;
        // One token for each problem in the node's order, with the index that problemOfToken will
        // try. The kind in the hash keeps the node's token, also made with index 0, different from
        // that of its first problem.
        for (int i = 0; i < int(node->problems().size()); ++i) tokens.push_back(opaque(QStringLiteral("problem"), productId, nodeId, i));
        // Without a media index there are no addresses to put in, and the references stay in the
        // text.
        const auto media = node->introBodyCosIndexes().value_or(std::vector<Ptr<CosIndex>>{});
        return recordReply(ViewerNodeView::create(
            {.nodeToken = opaque(QStringLiteral("node"), productId, nodeId, 0),
             .kind = node->kind(),
             .title = node->title(),
             .ps = node->ps(),
             .contentDelta = node->introBody() ? withMediaAddresses(*node->introBody(), media) : emptyDelta(),
             .drillOptions = std::vector<Ptr<ChildOption>>{},
             .problemTokens = std::move(tokens)}));
    }
    return refusal(QStringLiteral("节点不存在或已失效"));
}

namespace {

std::optional<std::pair<Ptr<ServerNode>, int>> problemOfToken(const Spectrum& spectrum, std::int64_t productId,
                                                             const QString& token) {
    // Computes the token of each problem until one equals the given one. As the product id is
    // hashed too, a token handed out for another product finds nothing.
    for (const auto& node : spectrum.nodes())
        for (int i = 0; i < int(node->problems().size()); ++i)
            if (opaque(QStringLiteral("problem"), productId, node->id(), i) == token) return std::pair{node, i};
    return std::nullopt;
}

}  // namespace

Response ProductPreviewCalls::problem(const RecordedRequest& request, const QString& token, std::int64_t productId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto spectrum = ownPublished(spectra_, caller->authUserId, productId);
    if (!spectrum) return refusal(notFoundMessage());
    const auto found = problemOfToken(*spectrum, productId, token);
    if (!found) return refusal(QStringLiteral("题目不存在或已失效"));
    // A problem may have no content; it is then answered with empty texts, not refused.
    const auto& content = found->first->problems()[std::size_t(found->second)]->content();
    return recordReply(ViewerProblemContent::create(
        {.problemToken = token,
         .contentDelta = content ? withMediaAddresses(content->content(), content->cosIndexes()) : emptyDelta(),
         .finalAnswerDelta = content ? withMediaAddresses(content->answer(), content->cosIndexes()) : emptyDelta(),
         .hasDetailedAnswer = true}));
}

Response ProductPreviewCalls::flow(const RecordedRequest& request, const QString& token, std::int64_t productId) {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const auto spectrum = ownPublished(spectra_, caller->authUserId, productId);
    if (!spectrum) return refusal(notFoundMessage());
    const auto found = problemOfToken(*spectrum, productId, token);
    if (!found) return refusal(QStringLiteral("题目不存在或已失效"));
    const auto contentId = found->first->problems()[std::size_t(found->second)]->contentId();
    // A JSON null means that the problem has no flow, unlike the refusals above. This comes before
    // the planned failure, so a problem without a content id does not use one up.
    if (!contentId || !spectrum->solutionFlows()) return Response::json(nullptr);
    // erase returns 1 for the first call and 0 after it, so the failure is answered once. Planning
    // it twice before a call still gives one failure, as the ids are a set.
    if (failingFlows_.erase(contentId->toString()) > 0)
        return Response::error(500, QStringLiteral("ServerException"),
                               {{"message", "途衡数据暂时不可用"}, {"errorType", "UnknownError"}});
    // A flow belongs to the problem when it is bound to the problem's content id; flows of other
    // scopes are passed over, and the first match is sent.
    for (const auto& flow : *spectrum->solutionFlows())
        if (flow->scopeKind() == SolutionFlowScopeKind::problem && flow->scopeRefId() == contentId->toString())
            return recordReply(flow);
    return Response::json(nullptr);
}

}  // namespace testing_support
