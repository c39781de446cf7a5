/*
 * Takes the open editors' drafts into the spectrum in edit and writes the result to the local
 * cache. The save command commits the drafts, restarts the history, checks that no node is pending
 * and then writes; a blocked draft ends it before the write. State and sessions may change at each
 * await, so session lists are copied and the state is read again where a later step needs it.
 * saving_, silentInFlight_ and commitsInFlight_ keep overlapping calls apart.
 */
#include "spectrum_editor/session/save/mindmap_save_service.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "platform/async/completion.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/cloning/state_lookups.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/flows/solution_flow_save_check.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"
#include "spectrum_editor/session/save/flow_check_dialogs.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/session_toast.h"

#include <QDebug>

namespace editor {

const platform::state::NotifierProvider<MindmapSaveService> mindmapSaveServiceProvider{
    QStringLiteral("mindmapSaveServiceProvider")};

// Hands out a copy, not the pointer, so that callers can go on using it across their awaits; empty
// while the edit provider has no value.
std::optional<EditMindmapState> MindmapSaveService::currentState() const {
    const auto value = ref().read(editMindmapProvider);
    if (const auto* state = value.valueOrNull()) return *state;
    return std::nullopt;
}

std::shared_ptr<SessionEditMindmapNotifier> MindmapSaveService::editNotifier() const {
    return ref().read(editMindmapProvider.notifier());
}

QCoro::Task<> MindmapSaveService::runSaveCommand(Page page) {
    // A second press while the first waits (a dialog, the write) does nothing.
    if (saving_) co_return;
    saving_ = true;
    auto self = selfGuard();
    try {
        if (!co_await solidifyHistory(page)) {
            saving_ = false;
            co_return;
        }
        // Asked only after the drafts are in and the history is restarted: in a mode that cannot
        // save locally the command still takes the edits into the state, then writes nothing.
        if (!ref().read(editorCapabilitiesProvider).canSaveAndSync) {
            toastOn(page, QStringLiteral("勘误模式不会保存本地草稿，如需生效请直接发布勘误"));
            saving_ = false;
            co_return;
        }
        if (!ensureNoUnsolidifiedNodes(QStringLiteral("保存"), page)) {
            saving_ = false;
            co_return;
        }
        editNotifier()->markPersistPending();
        co_await saveLocal(false, page);
    } catch (...) {
        saving_ = false;
        throw;
    }
    saving_ = false;
}

QCoro::Task<PendingDraftsResult> MindmapSaveService::collectPendingDrafts(Page page) {
    auto self = selfGuard();
    PendingDraftsResult result;
    // A copy: the commits' awaits let the stack change meanwhile.
    const auto sessions = ref().read(nodeEditSessionStackProvider);
    if (sessions.empty()) co_return result;
    // One blocked session does not stop the others. With sessions A, B and C and B failing its
    // gate, A and C are committed, and B's entry in blockedNodeIds makes solidifyHistory return
    // false.
    for (const auto& session : sessions) {
        const auto commit = co_await commitSessionDraft(session, false, page);
        switch (commit.status) {
            case SessionDraftCommitStatus::committed:
                result.committedNodeIds.push_back(session->nodeId());
                break;
            case SessionDraftCommitStatus::gateFailed:
                result.blockedNodeIds.push_back(session->nodeId());
                // The toast shows only the first message. A gate failed by unconfirmed warnings
                // brings none; if no failure brings one, the general text is shown.
                if (!result.firstBlockingMessage && commit.message) result.firstBlockingMessage = commit.message;
                break;
            case SessionDraftCommitStatus::skipped:
                break;
        }
    }
    // With nothing blocked and something committed, a mode that cannot save locally has its
    // unsaved flag cleared here, since saveLocal returns early in that mode and does not get to
    // markSavedLocally.
    if (!result.blockedNodeIds.empty())
        toastOn(page, result.firstBlockingMessage
                          ? QString::fromUtf16(kFlowMustFixToast) + *result.firstBlockingMessage
                          : QStringLiteral("途衡存在未修复提示，需要确认后才能保存"));
    else if (!result.committedNodeIds.empty() && !ref().read(editorCapabilitiesProvider).canSaveAndSync)
        editNotifier()->clearUnsavedFlag();
    co_return result;
}

// False keeps the draft out of the state. Blocking problems cannot be accepted and fill message
// with the first must-fix text. Warnings pass if accepted beforehand; otherwise they need
// registered dialogs, a shown page and a yes, and a refusal leaves message empty.
QCoro::Task<bool> MindmapSaveService::checkSessionFlowsForCommit(const NodeEditSession& session, const NodePtr& node,
                                                                 Page page, bool acceptWarnings,
                                                                 std::optional<QString>& message) {
    auto& seed = *session.seed;
    if (seed.solutionFlows.empty()) co_return true;
    FlowValidationOptions options;
    options.childNodeIds.emplace(node->childrenIds().begin(), node->childrenIds().end());
    const auto check = SolutionFlowSaveCheck::build(options, seed.solutionFlows);
    const auto dialogs = flowCheckDialogs();
    if (check.isBlocking()) {
        if (dialogs && page && page->isShown()) co_await dialogs->showViolations(*page, check.fixRecords);
        message = check.mustFix.front();
        co_return false;
    }
    // Stored before the warnings are asked about, because the commit later reads the flows from
    // the seed. They stay there even when the author declines.
    NodeEditSeed::setSolutionFlows(seed, check.flows);
    if (!check.hasWarnings() || acceptWarnings) co_return true;
    if (!dialogs || !page || !page->isShown()) co_return false;
    const auto confirmed = co_await dialogs->confirmWarnings(
        *page, QStringList(check.warnings.begin(), check.warnings.end()));
    co_return confirmed.value_or(false);
}

// Brings one session's draft into the state: flush, take the draft node, check its flows, apply,
// clear the seed. A failed gate returns before the seed is cleared, so the editor keeps the draft
// for the author to correct.
QCoro::Task<SessionDraftCommitResult> MindmapSaveService::commitSessionDraft(
    std::shared_ptr<const NodeEditSession> session, bool onlyWhenPending, Page page, bool acceptFlowWarnings) {
    auto self = selfGuard();
    const auto skipped = SessionDraftCommitResult{};
    auto notifier = editNotifier();
    auto state = currentState();
    if (!state || !session || !session->node || !session->isOpen()) co_return skipped;
    const auto nodeId = session->nodeId();
    if (onlyWhenPending && !state->snapshot().pendingNodeIds().contains(nodeId)) co_return skipped;
    // The node is no longer in the state, so its draft has nowhere to go; the seed and the edited
    // mark are dropped with it.
    if (!state->findNode(nodeId)) {
        NodeEditSeed::clear(*session->seed);
        notifier->nodesEditedSinceSave.erase(nodeId);
        co_return skipped;
    }
    try {
        // A missing flush is treated like a failed one: reported silently, after which the commit
        // goes on with whatever the draft node holds.
        if (!session->flushDrafts) throw platform::StateError(QStringLiteral("The session has no draft flush"));
        co_await session->flushDrafts();
    } catch (...) {
        app::dialogs::reportError(std::current_exception(),
                                  QStringLiteral("MindmapSaveService._commitSessionDraft.additionalDrafts"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
    // The flush may have changed the state, and refreshNodeChildren has to work on the newer one.
    // The older copy serves only when there is none now.
    if (auto again = currentState()) state = std::move(again);
    // The editor may have confirmed and closed during the flush.
    if (!session->isOpen()) co_return skipped;
    NodePtr edited;
    try {
        const auto draft = session->draftNode ? session->draftNode() : nullptr;
        if (!draft) co_return skipped;
        edited = refreshNodeChildren(*state, draft);
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("MindmapSaveService._commitSessionDraft"),
                                  app::dialogs::ErrorDisplayMode::silent);
        co_return skipped;
    }
    std::optional<QString> gateMessage;
    if (!co_await checkSessionFlowsForCommit(*session, edited, page, acceptFlowWarnings, gateMessage))
        co_return SessionDraftCommitResult{SessionDraftCommitStatus::gateFailed, gateMessage};
    // Decided before the edited mark is erased, because the draft check is given the notifier that
    // holds it. Flows in the seed are enough for a write by themselves.
    const bool write = !session->seed->solutionFlows.empty() ||
                       DraftDetectionMixin::sessionHasPendingDraft(*notifier, *state, *session);
    notifier->nodesEditedSinceSave.erase(nodeId);
    if (!write) co_return skipped;
    applyNodeEditResult(*notifier, ref().read(app::state::problemIdMappingProvider), edited, false,
                        session->seed->solutionFlows);
    NodeEditSeed::clear(*session->seed);
    co_return SessionDraftCommitResult{SessionDraftCommitStatus::committed, std::nullopt};
}

QCoro::Task<> MindmapSaveService::commitDraftsBeforeQuit() {
    auto self = selfGuard();
    if (!ref().read(editorCapabilitiesProvider).canSaveAndSync) co_return;
    // A copy: the commits' awaits let the stack change meanwhile.
    const auto sessions = ref().read(nodeEditSessionStackProvider);
    for (const auto& session : sessions) {
        // No page and warnings accepted beforehand, so no flow dialog can hold up the quit. The
        // gate can then fail only on blocking flows; that draft is logged and left out while the
        // loop goes on to the others.
        const auto commit = co_await commitSessionDraft(session, false, {}, true);
        if (commit.status == SessionDraftCommitStatus::gateFailed)
            qWarning().noquote() << QStringLiteral("[mindmap-lifecycle] a node's draft stays out at quit: ") +
                                        commit.message.value_or(QString());
    }
}

QCoro::Task<bool> MindmapSaveService::commitOpenSessionOfNode(Uuid nodeId) {
    auto self = selfGuard();
    const auto state = currentState();
    if (!state || !state->snapshot().pendingNodeIds().contains(nodeId)) co_return false;
    std::shared_ptr<const NodeEditSession> session;
    for (const auto& open : ref().read(nodeEditSessionStackProvider))
        if (open->nodeId() == nodeId && open->isOpen()) {
            session = open;
            break;
        }
    if (!session) co_return false;
    const auto result = co_await commitSessionDraft(session, true);
    if (result.status != SessionDraftCommitStatus::committed) co_return false;
    // This is saveLocal and not saveLocalSilently: a failed write is thrown to the caller, and the
    // commit is already in the state by then.
    if (!ref().read(editorCapabilitiesProvider).canSaveAndSync)
        editNotifier()->clearUnsavedFlag();
    else
        co_await saveLocal(true);
    co_return true;
}

// Queues the commits of one node, while those of other nodes do not wait for it. Each call waits
// for the completion it replaced in the map: with calls A, B and C on one node, B waits for A and
// C for B.
QCoro::Task<bool> MindmapSaveService::commitNodeSessionSerialized(Uuid nodeId) {
    auto self = selfGuard();
    const auto key = nodeId.toString();
    std::shared_ptr<platform::async::Completion> previous;
    if (const auto found = commitsInFlight_.find(key); found != commitsInFlight_.end()) previous = found->second;
    auto mine = std::make_shared<platform::async::Completion>();
    commitsInFlight_[key] = mine;
    const auto finish = [this, key, mine] {
        mine->complete();
        // Only the latest call erases the entry. When A finishes after B has queued, the entry is
        // B's, and removing it would let C start without waiting.
        if (const auto found = commitsInFlight_.find(key); found != commitsInFlight_.end() && found->second == mine)
            commitsInFlight_.erase(found);
    };
    try {
        if (previous) co_await previous->wait();
        const bool committed = co_await commitOpenSessionOfNode(nodeId);
        finish();
        co_return committed;
    } catch (...) {
        // A failure has to complete the wait too, or the next call queued for this node would
        // never resume.
        finish();
        throw;
    }
}

QCoro::Task<bool> MindmapSaveService::solidifyHistory(Page page) {
    auto self = selfGuard();
    const auto drafts = co_await collectPendingDrafts(page);
    if (!drafts.blockedNodeIds.empty()) co_return false;
    auto notifier = editNotifier();
    // Read after the drafts went in, so that the single snapshot replacing the history contains
    // them.
    const auto state = notifier->requireEditState(QStringLiteral("固化"));
    notifier->resetHistory({state.snapshot().copyWith(IdSet())}, false);
    co_return true;
}

bool MindmapSaveService::ensureNoUnsolidifiedNodes(const QString& actionWord, const Page& page) {
    const auto state = editNotifier()->requireEditState(actionWord);
    if (state.snapshot().pendingNodeIds().empty()) return true;
    toastOn(page, QStringLiteral("存在未固化的待确认节点，无法") + actionWord);
    return false;
}

QCoro::Task<> MindmapSaveService::saveLocal(bool silent, Page page) {
    auto self = selfGuard();
    if (!ref().read(editorCapabilitiesProvider).canSaveAndSync) co_return;
    const auto state = currentState();
    if (!state) co_return;
    const auto initValue = ref().read(editMindmapInitProvider);
    const auto* loaded = initValue.valueOrNull();
    // Having no state is a quiet return above, but a state without a loaded record is an error:
    // the draft is a copy of that record with some fields replaced.
    if (!loaded || !loaded->record)
        throw platform::StateError(QStringLiteral("编辑快照尚未初始化，无法执行本地保存"));
    const auto& record = loaded->record;
    // The spectrum's own id goes before the record's. With 7 in the spectrum and 42 in the record
    // the draft is written under 7; with none in the spectrum, under 42.
    const auto spectrumId = state->spectrum() && state->spectrum()->id() ? state->spectrum()->id() : record->spectrumId();
    if (!spectrumId) throw platform::StateError(QStringLiteral("题谱信息缺失，无法执行本地保存"));
    const auto& snapshot = state->snapshot();
    // Records are immutable, so the draft shares the snapshot's nodes.
    const auto draftSpectrum = state->spectrum()->copyWith({.nodes = snapshot.nodes().vector(),
                                                            .rootNodeOrder = snapshot.rootNodeOrder().vector(),
                                                            .solutionFlows = snapshot.solutionFlows().vector()});
    const auto draft = record->copyWith({.spectrumId = *spectrumId,
                                         .spectrum = draftSpectrum,
                                         .pastedNodes = ref().read(pasteBoardProvider).nodeIds,
                                         .removedNodes = snapshot.removedNodes().vector(),
                                         .problemContentNodeRef = snapshot.problemContentNodeRefs().vector(),
                                         .removedProblemContentIds = snapshot.removedProblemContentIds().vector()});
    // When synced, the draft serves as its own baseline. Otherwise it is the remote baseline, or
    // the loaded record if there is none, with id and spectrum replaced; it takes the state's
    // spectrum as it stands, not draftSpectrum with the snapshot's nodes.
    const EditSpectrumPtr baseline =
        state->isSynced() ? draft
                          : (loaded->remoteBaseline ? loaded->remoteBaseline : record)
                                ->copyWith({.spectrumId = *spectrumId, .spectrum = state->spectrum()});
    co_await MindmapLocalCacheStore().write(draft, baseline, *spectrumId, draftSpectrum->spectrumVersion(),
                                            snapshot.pendingNodeIds().ids());
    // The service may have been disposed during the write. The cache is written by then, and only
    // the saved mark and the toast are left out.
    if (!isMounted()) co_return;
    editNotifier()->markSavedLocally();
    if (!silent) toastOn(page, QStringLiteral("已保存到本地"));
}

QCoro::Task<> MindmapSaveService::saveLocalSilently() {
    auto self = selfGuard();
    try {
        co_await saveLocal(true);
    } catch (...) {
        const auto error = std::current_exception();
        qDebug().noquote() << QStringLiteral("[mindmap-lifecycle] silent saveLocal failed: ") +
                                  platform::describeException(error) + u'\n' +
                                  platform::stackTraceOf(error).toString();
    }
}

QCoro::Task<> MindmapSaveService::silentSaveLocalIfDirty(bool detached) {
    auto self = selfGuard();
    (void)detached;  // the silent save never fails, so there is nothing more to swallow
    if (const auto inFlight = silentInFlight_) {
        co_await inFlight->wait();
        co_return;
    }
    // While a version conflict is set nothing is written, so the cache keeps what it held.
    if (ref().read(mindmapVersionConflictProvider)) co_return;
    const auto state = currentState();
    if (!state || !state->hasUnsavedChanges()) co_return;
    const auto mine = std::make_shared<platform::async::Completion>();
    // Set before the first await, so that a call arriving during the write finds it. Of two
    // overlapping calls the first writes and the second only waits; saveLocalSilently catches what
    // saveLocal throws, so a failed write still reaches complete and wakes the second.
    silentInFlight_ = mine;
    co_await saveLocalSilently();
    if (silentInFlight_ == mine) silentInFlight_.reset();
    mine->complete();
}

}  // namespace editor
