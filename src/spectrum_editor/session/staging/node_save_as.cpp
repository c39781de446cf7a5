/*
 * Puts a node on the paste board, either as a reference to the node itself or as an independent
 * copy. The copy path first loads missing problem contents, then clones the node, re-scopes its
 * solution flows, inserts the clone in the edit state and adds it to the board. nodeSaveAs turns
 * exceptions into a result that the callers report as a toast. After-edit copies run the same path
 * from the node editor's commit callback and then save locally.
 */
#include "spectrum_editor/session/staging/node_save_as.h"

#include "app/dialogs/page_context.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/overlay_host.h"
#include "spectrum_editor/session/cloning/node_clone.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/hydration/problem_content_hydration.h"
#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QDebug>

namespace editor {

namespace {

using models::SolutionFlowScopeKind;

// Rethrows the stored exception to recover its type. Hydration errors map to the two content
// kinds; every other exception ends in the empty handler and yields unexpected.
PasteBoardSaveAsFailureKind failureKindOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProblemContentHydrationException& hydration) {
        switch (hydration.hydrationKind()) {
            case ProblemContentHydrationKind::remoteContentMissing:
            case ProblemContentHydrationKind::prefetchedMapMissing:
                return PasteBoardSaveAsFailureKind::remoteContentMissing;
            case ProblemContentHydrationKind::contentNotReadyAfterHydrate:
            case ProblemContentHydrationKind::contentMissingInClone:
                return PasteBoardSaveAsFailureKind::contentNotReady;
        }
    } catch (...) {
    }
    return PasteBoardSaveAsFailureKind::unexpected;
}

// The copy's flows: its section flow and the flows of its copied problems,
// each under a new id and re-scoped to the copy.
std::vector<FlowPtr> flowsForCopy(const std::vector<FlowPtr>& flows, const models::ServerNode& source,
                                  const NodeClone& clone) {
    std::vector<FlowPtr> copied;
    if (const auto section = findFlowByScope(flows, SolutionFlowScopeKind::section, source.id().toString()))
        copied.push_back(section->copyWith({.id = Uuid::v4(), .scopeRefId = clone.clone->id().toString()}));
    for (const auto& flow : flows) {
        // Flows of problems outside the copied node have no entry in idMap and are left out. With
        // flows for p1 and p9 and a map of p1 to q1, only p1's flow is copied, now scoped to q1.
        if (flow->scopeKind() != SolutionFlowScopeKind::problem) continue;
        const auto mapped = clone.idMap.constFind(flow->scopeRefId().trimmed());
        if (mapped == clone.idMap.constEnd()) continue;
        copied.push_back(flow->copyWith({.id = Uuid::v4(), .scopeRefId = *mapped}));
    }
    return copied;
}

void toastOnWidget(QWidget* context, const QString& title, const QString& description) {
    if (context) app::dialogs::WidgetPageContext(context).toast(title, description);
}

}  // namespace

// Returns contents keyed by content id, or throws if even one requested id is missing, so callers
// never receive a partial map. An empty request is answered without contacting the server.
QCoro::Task<std::unordered_map<Uuid, ContentPtr>> fetchOwnedProblemContents(Container& container,
                                                                            std::vector<Uuid> contentIds,
                                                                            std::int64_t spectrumId) {
    std::unordered_map<Uuid, ContentPtr> contents;
    if (contentIds.empty()) co_return contents;
    std::vector<ProblemPtr> asked;
    for (const auto& id : contentIds) asked.push_back(models::Problem::create({.contentId = id, .needUpdate = false}));
    auto* client = container.read(app::state::clientProvider);
    const auto answer = co_await client->problem().getOwnedProblemContents(asked, spectrumId);
    for (const auto& problem : answer)
        if (problem && problem->content()) {
            // Each content is filed under the id on the problem and under the content's own id, so
            // a lookup works when only one of them is present or the two differ.
            if (problem->contentId()) contents[*problem->contentId()] = problem->content();
            if (problem->content()->id()) contents[*problem->content()->id()] = problem->content();
        }
    // Asking for a and b and receiving only a throws for b here, which failureKindOf later reports
    // as remoteContentMissing.
    for (const auto& id : contentIds)
        if (!contents.contains(id))
            throw ProblemContentHydrationException(
                ProblemContentHydrationKind::remoteContentMissing,
                QStringLiteral("getOwnedProblemContents did not return content for contentId=") + id.toString());
    co_return contents;
}

// Returns a copy of the node whose problems have content, leaving the node passed in unchanged.
// Content is sought locally first, then on the server, and a problem without any content id gets
// an empty content.
QCoro::Task<NodePtr> hydrateProblemsForSaveAs(Container& container, NodePtr node) {
    const auto state = container.read(editMindmapProvider.notifier())->requireEditState(QStringLiteral("另存为副本"));
    // The given node, not the structure's version of it: a copy after
    // editing carries the edit, which the structure never saw.
    const auto& current = node;
    std::optional<std::int64_t> spectrumId = state.spectrum() ? state.spectrum()->id() : std::nullopt;
    // A state without a spectrum id falls back to the spectrum the paste board belongs to.
    if (!spectrumId) spectrumId = container.read(pasteBoardProvider).spectrumId;
    const auto ownerId = readEditSpectrumOwnerId(container);
    auto problems = hydrateProblemsById(current->problems(), ownerId);
    std::vector<Uuid> missing;
    // Only problems that have an id but no content need the server. A problem with neither has
    // nothing to fetch and is not listed.
    for (const auto& problem : problems)
        if (!problem->content() && problem->contentId()) missing.push_back(*problem->contentId());
    const auto emptyContent = [&ownerId](const ProblemPtr& problem) { return problemWithEmptyContent(ownerId, problem); };
    if (!missing.empty()) {
        const auto contents = co_await fetchOwnedProblemContents(container, missing, *spectrumId);
        problems = fillProblemsFromContentMap(contents, emptyContent, problems);
    } else {
        // Nothing was missing, so a problem still without content here has no content id either,
        // and filling in an empty content hides no stored one.
        for (auto& problem : problems)
            if (!problem->content()) problem = emptyContent(problem);
    }
    checkProblemsHydrated(problems);
    co_return current->copyWith({.problems = problems});
}

QCoro::Task<PasteBoardSaveAsResult> nodeSaveAs(Container& container, NodePtr node, std::vector<FlowPtr> flowOverrides,
                                               bool appendSuffix) {
    // Declared outside the try so that the handler only captures the exception, while logging and
    // classification run after it.
    std::exception_ptr error;
    try {
        const auto prepared = co_await hydrateProblemsForSaveAs(container, node);
        auto notifier = container.read(editMindmapProvider.notifier());
        // The state is read after the awaited hydration, so the clone and its flows build on the
        // edit state as it is now, not as it was before a possible server call.
        const auto state = notifier->requireEditState(QStringLiteral("另存为副本"));
        // Uses the structure's version of the node, or the given node when the structure does not
        // hold it. Its problems go to cloneNode beside the hydrated node.
        const auto current = state.findNodeOr(node->id(), node);
        auto clone = cloneNode(*prepared, current->problems());
        if (appendSuffix)
            clone.clone = clone.clone->copyWith({.title = appendLineToContent(prepared->title(), QStringLiteral("(另存)"))});
        auto flows = state.snapshot().solutionFlows().vector();
        // The overrides are merged into a local list, so the originals' flows in the edit state
        // stay as they are and only the copies made from the merged list are stored.
        if (!flowOverrides.empty()) flows = mergeSolutionFlows(flows, flowOverrides);
        const auto copiedFlows = flowsForCopy(flows, *prepared, clone);
        // The clone enters the edit state before it goes on the board, so if this step throws, the
        // board has not been touched. Without flows an empty optional is passed, not an empty
        // list.
        notifier->upsertNode(clone.clone, copiedFlows.empty() ? std::nullopt : std::optional(copiedFlows));
        (void)addToPasteBoard(container, clone.clone);
        co_return PasteBoardSaveAsResult{};
    } catch (...) {
        error = std::current_exception();
    }
    QString line = QStringLiteral("nodeSaveAs failed: ") + platform::describeException(error);
    line += QLatin1Char('\n') + platform::stackTraceOf(error).toString();
    qWarning().noquote() << line;
    // Failures that reach the handler become a result here, so callers must check succeeded() and
    // not rely on an exception.
    co_return PasteBoardSaveAsResult{failureKindOf(error)};
}

void reportPasteBoardSaveAs(bool afterEdit, const PasteBoardSaveAsResult& result, QWidget* context) {
    if (!context) return;
    if (result.succeeded()) {
        afterEdit ? toastOnWidget(context, QStringLiteral("编辑后的副本已加入暂存库"),
                                  QStringLiteral("已保存本次编辑，并作为独立节点加入暂存库"))
                  : toastOnWidget(context, QStringLiteral("副本已加入暂存库"),
                                  QStringLiteral("已复制为独立节点，后续修改不会影响原节点"));
        return;
    }
    const QString title = QStringLiteral("无法另存为副本");
    // Reading the failure is valid because the succeeded case has already returned.
    switch (*result.failure) {
        case PasteBoardSaveAsFailureKind::remoteContentMissing:
            toastOnWidget(context, title, QStringLiteral("未能加载完整题目内容，请稍后重试"));
            return;
        case PasteBoardSaveAsFailureKind::contentNotReady:
            toastOnWidget(context, title, QStringLiteral("题目内容尚未准备完成，请先打开确认后再另存"));
            return;
        case PasteBoardSaveAsFailureKind::unexpected:
            toastOnWidget(context, title, QStringLiteral("另存为副本失败，请稍后重试"));
            return;
    }
}

QCoro::Task<> pasteBoardReference(Container& container, NodePtr node, QPointer<QWidget> hostContext,
                                  QPointer<QWidget> context, PasteBoardHostNavigation navigation) {
    // False means the node was already on the board. That case only shows a toast and leaves the
    // pages as they are.
    const bool added = addToPasteBoard(container, node);
    if (context) {
        added ? toastOnWidget(context, QStringLiteral("已加入暂存库"), QStringLiteral("已引用当前节点，后续修改会同步到原节点"))
              : toastOnWidget(context, QStringLiteral("节点已在暂存库中"), QStringLiteral("无需重复加入，可直接在暂存库中使用"));
    }
    if (added && navigation == PasteBoardHostNavigation::popUntilEditPage && hostContext) popToEditorPage(hostContext);
    co_return;
}

QCoro::Task<bool> pasteBoardSaveAsCopy(Container& container, NodePtr node, QPointer<QWidget> hostContext,
                                       QPointer<QWidget> context, PasteBoardHostNavigation navigation) {
    const auto result = co_await nodeSaveAs(container, std::move(node), {}, true);
    // The widgets are held as QPointer because they may be destroyed during the await. A destroyed
    // one reads as null, and the toast or the navigation is then skipped.
    reportPasteBoardSaveAs(false, result, context);
    if (result.succeeded() && navigation == PasteBoardHostNavigation::popUntilEditPage && hostContext)
        popToEditorPage(hostContext);
    co_return result.succeeded();
}

QCoro::Task<bool> pasteBoardSaveAsAfterEdit(QPointer<QWidget> context, Container& container, NodePtr node,
                                            QPointer<QWidget> hostContext, PasteBoardHostNavigation navigation) {
    if (!context) co_return false;
    const auto state = container.read(editMindmapProvider.notifier())->requireEditState(QStringLiteral("编辑后另存为副本"));
    const auto spectrumId = state.spectrum() ? state.spectrum()->id() : std::nullopt;
    if (!spectrumId) throw platform::StateError(QStringLiteral("题谱尚未加载完成，无法执行编辑后另存为副本"));
    // Shared between the commit callback, which sets it, and this coroutine, which reads it once
    // the route has been awaited.
    auto saved = std::make_shared<bool>(false);
    // The callback captures the container by reference, so the container must outlive the route.
    NodeEditorRoute route{.args = buildPreviewContentArgs(state, *spectrumId, node),
                          .onCommit = [&container, saved, hostContext, context](NodeEditResult result) -> QCoro::Task<> {
                              // The edited flows go in as overrides, so the copy carries them
                              // while the edit state's flows for the original node are not
                              // overwritten.
                              const auto outcome = co_await nodeSaveAs(container, result.node, result.solutionFlows);
                              reportPasteBoardSaveAs(true, outcome, hostContext);
                              // On failure the callback ends before the local save and before
                              // closing the page, and the flag stays false, so this function
                              // returns false.
                              if (!outcome.succeeded()) co_return;
                              // The flag is set only after this save completes. If the save
                              // throws, the callback neither marks success nor closes the page.
                              co_await container.read(mindmapSaveServiceProvider.notifier())->saveLocalSilently();
                              *saved = true;
                              // Closes the node editor page above the caller.
                              if (auto* host = context ? platform::ui::OverlayHost::of(context) : nullptr)
                                  if (auto* page = host->topModal()) page->close();
                          },
                          .flag = false};
    co_await pushNodeEditorRoute(context, std::move(route));
    // Navigation waits for the route to finish and checks the context again, since the widget may
    // have gone while the editor was open.
    if (*saved && navigation == PasteBoardHostNavigation::popUntilEditPage && context) popToEditorPage(context);
    co_return *saved;
}

}  // namespace editor
