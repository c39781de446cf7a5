// The synchronisation side of MindmapSaveService.
#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/errors/to_app_error.h"
#include "app/state/client_provider.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/save/session_toast.h"
#include "spectrum_editor/session/server/session_calls.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "spectrum_editor/session/sync/mindmap_sync_coordinator.h"
#include "spectrum_editor/session/sync/pending_media_binding.h"
#include "spectrum_editor/session/edits/node_list_ops.h"
#include "spectrum_editor/session/history/structure_edit.h"
#include "spectrum_editor/session/sync/sync_failures.h"

#include <QScopeGuard>

namespace editor {

namespace {

// Passed to the recharge dialog by handleSyncBalance; the media dialog gives its own, shorter
// reason.
const QString kSyncReason = QStringLiteral(
    "同步需要消耗制作费。每月免费用量 100，可用于同步制作费与媒体上传费；AI 建谱费不占用该用量。超出部分按定价从余额扣除（额度或积分）。");

// The media upload's balance error, told apart by its kind: the pending
// media code defines it below the session.
const app::errors::InsufficientBalanceAppError* mediaBalanceError(const std::exception_ptr& error) {
    // The error is thrown again only to learn its type. Anything but a balance error ends in the
    // null return.
    try {
        std::rethrow_exception(error);
    } catch (const app::errors::InsufficientBalanceAppError& balance) {
        // A balance error of another kind leaves the handler without returning and also gives
        // null.
        if (balance.kind() == QStringLiteral("MediaUploadInsufficientBalanceError")) return &balance;
    } catch (...) {
    }
    return nullptr;
}

// A page can be absent, as when bindPendingMediaAfterOpen starts the round, or present but no
// longer on screen.
bool shown(const MindmapSaveService::Page& page) { return page && page->isShown(); }

// A failure after the server accepted the snapshot: logged under its own
// label and shown as its message, never as a failed synchronisation.
void reportAfterSync(std::exception_ptr error, const QString& label, const MindmapSaveService::Page& page) {
    // Without a page the error is reported silently, since there is nowhere to show it.
    if (page) {
        app::dialogs::reportPageError(*page, std::move(error), label);
        return;
    }
    app::dialogs::reportError(std::move(error), label, app::dialogs::ErrorDisplayMode::silent);
}

}  // namespace

bool MindmapSaveService::syncCommandEnabled(const platform::state::Ref& ref) {
    // The same conditions under which an unforced sync() gets past its refusals, so the command
    // and the run agree. An open editor's draft counts here too, before it is solidified.
    if (!ref.read(editorCapabilitiesProvider).canSaveAndSync) return false;
    const auto value = ref.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (!state || state->isSyncing()) return false;
    const bool staging = stagingLibraryChanged(state, ref.read(pasteBoardProvider).nodeIds);
    return workspaceSyncSummary(*state, DraftDetectionMixin::anySessionHasPendingDraft(
                                            *ref.read(editMindmapProvider.notifier()), *state),
                                staging)
        .needsSync;
}

void MindmapSaveService::setSyncing(bool syncing) const {
    // Applies the current history position again with the flag as the only patch. Nothing is
    // published without a state or when the flag already has the value, so sync() can repeat the
    // call freely.
    if (const auto state = currentState(); state && state->isSyncing() != syncing)
        editNotifier()->applyHistoryPosition(editNotifier()->history()->position(), {.isSyncing = syncing});
}

QCoro::Task<std::optional<std::int64_t>> MindmapSaveService::loadAuthorBalance() const {
    try {
        // An unknown balance does not stop the recharge flow: a null answer and an exception both
        // come back as no value, and the callers go on to the dialog.
        const auto balance = co_await calls::getAuthorBalance(*ref().read(app::state::clientProvider));
        co_return balance ? std::optional(balance->balance()) : std::nullopt;
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("MindmapSaveService._loadAuthorBalance"),
                                  app::dialogs::ErrorDisplayMode::silent);
        co_return std::nullopt;
    }
}

// Runs in phases: refusals, solidifying the drafts, the local save, the server call, adopting its
// answer, and last the pending media. A failure up to the server's answer clears the syncing flag;
// a later one is reported apart from the synchronisation. `force` skips the two checks for nothing
// to send, but none of the other refusals.
QCoro::Task<> MindmapSaveService::sync(bool force, Page page) {
    auto self = selfGuard();
    // 1 to 4: refusals that change nothing.
    if (!ref().read(editorCapabilitiesProvider).canSaveAndSync) {
        toastOn(page, QStringLiteral("勘误模式不支持同步，请直接发布勘误"));
        co_return;
    }
    const auto state = currentState();
    if (!state) {
        toastOn(page, QStringLiteral("题谱尚未加载完成，请稍后再试"));
        co_return;
    }
    // No wait lies between this check and setSyncing(true) below, so two calls on the same thread
    // cannot both pass.
    if (state->isSyncing()) {
        toastOn(page, QStringLiteral("同步进行中，请稍候"));
        co_return;
    }
    // Reads the paste board at each call, so the second check sees what changed during the waits.
    const auto stagingChanged = [&](const EditMindmapState& of) {
        return stagingLibraryChanged(&of, ref().read(pasteBoardProvider).nodeIds);
    };
    // An open editor's draft counts: the solidification below takes it in.
    const auto summary = workspaceSyncSummary(
        *state, DraftDetectionMixin::anySessionHasPendingDraft(*editNotifier(), *state), stagingChanged(*state));
    if (!force && !summary.needsSync) {
        toastOn(page, QStringLiteral("暂无需要同步的内容"));
        co_return;
    }
    // 6: set before the first wait, so that a second run is refused.
    setSyncing(true);
    // Tells bindPendingMediaAfterOpen to stay away, also while media uploads after the syncing
    // flag is cleared. It is a count because a paid recharge runs sync() inside sync(): the count
    // goes to 2, and back to 1 when the inner run ends.
    ++syncsRunning_;
    const auto running = qScopeGuard([this] { --syncsRunning_; });
    MindmapSyncOutcome outcome;
    // Carries the shortfall out of its handler: co_await is not allowed inside a catch block, so
    // the dialog has to wait until after the try.
    std::optional<int> balancePoints;
    try {
        // False ends the run with no further message from here.
        if (!co_await solidifyHistory(page)) {
            setSyncing(false);
            co_return;
        }
        // Set again in case a state published during the solidification dropped the flag; does
        // nothing if it is still set.
        setSyncing(true);
        if (!ensureNoUnsolidifiedNodes(QStringLiteral("同步"), page)) {
            setSyncing(false);
            co_return;
        }
        // Written to the local cache before the server call, so a synchronisation that fails
        // leaves the work stored.
        if (summary.needsSave) {
            editNotifier()->markPersistPending();
            co_await saveLocal(true);
        }
        // The drafts are in the snapshot by now, hence the false below. A draft that came out
        // equal to the baseline can leave nothing to send, and then the server is not called.
        const auto now = currentState();
        if (!force && !workspaceSyncSummary(*now, false, stagingChanged(*now)).needsSync) {
            setSyncing(false);
            toastOn(page, QStringLiteral("暂无需要同步的内容"));
            co_return;
        }
        outcome = co_await MindmapSyncCoordinator(ref()).syncWithUploads(*now);
    } catch (const SpectrumIntegrityException& error) {
        setSyncing(false);
        // Only the first issue is shown; the general text serves an exception that lists none.
        toastOn(page, error.issues().empty() ? QStringLiteral("题谱存在结构或引用异常，请修复后重试同步")
                                             : error.issues().front()->message());
        co_return;
    } catch (const SpectrumDataValidationException&) {
        setSyncing(false);
        toastOn(page, QStringLiteral("同步失败，题谱数据校验未通过，请刷新后重试"));
        co_return;
    } catch (const StaleEditSnapshotException& error) {
        setSyncing(false);
        toastOn(page, QStringLiteral("检测到快照已过期、编辑会话失效，或存在不合法子节点引用（服务端版本 %1），请刷新并修复后重试同步")
                          .arg(error.serverVersion()));
        co_return;
    } catch (const SyncInsufficientBalanceError& error) {
        // Cleared before the recharge dialog, or the retry that follows a payment would be refused
        // as already running.
        setSyncing(false);
        balancePoints = error.requiredPoints();
    } catch (...) {
        // A failure of unknown type is shown and also passed on to the caller, while the ones
        // handled above end here.
        const auto error = std::current_exception();
        toastOn(page, QStringLiteral("同步失败: ") + platform::describeException(error));
        setSyncing(false);
        std::rethrow_exception(error);
    }
    if (balancePoints) {
        co_await handleSyncBalance(*balancePoints, page);
        co_return;
    }

    // Copied first, because the outcome is moved away on the next line and the ids are needed
    // after the upload.
    const auto givenIds = outcome.nodesGivenContentIds;
    co_await applyAcceptedSync(std::move(outcome), page);
    if (!isMounted()) co_return;
    toastOn(page, QStringLiteral("同步成功"));
    auto* media = pendingMediaService();
    if (!media) co_return;
    // Kept for later instead of ending the run, so the binding below still gets its turn.
    std::exception_ptr uploadError;
    try {
        co_await media->uploadReady(ref());
    } catch (...) {
        uploadError = std::current_exception();
    }
    // Runs after a failed upload too, since some files may have gone up before the failure. Only
    // nodes given content ids by this synchronisation are tried.
    if (isMounted() && !givenIds.empty()) co_await bindPendingMedia(givenIds, page);
    if (uploadError) {
        // A shortfall leads to the recharge dialog; any other upload error is reported as a
        // failure after the synchronisation, which itself stays successful.
        if (const auto* balance = mediaBalanceError(uploadError)) {
            const int points = balance->requiredPoints();
            co_await handleMediaBalance(points, page);
            co_return;
        }
        const auto error = uploadError;
        reportAfterSync(error, QStringLiteral("MindmapSaveService.sync.uploadReadyPendingMedia"), page);
    }
}

// The server holds the snapshot from here on: failures below are reported
// on their own and never undo or hide the synchronisation.
QCoro::Task<> MindmapSaveService::applyAcceptedSync(MindmapSyncOutcome outcome, Page page) {
    auto self = selfGuard();
    const auto current = currentState();
    auto notifier = editNotifier();
    // Only the removed content ids and the former-parent records carry over from here. The rest
    // comes from the outcome, and the changed and pending sets start empty because the server now
    // holds these nodes.
    const auto& previous = current->snapshot();
    auto snapshot = MindmapSnapshot::create({.nodes = NodeList(outcome.nodes),
                                             .removedNodes = SharedList<Uuid>(outcome.removedNodes),
                                             .rootNodeOrder = SharedList<Uuid>(outcome.rootNodeOrder),
                                             .hasRootOrder = outcome.hasRootOrder,
                                             .changedNodeIds = IdSet(),
                                             .pendingNodeIds = IdSet(),
                                             .problemContentNodeRefs = SharedList<ContentRefPtr>(outcome.problemContentNodeRefs),
                                             .removedProblemContentIds = previous.removedProblemContentIds(),
                                             .detachedParentIds = previous.detachedParentIds(),
                                             .solutionFlows = FlowList(outcome.solutionFlows)});
    // The accepted nodes, root order and flows become the baseline held in the state, under the
    // version the server returned.
    const auto spectrum = current->spectrum()->copyWith({.nodes = outcome.nodes,
                                                         .rootNodeOrder = outcome.rootNodeOrder,
                                                         .spectrumVersion = outcome.spectrumVersion,
                                                         .solutionFlows = outcome.solutionFlows});
    // One step replaces the whole history, so undo cannot return to nodes from before the
    // synchronisation. The syncing flag is cleared in the same call that brings the new baseline.
    notifier->resetHistory({std::move(snapshot)}, true,
                           {.spectrum = spectrum,
                            .isSyncing = false,
                            .violationMarkers = SharedList<MarkerPtr>(outcome.violationMarkers)});
    // Must come before the reload, which could otherwise find the cache at the old version. It
    // reports its failures instead of throwing, so the steps below run either way.
    co_await writeAfterAcceptedSync(page);
    if (!isMounted()) co_return;
    editNotifier()->nodesEditedSinceSave.clear();
    try {
        (void)co_await ref().read(editMindmapInitProvider.notifier())->load(false);
    } catch (...) {
        reportAfterSync(std::current_exception(), QStringLiteral("MindmapSaveService.sync.reload"), page);
    }
}

// False means that nothing was bound: no state, no known node among the ids, or no placeholder
// that could be replaced. Callers then stop without saving or sending.
bool MindmapSaveService::applyPendingMediaBinding(const std::vector<Uuid>& nodeIds) {
    const auto state = currentState();
    if (!state) return false;
    std::vector<NodePtr> nodes;
    for (const auto& id : nodeIds)
        if (auto node = state->findNode(id)) nodes.push_back(std::move(node));
    const auto bound = sync_steps::bindPendingMediaPlaceholders(nodes);
    if (bound.empty()) return false;
    // In place of the current step, not undoable: should the round fail,
    // the nodes stay changed and the next synchronisation sends them.
    return editNotifier()->applyStructureEdit([&](const EditMindmapState& of) -> std::optional<StructureEdit> {
        // Starts from the state handed in by the notifier, not the one read above, and adds the
        // bound nodes one at a time. Ids already marked as changed stay marked.
        auto nodes = of.snapshot().nodes();
        auto changed = of.snapshot().changedNodeIds();
        for (const auto& node : bound) {
            nodes = replaceOrAppendNode(nodes, node);
            changed = changed.with(node->id());
        }
        return StructureEdit{.nodes = std::move(nodes), .changedNodeIds = std::move(changed), .replaceCurrent = true};
    });
}

QCoro::Task<> MindmapSaveService::bindPendingMediaAfterOpen() {
    auto self = selfGuard();
    try {
        // The state the opening builds: its uploads may end before it is
        // published.
        (void)co_await ref().read(editMindmapProvider.future());
    } catch (...) {
        co_return;  // the load shows its own failure
    }
    // Tested after the wait, as a synchronisation may have started meanwhile. A running sync()
    // binds the media itself once its upload ends.
    if (!isMounted() || syncsRunning_ > 0 || !ref().read(editorCapabilitiesProvider).canSaveAndSync) co_return;
    const auto state = currentState();
    if (!state || state->isSyncing()) co_return;
    auto ids = sync_steps::nodesHoldingPendingMediaPlaceholders(state->snapshot().nodes().vector());
    if (ids.empty()) co_return;
    // Decides how far to go. With nothing else waiting, the binding can be sent at once; otherwise
    // it is only saved locally, so that opening the editor does not send the user's other edits
    // along with it.
    const bool othersWait =
        workspaceSyncSummary(*state, DraftDetectionMixin::anySessionHasPendingDraft(*editNotifier(), *state),
                             stagingLibraryChanged(&*state, ref().read(pasteBoardProvider).nodeIds))
            .needsSync;
    if (!othersWait) {
        // No page is passed, so failures in saving or reloading after the server's answer are
        // reported silently.
        co_await bindPendingMedia(std::move(ids), {});
        co_return;
    }
    if (!applyPendingMediaBinding(ids)) co_return;
    try {
        editNotifier()->markPersistPending();
        co_await saveLocal(true);
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("MindmapSaveService.bindPendingMediaAfterOpen"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
}

// A further round for contents whose media has been uploaded: replace the placeholders, save,
// send, and adopt the answer. applyAcceptedSync itself starts neither an upload nor another
// binding.
QCoro::Task<> MindmapSaveService::bindPendingMedia(std::vector<Uuid> nodeIds, Page page) {
    auto self = selfGuard();
    const auto state = currentState();
    if (!state || state->isSyncing()) co_return;
    if (!applyPendingMediaBinding(nodeIds)) co_return;
    const QString failed = QStringLiteral("媒体已上传，但题目内容未能更新，请稍后重新同步");
    // Nodes with unsolidified drafts stop the round before anything is sent. The binding stays in
    // the current step with its nodes marked as changed.
    if (!currentState()->snapshot().pendingNodeIds().empty()) {
        toastOn(page, failed);
        co_return;
    }
    // From here on the flag is cleared either by the handler below or by applyAcceptedSync.
    setSyncing(true);
    MindmapSyncOutcome outcome;
    try {
        editNotifier()->markPersistPending();
        co_await saveLocal(true);
        outcome = co_await MindmapSyncCoordinator(ref()).syncWithUploads(*currentState());
    } catch (...) {
        // Not thrown on, unlike in sync(): the bound nodes are still marked as changed, so they
        // remain due for sending.
        if (isMounted()) setSyncing(false);
        app::dialogs::reportError(std::current_exception(), QStringLiteral("MindmapSaveService.sync.bindPendingMedia"),
                                  app::dialogs::ErrorDisplayMode::silent);
        toastOn(page, failed);
        co_return;
    }
    co_await applyAcceptedSync(std::move(outcome), page);
}

QCoro::Task<> MindmapSaveService::writeAfterAcceptedSync(Page page) {
    // Tried twice: a cache left at the old version would raise a false
    // conflict at the next load and send the temporary contents again.
    for (int attempt = 1;; ++attempt) {
        try {
            co_await saveLocal(true);
            co_return;
        } catch (...) {
            // A failure at attempt 1 goes round again; at attempt 2 it is reported and the method
            // returns, so the caller never sees an exception from the save.
            if (attempt < 2) continue;
            reportAfterSync(std::current_exception(), QStringLiteral("MindmapSaveService.sync.saveLocal"), page);
            co_return;
        }
    }
}

QCoro::Task<> MindmapSaveService::handleSyncBalance(int requiredPoints, Page page) {
    auto self = selfGuard();
    if (!shown(page)) {
        toastOn(page, QStringLiteral("余额不足，请充值后重试同步"));
        co_return;
    }
    const auto balance = co_await loadAuthorBalance();
    // Tested again after each wait, because the page may have been left meanwhile and the dialog
    // needs one that is shown.
    if (!shown(page)) {
        toastOn(page, QStringLiteral("余额不足，请充值后重试同步"));
        co_return;
    }
    // Three results: true starts the synchronisation again, false means the payment is still being
    // confirmed, and no value, which is also the case without a recharge offer, shows the shortage
    // with its points.
    std::optional<bool> answer;
    if (auto* offer = rechargeOffer()) answer = co_await offer->showRechargeDialogIfAuthor(page, balance, kSyncReason, requiredPoints);
    if (answer && *answer) {
        if (!shown(page)) {
            toastOn(page, QStringLiteral("余额不足，请充值后重试同步"));
            co_return;
        }
        // Passes through every phase again, so edits made during the dialog are included. Another
        // shortfall leads back to this method.
        co_await sync(true, page);
    } else if (answer) {
        toastOn(page, QStringLiteral("支付确认中，到账后请重新同步"));
    } else {
        toastOn(page, syncBalanceExhaustedText(requiredPoints));
    }
}

QCoro::Task<> MindmapSaveService::handleMediaBalance(int requiredPoints, Page page) {
    auto self = selfGuard();
    const QString retryLater = QStringLiteral("媒体上传余额不足，请充值后重试");
    if (!shown(page)) co_return;
    const auto balance = co_await loadAuthorBalance();
    if (!shown(page)) {
        toastOn(page, retryLater);
        co_return;
    }
    // Read as in handleSyncBalance, with true leading to the upload instead of a new
    // synchronisation.
    std::optional<bool> answer;
    if (auto* offer = rechargeOffer())
        answer = co_await offer->showRechargeDialogIfAuthor(page, balance, QStringLiteral("媒体上传需要消耗积分"),
                                                             requiredPoints);
    if (answer && *answer) {
        // Only the upload is repeated, since the server has already accepted the snapshot.
        if (auto* media = pendingMediaService()) co_await media->uploadReady(ref());
    } else if (answer) {
        toastOn(page, QStringLiteral("支付确认中，到账后请重试媒体上传"));
    } else {
        // An amount below 1 is left out of the text: 0 gives the plain message, while 30 adds that
        // 30 points are needed.
        toastOn(page, requiredPoints < 1 ? QStringLiteral("媒体上传余额不足")
                                         : QStringLiteral("媒体上传余额不足（需 %1 积分）").arg(requiredPoints));
    }
}

}  // namespace editor
