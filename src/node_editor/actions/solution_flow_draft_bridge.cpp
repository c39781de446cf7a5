/*
 * Carries edits of a solution flow from its editor into the node draft, debounced and one write at
 * a time per scope. A change waits in pending_ until its timer fires, then enqueuePersist links it
 * behind earlier writes of the same key and persistJob performs it. Each key has a revision that
 * rises with every change, and a job stops once its own revision is out of date. Commit, flush and
 * discard first take over or drop the pending change, then wait for the chain. Discard finally
 * returns the scope to the snapshot taken on entry.
 */
#include "node_editor/actions/solution_flow_draft_bridge.h"

#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/ref.h"
#include "spectrum_editor/session/commit/commit_flows.h"

#include <QDebug>

namespace node_editor::actions {

namespace {

QString scopeKindName(models::SolutionFlowScopeKind kind) {
    return kind == models::SolutionFlowScopeKind::section ? QStringLiteral("section") : QStringLiteral("problem");
}

QString keyOf(const SolutionFlowPanelConfig& config) {
    return scopedSolutionFlowKey(config.nodeId, config.scopeKind, config.scopeRefId);
}

// One turn of the event loop: the job lets a change made right after the
// enqueue raise the revision before it writes.
QCoro::Task<> yieldOnce() {
    // Shared between the microtask and this coroutine, so it lives until both are done with it.
    auto done = std::make_shared<platform::async::Completion>();
    platform::async::scheduleMicrotask([done] { done->complete(); });
    co_await done->wait();
}

void addKeyOnce(QStringList& order, const QString& key) {
    if (!order.contains(key)) order.push_back(key);
}

}  // namespace

QString scopedSolutionFlowKey(const protocol::Uuid& nodeId, models::SolutionFlowScopeKind kind,
                              const QString& scopeRefId) {
    // The reference is trimmed, so " s1 " and "s1" in the same node and kind share one key, and
    // with it one timer, revision and chain.
    return nodeId.toString() + QStringLiteral("::") + scopeKindName(kind) + QStringLiteral("::") + scopeRefId.trimmed();
}

std::vector<FlowPtr> flowsOutsideScope(const std::vector<FlowPtr>& flows, models::SolutionFlowScopeKind kind,
                                       const QString& scopeRefId) {
    const auto ref = scopeRefId.trimmed();
    std::vector<FlowPtr> kept;
    for (const auto& flow : flows)
        if (!(flow->scopeKind() == kind && flow->scopeRefId().trimmed() == ref)) kept.push_back(flow);
    return kept;
}

void writeFlowIntoDraft(const CosIndexList& mediaIndex, const QString& mediaOwnerId,
                        const std::optional<editor::ProblemContentAliases>& aliases, const FlowPtr& flow,
                        NodeEditSeed& draft, models::SolutionFlowScopeKind kind, const QString& scopeRefId) {
    // With a blank owner id there is nothing to rewrite the media to, so the flow is used
    // unchanged.
    auto written = mediaOwnerId.trimmed().isEmpty() ? flow : editor::rewriteFlowMedia(flow, mediaIndex, mediaOwnerId);
    std::vector<FlowPtr> next;
    // A problem can be known under several ids. Flows under any of its alias keys are left out and
    // the written one gets the canonical id, so the draft does not end up with one flow per alias.
    if (kind == models::SolutionFlowScopeKind::problem && aliases) {
        next = editor::copyFlowsExceptKeys(draft.solutionFlows, editor::aliasKeysOf(*aliases));
        if (written->scopeRefId() != aliases->canonicalId)
            written = written->copyWith({.scopeRefId = aliases->canonicalId});
    } else {
        next = flowsOutsideScope(draft.solutionFlows, kind, scopeRefId);
    }
    // The written flow goes to the end of the list; it does not keep the place of the one it
    // replaces.
    next.push_back(std::move(written));
    NodeEditSeed::setSolutionFlows(draft, std::move(next));
}

// Only takes the scope's flow out of the draft; nothing is written back here.
// discardToEntrySnapshot uses it when there is no entry draft flow to restore.
void restoreSessionFlowsToEntry(const SolutionFlowPanelConfig& config, const FlowDraftEntrySnapshot& snapshot,
                                NodeEditSeed& draft) {
    auto kept = config.aliases && snapshot.scopeKind == models::SolutionFlowScopeKind::problem
                    ? editor::copyFlowsExceptKeys(draft.solutionFlows, editor::aliasKeysOf(*config.aliases))
                    : flowsOutsideScope(draft.solutionFlows, snapshot.scopeKind, snapshot.scopeRefId);
    NodeEditSeed::setSolutionFlows(draft, std::move(kept));
}

void settleFlowEditorMedia(const SolutionFlowPanelConfig& config) {
    auto& media = *config.mediaState;
    // A copy, since the state is cleared at the end while both loops need the ids.
    const auto handedOn = media.handedOn();
    // Uploads that were already there on entry stay. With handed-on ids {a, b}, a present before
    // and a in the entry index, only upload b is removed and only b leaves the media index.
    for (const auto& id : handedOn)
        if (!config.preexistingUploadKeys.contains(id) && config.removePendingUpload) config.removePendingUpload(id);
    QSet<QString> entryKeys;
    for (const auto& entry : config.entryMediaIndex) entryKeys.insert(entry->stringUuidKey());
    QSet<QString> dropped;
    for (const auto& id : handedOn)
        if (!entryKeys.contains(id)) dropped.insert(id);
    if (!dropped.isEmpty() && config.removeMediaIndexes) config.removeMediaIndexes(dropped);
    // Comes last: from here on the state no longer knows which uploads were handed on.
    media.clearAll();
}

FlowDraftEntrySnapshot captureFlowDraftEntry(const CosIndexList& mediaIndex, const QSet<QString>& preexistingUploadKeys,
                                             models::SolutionFlowScopeKind kind, const QString& scopeRefId,
                                             const FlowPtr& resolved, const NodeEditSeed& draft) {
    FlowDraftEntrySnapshot snapshot{.scopeKind = kind,
                                    .scopeRefId = scopeRefId,
                                    .preexistingUploadKeys = preexistingUploadKeys,
                                    .entryMediaIndex = mediaIndex};
    const auto ref = scopeRefId.trimmed();
    FlowPtr draftFlow;
    for (const auto& flow : draft.solutionFlows)
        if (flow->scopeKind() == kind && flow->scopeRefId().trimmed() == ref) {
            draftFlow = flow;
            break;
        }
    // Remembers whether the draft itself held the flow. entryFlow can also come from the resolved
    // flow, so its presence alone does not tell, and discard needs the difference.
    snapshot.hadDraftFlow = draftFlow != nullptr;
    const auto& source = draftFlow ? draftFlow : resolved;
    // A copy that shares nothing with the draft, so later edits cannot reach it.
    if (source) snapshot.entryFlow = source->deepCopy();
    return snapshot;
}

// The link of one enqueued persist: later links wait for it.
struct SolutionFlowDraftBridge::Link {
    platform::async::Completion done;
};

SolutionFlowDraftBridge::~SolutionFlowDraftBridge() = default;

// A new key starts at 0, so its first bump gives 1; revision() answers 0 for an unknown key to
// match.
int SolutionFlowDraftBridge::bumpRevision(const QString& key) { return ++revisions_[key]; }

int SolutionFlowDraftBridge::revision(const QString& key) const {
    const auto found = revisions_.find(key);
    return found == revisions_.end() ? 0 : found->second;
}

// Leaves the pending entry alone, so a caller can still persist it; cancelPending drops both.
void SolutionFlowDraftBridge::dropTimer(const QString& key) {
    if (const auto found = timers_.find(key); found != timers_.end()) {
        found->second->cancel();
        timers_.erase(found);
    }
    timerOrder_.removeAll(key);
}

void SolutionFlowDraftBridge::scheduleDraftPersist(FlowPtr flow, PanelConfigPtr config) {
    if (disposed_ || !flow || !config) return;
    // The key is worked out again only for a different config object, so the scope fields of a
    // config must not change while it is in use.
    if (config != lastConfig_) {
        lastConfig_ = config;
        lastKey_ = keyOf(*config);
    }
    const QString key = lastKey_;
    // Raised at once, not when the timer fires, so a job already under way with an older flow
    // stops at its next check.
    bumpRevision(key);
    // Replaces an earlier waiting flow: of several changes within the delay only the last is
    // persisted.
    pending_[key] = FlowDraftEntry{config, std::move(flow)};
    auto& timer = timers_[key];
    if (!timer) timer = std::make_unique<platform::async::OneShotTimer>();
    addKeyOnce(timerOrder_, key);
    // The timer belongs to the bridge, so a strong pointer in its callback would form a cycle and
    // keep the bridge alive.
    std::weak_ptr<SolutionFlowDraftBridge> weak = weak_from_this();
    timer->start(kDebounce, [weak, key] {
        const auto self = weak.lock();
        if (self) self->fireTimer(key);
    });
}

// Takes the key by value, because the callback that holds the original goes away with the timer
// released here.
void SolutionFlowDraftBridge::fireTimer(QString key) {
    // The fired timer goes in a microtask, not inside its own call.
    if (const auto found = timers_.find(key); found != timers_.end()) {
        std::shared_ptr<platform::async::OneShotTimer> fired(std::move(found->second));
        timers_.erase(found);
        platform::async::scheduleMicrotask([fired] {});
    }
    timerOrder_.removeAll(key);
    const auto found = pending_.find(key);
    if (found == pending_.end()) return;
    auto entry = std::move(found->second);
    // Taken out before the persist is enqueued, so a flush that comes in between does not write
    // the same entry again.
    pending_.erase(found);
    platform::async::startDetached(enqueuePersist(key, std::move(entry)),
                                   QStringLiteral("SolutionFlowDraftBridge.scheduleDraftPersist"));
}

void SolutionFlowDraftBridge::cancelPending(const QString& key) {
    dropTimer(key);
    pending_.erase(key);
}

// Runs the persists of one key strictly in turn. If A gets revision 3 and B then gets 4, B waits
// for A's link; A finds revision 4 at its next check and stops, and B writes.
QCoro::Task<> SolutionFlowDraftBridge::enqueuePersist(QString key, FlowDraftEntry entry) {
    // Keeps the bridge alive across the awaits even when its last outside owner lets go.
    const auto self = shared_from_this();
    const int rev = bumpRevision(key);
    auto previous = chain_.contains(key) ? chain_[key] : nullptr;
    auto link = std::make_shared<Link>();
    // The new link must be in place before the first await, so that the next persist of this key
    // queues behind this one and not beside it.
    chain_[key] = link;
    addKeyOnce(chainOrder_, key);
    if (previous) co_await previous->done.wait();
    try {
        // A failure is logged and not passed on, so later links still run; callers cannot tell
        // from the await that the write failed.
        co_await persistJob(key, rev, std::move(entry));
    } catch (...) {
        const auto failure = std::current_exception();
        qWarning().noquote() << QStringLiteral("SolutionFlowDraftBridge._enqueuePersist: persist 失败: ") +
                                    platform::describeException(failure) + QStringLiteral("\n") +
                                    platform::stackTraceOf(failure).toString();
    }
    // Only the tail may remove the entry. If a later persist has put its own link here, erasing it
    // would let the next one skip the queue.
    if (const auto found = chain_.find(key); found != chain_.end() && found->second == link) {
        chain_.erase(found);
        chainOrder_.removeAll(key);
    }
    // Reached after success and failure alike; without it everyone waiting on this link would
    // hang.
    link->done.complete();
}

QCoro::Task<> SolutionFlowDraftBridge::persistJob(QString key, int rev, FlowDraftEntry entry) {
    const auto current = [this, &key, rev] { return revision(key) == rev; };
    if (!current()) co_return;
    co_await yieldOnce();
    // The turn just yielded may have brought a newer change, which has its own persist to come.
    if (!current()) co_return;
    const auto& config = *entry.config;
    const auto referenced = config.mediaState->referencedBy(*entry.flow);
    if (!referenced.isEmpty()) {
        // Called before the media index is read below, so an index the callback changes is seen by
        // the write.
        if (config.onMediaReferenced) config.onMediaReferenced(referenced);
        QStringList ids;
        for (const auto& upload : referenced.uploads) ids.push_back(upload.embedUuid);
        // Records what left the editor's hands, which settleFlowEditorMedia later needs to undo it
        // on discard.
        config.mediaState->markHandedOn(ids);
    }
    // The callback may itself have caused a change and raised the revision.
    if (!current()) co_return;
    // Without a getter the index from entry is used, which lacks media added since.
    const auto index = config.currentMediaIndex ? config.currentMediaIndex() : config.entryMediaIndex;
    writeFlowIntoDraft(index, config.mediaOwnerId, config.aliases, entry.flow, *config.nodeDraft, config.scopeKind,
                       config.scopeRefId);
    // The draft is already written at this point; an outdated job only skips the notice and leaves
    // it to the newer one.
    if (!current()) co_return;
    if (config.onDraftWritten) config.onDraftWritten();
}

QCoro::Task<> SolutionFlowDraftBridge::replaceDraft(FlowPtr flow, QString key, PanelConfigPtr config) {
    const auto self = shared_from_this();
    // The committed flow replaces a change still waiting on the timer, which would otherwise be
    // written after it.
    cancelPending(key);
    co_await enqueuePersist(key, FlowDraftEntry{std::move(config), std::move(flow)});
    // Its own persist is finished by now; this waits for one that joined the chain in the
    // meantime.
    co_await waitForPersist(key);
}

QCoro::Task<> SolutionFlowDraftBridge::flushKey(QString key) {
    const auto self = shared_from_this();
    // Stopped first, since the entry is persisted here and the timer has nothing left to do.
    dropTimer(key);
    std::optional<FlowDraftEntry> entry;
    if (const auto found = pending_.find(key); found != pending_.end()) {
        entry = std::move(found->second);
        pending_.erase(found);
    }
    if (entry) co_await enqueuePersist(key, std::move(*entry));
    // Also needed with nothing pending: an earlier persist of this key may still be running.
    co_await waitForPersist(key);
}

QCoro::Task<> SolutionFlowDraftBridge::flushAll() {
    const auto self = shared_from_this();
    // Keys are collected before the first flush because flushKey changes the containers they come
    // from. A key found in several of them is flushed once, at its first position.
    QStringList keys;
    for (const auto& key : timerOrder_) addKeyOnce(keys, key);
    for (const auto& [key, entry] : pending_) addKeyOnce(keys, key);
    for (const auto& key : chainOrder_) addKeyOnce(keys, key);
    for (const auto& key : keys) co_await flushKey(key);
}

QCoro::Task<> SolutionFlowDraftBridge::waitForPersist(QString key) {
    const auto found = chain_.find(key);
    if (found == chain_.end()) co_return;
    // Holds the link itself, because enqueuePersist erases the chain entry before it completes the
    // link.
    const auto link = found->second;
    co_await link->done.wait();
}

QCoro::Task<> SolutionFlowDraftBridge::discardToEntrySnapshot(FlowDraftScope scope) {
    const auto self = shared_from_this();
    const auto key = scopedSolutionFlowKey(scope.nodeId, scope.scopeKind, scope.scopeRefId);
    cancelPending(key);
    // A running write must finish before the restore, or it could land on top of it. The bump that
    // follows outdates jobs enqueued before this point.
    co_await waitForPersist(key);
    bumpRevision(key);
    const auto& config = *scope.config;
    auto& draft = *scope.nodeDraft;
    const auto& snapshot = scope.snapshot;
    if (snapshot.hadDraftFlow) {
        if (snapshot.entryFlow) {
            // Media handed on in this session is settled before the entry flow goes back, and that
            // write uses the index from entry rather than the current one.
            settleFlowEditorMedia(config);
            writeFlowIntoDraft(snapshot.entryMediaIndex, config.mediaOwnerId, config.aliases, snapshot.entryFlow, draft,
                               config.scopeKind, config.scopeRefId);
            if (config.onDraftWritten) config.onDraftWritten();
            co_return;
        }
        qWarning().noquote()
            << QStringLiteral("SolutionFlowDraftBridge.discardToEntrySnapshot: entryFlow 为空，按无 entry 草稿移除 scope");
    }
    // Without a draft flow on entry the scope is simply emptied, even if the snapshot holds a
    // resolved flow, so discarding does not create a draft that was not there.
    restoreSessionFlowsToEntry(config, snapshot, draft);
    settleFlowEditorMedia(config);
}

void SolutionFlowDraftBridge::dispose() {
    disposed_ = true;
    for (auto& [key, timer] : timers_) timer->cancel();
    timers_.clear();
    timerOrder_.clear();
    // Waiting changes are dropped here, not written; whoever needs them must flush before
    // disposal.
    pending_.clear();
    lastConfig_.reset();
    // Outdates every known revision, so a job already under way stops at its next check. The chain
    // is left alone, so its links still complete and release their waiters.
    for (auto& [key, revision] : revisions_) ++revision;
}

std::shared_ptr<SolutionFlowDraftBridge> makeSolutionFlowDraftBridge(platform::state::Ref& ref) {
    auto bridge = std::make_shared<SolutionFlowDraftBridge>();
    // A weak pointer, so the dispose hook does not keep the bridge alive.
    ref.onDispose([weak = std::weak_ptr(bridge)] {
        if (const auto bridge = weak.lock()) bridge->dispose();
    });
    return bridge;
}

SolutionFlowDraftCallbacks buildSolutionFlowDraftCallbacks(const FlowDraftScope& scope,
                                                           std::shared_ptr<SolutionFlowDraftBridge> bridge) {
    // Commit uses this key from the scope, while onFlowChanged derives its key from the config.
    // Both must name the same scope, or a commit would not cancel the waiting change.
    const auto key = scopedSolutionFlowKey(scope.nodeId, scope.scopeKind, scope.scopeRefId);
    const auto config = scope.config;
    // The callbacks for change, commit and discard own the bridge, so it lives at least as long as
    // they do. Exit only clears the inserted media and does not flush a waiting change.
    return {
        .onFlowChanged = [bridge, config](FlowPtr flow) { bridge->scheduleDraftPersist(std::move(flow), config); },
        .onCommit = [bridge, key, config](FlowPtr flow) -> QCoro::Task<> {
            co_await bridge->replaceDraft(std::move(flow), key, config);
        },
        .onDiscard = [bridge, scope]() -> QCoro::Task<> { co_await bridge->discardToEntrySnapshot(scope); },
        .onExit = [config] { config->mediaState->clearInserted(); },
    };
}

}  // namespace node_editor::actions
