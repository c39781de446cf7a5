/*
 * Turns the arguments a page was opened with into a complete content state. The source is chosen
 * first, then loadNodeContent picks or creates the node and sends problem nodes through
 * loadNodeProblems, which fetches only when some content is missing. The loaded list is written
 * back into the node, so the state's node and problem list agree when it is returned.
 */
#include "node_editor/content/node_content_loading.h"

#include "app/server/server_client.h"
#include "node_editor/content/blank_problems.h"
#include "platform/core/failure.h"

namespace node_editor {

namespace models = protocol::models;

namespace {

bool isSectionLike(const models::ServerNode& node) {
    return node.kind() == models::ServerNodeKind::section || node.kind() == models::ServerNodeKind::directory;
}

}  // namespace

ProblemContentSource problemContentSourceFor(const PreviewContentArgs& args,
                                             std::optional<std::int64_t> errataProductId) {
    // The errata product wins over previewOnly: product 7 with previewOnly set gives
    // publishedProduct with 7, not disabled.
    if (errataProductId) return {ProblemContentSourceKind::publishedProduct, *errataProductId};
    if (args.previewOnly) return {ProblemContentSourceKind::disabled, 0};
    return {ProblemContentSourceKind::ownedSpectrum, args.spectrumId};
}

// The node and author are taken by value so they live in the coroutine across the fetch; the
// client is only referenced and must outlive the task.
QCoro::Task<LoadedProblems> loadNodeProblems(app::server::ServerClient& client, NodePtr node,
                                             ProblemContentSource source, bool authorPreview,
                                             std::optional<protocol::Uuid> author) {
    LoadedProblems loaded;
    auto problems = node->problems();
    if (problems.empty()) {
        if (authorPreview)
            loaded.noProblemContent = true;
        else
            loaded.problems.push_back(createBlankProblem(author));
        co_return loaded;
    }
    // One missing content is enough to send the whole list to the server, including problems that
    // already have theirs.
    const bool anyMissing = std::any_of(problems.begin(), problems.end(),
                                        [](const ProblemPtr& problem) { return !problem->content(); });
    if (anyMissing) {
        if (authorPreview) {
            // Of three problems with the second lacking content, the first and third remain, so
            // later indexes shift down.
            std::erase_if(problems, [](const ProblemPtr& problem) { return !problem->content(); });
            if (problems.empty()) {
                loaded.noProblemContent = true;
                co_return loaded;
            }
        } else if (source.kind == ProblemContentSourceKind::publishedProduct) {
            problems = co_await client.problem().getProductProblemContents(problems, source.spectrumProductId());
        } else if (source.kind == ProblemContentSourceKind::ownedSpectrum) {
            problems = co_await client.problem().getOwnedProblemContents(problems, source.spectrumId());
        }
    }
    // Checked after the fetch because a reply may still lack content, and a disabled source
    // outside an author preview fetches nothing. One such problem fails the whole load.
    for (auto& problem : problems) {
        if (!problem || !problem->content())
            throw platform::StateError(QStringLiteral("题目内容缺失，无法打开节点"));
        problem = canonicalizeProblem(problem);
    }
    loaded.problems = std::move(problems);
    co_return loaded;
}

QCoro::Task<NodeContentState> loadNodeContent(app::server::ServerClient& client,
                                              std::shared_ptr<const PreviewContentArgs> args,
                                              ProblemContentSource source, std::optional<protocol::Uuid> author) {
    // Without a node to open, a new blank one is made, which throws when there is no author.
    NodePtr node = args->node ? args->node : newBlankProblemNode(author);
    NodeContentState state;
    if (!isSectionLike(*node)) {
        auto loaded = co_await loadNodeProblems(client, node, source, args->previewOnly, author);
        state.noProblemContent = loaded.noProblemContent;
        node = node->copyWith({.problems = loaded.problems});
    }
    state.node = node;
    state.problems = node->problems();
    // Clamped against the loaded list, since dropped or fetched problems can change its length:
    // index 2 becomes 1 when only two problems remain.
    state.currentIndex = initialProblemIndex(args->initialProblemIndex, static_cast<int>(state.problems.size()));
    state.title = node->title();
    co_return state;
}

}  // namespace node_editor
