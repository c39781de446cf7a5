#include "spectrum_editor/session/save/mindmap_save_service.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "platform/async/completion.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/cache/mindmap_local_cache_store.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/session_toast.h"

#include <QDebug>

namespace editor {

const platform::state::NotifierProvider<MindmapSaveService> mindmapSaveServiceProvider{
    QStringLiteral("mindmapSaveServiceProvider")};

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
    (void)page;
    // The node edit sessions' stack comes with the node editors; with no
    // session open there is no draft to commit.
    co_return PendingDraftsResult{};
}

QCoro::Task<bool> MindmapSaveService::solidifyHistory(Page page) {
    auto self = selfGuard();
    const auto drafts = co_await collectPendingDrafts(page);
    if (!drafts.blockedNodeIds.empty()) co_return false;
    auto notifier = editNotifier();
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
    if (!loaded || !loaded->record)
        throw platform::StateError(QStringLiteral("编辑快照尚未初始化，无法执行本地保存"));
    const auto& record = loaded->record;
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
    const EditSpectrumPtr baseline =
        state->isSynced() ? draft
                          : (loaded->remoteBaseline ? loaded->remoteBaseline : record)
                                ->copyWith({.spectrumId = *spectrumId, .spectrum = state->spectrum()});
    co_await MindmapLocalCacheStore().write(draft, baseline, *spectrumId, draftSpectrum->spectrumVersion(),
                                            snapshot.pendingNodeIds().ids());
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
    if (ref().read(mindmapVersionConflictProvider)) co_return;
    const auto state = currentState();
    if (!state || !state->hasUnsavedChanges()) co_return;
    const auto mine = std::make_shared<platform::async::Completion>();
    silentInFlight_ = mine;
    co_await saveLocalSilently();
    if (silentInFlight_ == mine) silentInFlight_.reset();
    mine->complete();
}

}  // namespace editor
