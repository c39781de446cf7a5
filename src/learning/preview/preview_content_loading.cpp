/*
 * Loads the content of one node preview in two passes. loadNode first settles which node is shown,
 * fetches its problems and limits the starting index; then one of two routes completes the node,
 * either the server's view of a problem or the section pass, which returns other kinds of node
 * unchanged. Nodes are never changed in place: each step returns a copy, and the final state is
 * built from the last one. The helpers take the arguments by reference, which holds because
 * loadPreviewContent keeps them in its own frame and awaits each helper.
 */
#include "learning/preview/preview_content_loading.h"

#include "app/server/server_client.h"
#include "learning/preview/preview_calls.h"
#include "spectrum_editor/session/flows/remote_solution_flow_loader.h"
#include "node_editor/content/blank_problems.h"
#include "node_editor/content/node_content_loading.h"
#include "node_editor/content/node_content_state.h"
#include "platform/core/failure.h"

#include <QDebug>

#include <algorithm>

namespace learning::preview {

namespace models = protocol::models;

namespace {

// These kinds skip the problem fetch in loadNode. Only a section goes on to have lecture content
// loaded, in hydrateSection.
bool isSectionLike(const models::ServerNode& node) {
    return node.kind() == models::ServerNodeKind::section || node.kind() == models::ServerNodeKind::directory;
}

int clampedIndex(int wanted, std::size_t count) {
    // An empty list has to be handled first, because std::clamp with an upper bound of -1 is
    // undefined. With 3 problems, a wanted 5 gives 2 and a wanted -1 gives 0; the 0 for an empty
    // list points at nothing, so the list must be checked before it is used.
    if (count == 0) return 0;
    return std::clamp(wanted, 0, int(count) - 1);
}

// The error's line, then its stack on a second line.
void logFailure(const char* prefix, const std::exception_ptr& error) {
    QString text;
    QString stack;
    try {
        // Rethrowing is how the type behind an exception_ptr is recovered. Only platform::Failure
        // brings a stack; for the other errors the second line is printed empty.
        std::rethrow_exception(error);
    } catch (const platform::Failure& failure) {
        text = failure.toString();
        stack = failure.stackTrace().toString();
    } catch (const std::exception& other) {
        text = QString::fromUtf8(other.what());
    } catch (...) {
        text = QStringLiteral("unknown failure");
    }
    qDebug().noquote() << QString::fromLatin1(prefix) + text;
    qDebug().noquote() << stack;
}

// A field copied as the server's view has it: absent stays absent.
models::Replace<QString> replacedBy(const std::optional<QString>& value) {
    if (value) return models::Replace<QString>(*value);
    return models::Replace<QString>(std::nullopt);
}

bool isViewerProblemPreview(const PreviewContentArgs& args, const NodePtr& node) {
    // A null node gives false, so a preview opened without one takes the other route with the
    // blank problem from loadNode.
    return node && args.previewOnly && node->kind() == models::ServerNodeKind::problem && args.viewerPreviewSource;
}

// The node and its problems as far as the node itself holds them.
QCoro::Task<PreviewContentState> loadNode(app::server::ServerClient& client, const PreviewContentArgs& args,
                                          const PreviewLoadContext& context) {
    NodePtr node = args.node ? args.node : node_editor::newBlankProblemNode(context.author);
    if (!isSectionLike(*node)) {
        auto loaded = co_await node_editor::loadNodeProblems(client, node, args.effectiveContentSource(),
                                                             args.previewOnly, context.author);
        node = node->copyWith({.problems = std::move(loaded.problems)});
    }
    PreviewContentState state;
    state.node = node;
    state.problems = node->problems();
    state.currentIndex = clampedIndex(args.initialProblemIndex, state.problems.size());
    state.title = node->title();
    co_return state;
}

// A problem of the server's view, paired by position with the opener's
// known problems (those with a content id).
ProblemPtr previewProblemOf(const QString& token, const ViewerProblemPtr& content, const ProblemPtr& known) {
    // A known problem may carry a content id and yet no loaded content, so the content is checked
    // separately before its owner is read.
    const auto knownContent = known ? known->content() : nullptr;
    const auto owner = knownContent && knownContent->authUserId()
                           ? *knownContent->authUserId()
                           : protocol::Uuid::parse(QString::fromLatin1(kPreviewPlaceholderAuthorId));
    // A known problem must have a content id here; loadPreviewOnlyProblem passes on only those
    // that do. Without a known problem the token makes the id, so "abc" becomes "preview-abc" and
    // problems with different tokens stay distinct.
    const QString tempId = known ? known->contentId()->toString() : QStringLiteral("preview-") + token;
    // The text and the answer come from the server's view even when the opener's problem is known;
    // that one supplies only the owner and the identity.
    auto problemContent = models::ProblemContent::create({.id = std::nullopt,
                                                          .content = content->contentDelta(),
                                                          .answer = content->finalAnswerDelta(),
                                                          .cosIndexes = std::vector<editor::CosIndexPtr>{},
                                                          .isPublishedSnapshot = false,
                                                          .authUserId = owner,
                                                          .tempId = tempId});
    return models::Problem::create({.name = known ? known->name() : std::nullopt,
                                    .content = std::move(problemContent),
                                    .contentId = known ? known->contentId() : std::nullopt,
                                    .previousContentId = std::nullopt,
                                    .needUpdate = false});
}

QCoro::Task<NodePtr> loadPreviewOnlyProblem(app::server::ServerClient& client, const PreviewContentArgs& args,
                                            NodePtr node) {
    try {
        // The source must be set, which isViewerProblemPreview has checked before this route is
        // chosen.
        const auto& source = *args.viewerPreviewSource;
        const auto view = co_await loadPreviewNodeView(client, source, node->id(), false);
        // Leaving out problems without a content id moves the later ones up. If the node holds A,
        // B and C and B has no id, the list is A, C and the second token is paired with C.
        std::vector<ProblemPtr> known;
        for (const auto& problem : node->problems())
            if (problem->contentId()) known.push_back(problem);
        // This refers into the view, so the view has to stay in scope through all the awaits
        // below.
        const auto& tokens = view->problemTokens();
        // Every token's call is on its way before the first is awaited.
        std::vector<QCoro::Task<ViewerProblemPtr>> calls;
        calls.reserve(tokens.size());
        for (const auto& token : tokens) calls.push_back(loadPreviewProblemByToken(client, source, token));
        std::vector<ProblemPtr> problems;
        // Awaiting in token order keeps the problems in the view's order, whichever reply comes
        // first. With 3 tokens and 2 known problems the third gets a null partner; known problems
        // beyond the tokens are dropped. One failed call ends the whole load.
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto content = co_await std::move(calls[i]);
            problems.push_back(previewProblemOf(tokens[i], content, i < known.size() ? known[i] : nullptr));
        }
        // The flows are asked for only once every problem has arrived, and the node is not
        // returned until this wait is over.
        if (args.flowSource && args.flowSource->remote) co_await args.flowSource->remote->ensureLoaded(tokens);
        co_return node->copyWith({.title = view->title(), .ps = replacedBy(view->ps()), .problems = std::move(problems)});
    } catch (...) {
        logFailure("[problem_preview] load preview-only problem failed: ", std::current_exception());
        throw;
    }
}

QCoro::Task<NodePtr> loadViewerSectionPreview(app::server::ServerClient& client, const PreviewContentArgs& args,
                                              NodePtr node) {
    // Without a viewer source there is no view to ask for, and the section is shown as the opener
    // gave it.
    if (!args.viewerPreviewSource) co_return node;
    try {
        const auto view = co_await loadPreviewNodeView(client, *args.viewerPreviewSource, node->id(), true);
        co_return node->copyWith({.title = view->title(), .ps = replacedBy(view->ps()), .introBody = view->contentDelta()});
    } catch (...) {
        logFailure("[section_preview] load viewer section preview failed: ", std::current_exception());
        throw;
    }
}

QCoro::Task<> signOne(app::server::ServerClient& client, std::int64_t spectrumId, protocol::Uuid nodeId,
                      editor::CosIndexPtr& entry, std::exception_ptr& failure) {
    // The error is stored and not thrown, so awaiting this task never throws and one failed entry
    // cannot cut short the wait for the others.
    try {
        const auto url = co_await client.cos().getSectionContentSignedUrl(spectrumId, nodeId, entry->stringUuidKey(),
                                                                          models::CosType::GET);
        // The entry is replaced only after the call has succeeded, which is how a failure leaves
        // its old address in place.
        entry = entry->copyWith({.stringUrl = replacedBy(url)});
    } catch (...) {
        failure = std::current_exception();
    }
}

// The author's own lecture media, made viewable: signed addresses for every
// entry not waiting for its upload, all asked at once; a failure keeps the
// old address of its entry and fails nothing.
QCoro::Task<NodePtr> hydrateAuthorSectionMedia(app::server::ServerClient& client, const PreviewContentArgs& args,
                                               NodePtr node, const QSet<QString>& pending) {
    const auto& media = node->introBodyCosIndexes();
    if (!media || media->empty()) co_return node;
    // The node is shared, so the addresses are changed in a copy of its list.
    auto entries = *media;
    std::vector<std::size_t> refresh;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (pending.contains(entries[i]->stringUuidKey()))
            entries[i] = entries[i]->copyWith({.stringUrl = std::nullopt});
        else
            refresh.push_back(i);
    }
    if (!refresh.empty()) {
        // Sized in full before any call starts: each signOne holds references to its slot here and
        // to its entry, and growing either vector while calls run would leave those references
        // dangling.
        std::vector<std::exception_ptr> failures(refresh.size());
        std::vector<QCoro::Task<>> calls;
        for (std::size_t i = 0; i < refresh.size(); ++i)
            calls.push_back(signOne(client, args.spectrumId, node->id(), entries[refresh[i]], failures[i]));
        // Every call is awaited before the entries are moved into the node, since a call still
        // running would write into them.
        for (auto& call : calls) co_await std::move(call);
        // Only the first failure in list order is logged, even when several entries failed.
        const auto failed = std::find_if(failures.begin(), failures.end(), [](const auto& e) { return bool(e); });
        if (failed != failures.end()) logFailure("[section_preview] hydrate author section failed: ", *failed);
    }
    co_return node->copyWith({.introBodyCosIndexes = std::move(entries)});
}

QCoro::Task<NodePtr> hydrateSection(app::server::ServerClient& client, const PreviewContentArgs& args, NodePtr node,
                                    const QSet<QString>& pending) {
    if (node->kind() != models::ServerNodeKind::section) co_return node;
    if (args.previewOnly) co_return co_await loadViewerSectionPreview(client, args, std::move(node));
    co_return co_await hydrateAuthorSectionMedia(client, args, std::move(node), pending);
}

}  // namespace

QCoro::Task<PreviewContentState> loadPreviewContent(app::server::ServerClient& client, PreviewArgsPtr args,
                                                    PreviewLoadContext context) {
    // Checked before anything else, as every later step dereferences the arguments.
    if (!args) throw platform::ArgumentError(QStringLiteral("previewContentProvider needs the preview's arguments"));
    // This pass runs for a viewer problem too, although only its currentIndex is used then; the
    // node shown comes from the server's view.
    const auto first = co_await loadNode(client, *args, context);
    // A viewer problem preview asks the server about the node as its opener
    // gave it, whose problems carry the content ids to pair with.
    const bool viewerProblem = isViewerProblemPreview(*args, args->node);
    const NodePtr loaded = viewerProblem ? co_await loadPreviewOnlyProblem(client, *args, args->node)
                                         : co_await hydrateSection(client, *args, first.node, context.pendingIntroUploads);
    PreviewContentState state;
    state.node = loaded;
    state.problems = loaded->problems();
    // Limited a second time because the server's list can be shorter than the opener's. A wanted 4
    // with 3 known problems became 2 in loadNode, and with 2 problems from the server it becomes 1
    // here.
    state.currentIndex = clampedIndex(first.currentIndex, state.problems.size());
    state.title = loaded->title();
    // An empty problem node of the author's own does not set this; only a preview-only one does.
    state.noProblemContent =
        args->previewOnly && loaded->kind() == models::ServerNodeKind::problem && state.problems.empty();
    co_return state;
}

}  // namespace learning::preview
