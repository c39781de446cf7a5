/*
 * Holds the list of pending uploads, moves them from waiting to ready and keeps the disk cache in
 * step. An edit copies the list, changes the copy and passes it to publish, which sets the state
 * and queues a write. The writes run through one chain under key 0, and a job saves the state it
 * finds when it starts. restore fills the state from disk without queuing a write. Running
 * transfers are tracked apart from the state, by embed id, so that removing or discarding an
 * upload can cancel them.
 */
#include "content/media/pending_media_notifier.h"

#include "app/state/provider_catalogue.h"
#include "content/media/pending_media_cache_store.h"
#include "platform/async/completion.h"
#include "platform/async/unawaited.h"

#include <algorithm>

namespace content::media {

namespace {

using Status = PendingMediaStatus;

// The states that a sync result may lift to readyToUpload; an upload that is running, ready or
// failed is not lifted by it.
bool isWaiting(Status status) { return status == Status::awaitingSync || status == Status::waitingForProblemId; }

}  // namespace

const platform::state::NotifierProvider<PendingMediaNotifier> pendingMediaProvider{
    QStringLiteral("pendingMediaProvider"), app::state::catalogueOptions("pendingMediaProvider")};

// The pointer leads into this state's own vector and is good just as long as that state lives
// unchanged.
const PendingMediaUpload* PendingMediaState::find(const QString& embedUuid) const {
    const auto found = std::find_if(uploads.begin(), uploads.end(),
                                    [&](const PendingMediaUpload& upload) { return upload.embedUuid == embedUuid; });
    return found == uploads.end() ? nullptr : &*found;
}

// Tries the id as given, then trimmed, then against trimmed keys; the first match in mapping order
// wins. With keys "t1 " and "t1", the id " t1" resolves at the second step to the value of "t1";
// with "t1 " alone it takes the third. A blank id stops after the exact try, so it cannot match
// some other blank key.
std::optional<protocol::Uuid> resolveTemporaryProblemId(const app::state::ProblemIdMapping& mapping,
                                                        const std::optional<QString>& tempId) {
    if (!tempId || mapping.empty()) return std::nullopt;
    const auto under = [&](const QString& key) -> std::optional<protocol::Uuid> {
        for (const auto& [entry, saved] : mapping)
            if (entry == key) return saved;
        return std::nullopt;
    };
    if (auto exact = under(*tempId)) return exact;
    const QString trimmed = tempId->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (auto atTrimmed = under(trimmed)) return atTrimmed;
    for (const auto& [entry, saved] : mapping)
        if (entry.trimmed() == trimmed) return saved;
    return std::nullopt;
}

// Shared between the running restore and its waiters, so it outlives the reset of
// restoreInFlight_.
struct PendingMediaNotifier::Restore {
    std::int64_t spectrumId = 0;
    platform::async::Completion done;
};

std::optional<PendingMediaUpload> PendingMediaNotifier::upload(const QString& embedUuid) const {
    // A local copy, so that the pointer from find stays valid until the upload is copied out.
    const auto current = state();
    if (const auto* found = current.find(embedUuid)) return *found;
    return std::nullopt;
}

void PendingMediaNotifier::publish(std::vector<PendingMediaUpload> uploads) {
    setState(PendingMediaState{std::move(uploads)});
    schedulePersist();
}

void PendingMediaNotifier::addUpload(PendingMediaUpload upload) {
    auto uploads = state().uploads;
    // Read before upload is moved from. persistOnce uses it to find a file to clear once no
    // uploads are left.
    lastSpectrumId_ = upload.spectrumId;
    const auto found = std::find_if(uploads.begin(), uploads.end(),
                                    [&](const PendingMediaUpload& held) { return held.embedUuid == upload.embedUuid; });
    // A second upload with the same embed id replaces the first in its place, so the list holds
    // one entry per id and keeps its order.
    if (found != uploads.end())
        *found = std::move(upload);
    else
        uploads.push_back(std::move(upload));
    publish(std::move(uploads));
}

void PendingMediaNotifier::replace(const QString& embedUuid,
                                   const std::function<PendingMediaUpload(const PendingMediaUpload&)>& change) {
    auto uploads = state().uploads;
    const auto found = std::find_if(uploads.begin(), uploads.end(),
                                    [&](const PendingMediaUpload& held) { return held.embedUuid == embedUuid; });
    // An unknown id changes nothing and queues no write, so a late markFailed cannot bring back a
    // removed upload.
    if (found == uploads.end()) return;
    *found = change(*found);
    publish(std::move(uploads));
}

void PendingMediaNotifier::remove(const QString& embedUuid) {
    auto uploads = state().uploads;
    const auto found = std::find_if(uploads.begin(), uploads.end(),
                                    [&](const PendingMediaUpload& held) { return held.embedUuid == embedUuid; });
    if (found == uploads.end()) return;
    // Without this the transfer would run on for an upload the list no longer holds.
    cancelTransfer(embedUuid);
    uploads.erase(found);
    publish(std::move(uploads));
}

void PendingMediaNotifier::markReadyToUpload(const QString& embedUuid) {
    replace(embedUuid, [](const PendingMediaUpload& held) { return held.withStatus(Status::readyToUpload); });
}

void PendingMediaNotifier::markUploading(const QString& embedUuid) {
    replace(embedUuid, [](const PendingMediaUpload& held) { return held.withStatus(Status::uploading); });
}

void PendingMediaNotifier::markFailed(const QString& embedUuid, const QString& error) {
    replace(embedUuid, [&](const PendingMediaUpload& held) { return held.withStatusAndError(Status::failed, error); });
}

std::vector<PendingMediaUpload> PendingMediaNotifier::readyUploads() const {
    std::vector<PendingMediaUpload> ready;
    // The status alone is not enough: markReadyToUpload brings no problem id, and a problem upload
    // without one is left out here.
    for (const auto& upload : state().uploads)
        if (upload.status == Status::readyToUpload && (upload.isSectionUpload() || upload.problemContentId))
            ready.push_back(upload);
    return ready;
}

// The mapping is not part of the state, so the write is queued here directly. persistOnce puts it
// into the file of each spectrum that has uploads.
void PendingMediaNotifier::setProblemIdMapping(app::state::ProblemIdMapping mapping) {
    mapping_ = std::move(mapping);
    schedulePersist();
}

// A section upload becomes ready once its node was synced, a problem upload once its saved id is
// known. Returns how many uploads changed, and publishes once for all of them.
int PendingMediaNotifier::applySyncResult(const app::state::ProblemIdMapping& mapping,
                                          const std::map<QString, std::optional<protocol::Uuid>>& serverPending,
                                          const QSet<QString>& syncedNodeIds,
                                          const std::optional<QSet<QString>>& sentEmbedIds) {
    auto uploads = state().uploads;
    if (uploads.empty()) return 0;
    int changed = 0;
    for (auto& upload : uploads) {
        std::optional<PendingMediaUpload> next;
        const auto listed = serverPending.find(upload.embedUuid);
        // Without sentEmbedIds each upload counts as kept. With sent ids {a} and b listed by the
        // server, a and b are kept, while c stays waiting even if its problem id can be resolved.
        const bool kept = !sentEmbedIds || listed != serverPending.end() || sentEmbedIds->contains(upload.embedUuid);
        if (upload.isSectionUpload()) {
            if (kept && syncedNodeIds.contains(upload.nodeId.toString()) && isWaiting(upload.status))
                next = upload.withStatus(Status::readyToUpload);
        } else {
            std::optional<protocol::Uuid> resolved;
            // The server's id comes first, then the one already held, then the mapping.
            if (listed != serverPending.end() && listed->second) resolved = listed->second;
            if (!resolved) resolved = upload.problemContentId;
            if (!resolved) resolved = resolveTemporaryProblemId(mapping, upload.problemContentTempId);
            // The server expects this upload but no source knows its problem, so it waits,
            // whatever its status was before.
            if (listed != serverPending.end() && !resolved)
                next = upload.withStatusAndError(Status::waitingForProblemId);
            else if (kept && resolved && isWaiting(upload.status))
                next = upload.withStatus(Status::readyToUpload, resolved);
        }
        // An upload already in the target state gives an equal result and is not counted, so
        // repeating the same sync result publishes and writes nothing.
        if (next && !(*next == upload)) {
            upload = std::move(*next);
            ++changed;
        }
    }
    if (changed > 0) publish(std::move(uploads));
    return changed;
}

// Unlike applySyncResult, this also takes failed uploads and asks for no proof of a sync. Uploads
// that are ready or running are left alone.
void PendingMediaNotifier::requeueForErrata(const app::state::ProblemIdMapping& mapping) {
    auto uploads = state().uploads;
    if (uploads.empty()) return;
    bool changed = false;
    for (auto& upload : uploads) {
        if (!isWaiting(upload.status) && upload.status != Status::failed) continue;
        if (upload.isSectionUpload()) {
            upload = upload.withStatus(Status::readyToUpload);
            changed = true;
            continue;
        }
        auto problemId = upload.problemContentId;
        if (!problemId) problemId = resolveTemporaryProblemId(mapping, upload.problemContentTempId);
        // Still no saved id: the upload keeps its present status.
        if (!problemId) continue;
        upload = upload.withStatus(Status::readyToUpload, problemId);
        changed = true;
    }
    if (changed) publish(std::move(uploads));
}

QCoro::Task<> PendingMediaNotifier::discardPendingUploads(std::int64_t spectrumId) {
    // Keeps the notifier alive across the wait below.
    auto self = selfGuard();
    std::vector<PendingMediaUpload> kept;
    for (const auto& upload : state().uploads) {
        // Waiting and failed uploads of the spectrum stay, as do the uploads of other spectra.
        const bool named = upload.spectrumId == spectrumId &&
                           (upload.status == Status::uploading || upload.status == Status::readyToUpload);
        if (named)
            cancelTransfer(upload.embedUuid);
        else
            kept.push_back(upload);
    }
    // With an empty list persistOnce finds no spectrum in it; this names the one whose file is to
    // be cleared, even if writtenSpectra_ does not hold it.
    lastSpectrumId_ = spectrumId;
    publish(std::move(kept));
    co_await persisted();
}

QCoro::Task<> PendingMediaNotifier::restorePendingMediaOnce(
    std::int64_t spectrumId, std::function<void(const app::state::ProblemIdMapping&)> onMapping) {
    auto self = selfGuard();
    // A restore of another spectrum in flight is waited for; then this one
    // runs unless that one was it.
    while (!restoredSpectra_.contains(spectrumId)) {
        // Nothing suspends between this test and the assignment below, so two callers on the same
        // thread cannot both start a restore. After a wait the loop tests again, because the
        // finished restore may have failed or been for another spectrum, or another waiter may
        // have started one.
        if (auto running = restoreInFlight_) {
            co_await running->done.wait();
            continue;
        }
        auto mine = std::make_shared<Restore>();
        mine->spectrumId = spectrumId;
        restoreInFlight_ = mine;
        std::exception_ptr failure;
        try {
            co_await restore(spectrumId, std::move(onMapping));
            // Reached just on success, so a failed restore can be tried again by the next caller
            // or waiter.
            restoredSpectra_.insert(spectrumId);
        } catch (...) {
            failure = std::current_exception();
        }
        // The slot is emptied before the waiters are woken; otherwise they would find the finished
        // restore there. The stored failure is thrown after both steps, so an error cannot leave
        // waiters hanging.
        if (restoreInFlight_ == mine) restoreInFlight_.reset();
        mine->done.complete();
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
}

QCoro::Task<> PendingMediaNotifier::restore(std::int64_t spectrumId,
                                            std::function<void(const app::state::ProblemIdMapping&)> onMapping) {
    const auto store = ref().read(pendingMediaCacheStoreProvider);
    const auto cached = co_await store->load(spectrumId);
    // Having no cache is a normal end, so the spectrum counts as restored.
    if (!cached) co_return;
    // Handed on before the uploads enter the state, and also when there are none.
    if (!cached->mapping.empty() && onMapping) onMapping(cached->mapping);
    if (cached->uploads.empty()) co_return;
    // Read after the load, so uploads added meanwhile are kept. Where both have the same embed id,
    // the cached one replaces the held one.
    auto uploads = state().uploads;
    for (const auto& restored : cached->uploads) {
        const auto found = std::find_if(uploads.begin(), uploads.end(), [&](const PendingMediaUpload& held) {
            return held.embedUuid == restored.embedUuid;
        });
        if (found != uploads.end())
            *found = restored;
        else
            uploads.push_back(restored);
    }
    // Not publish: what was just read from disk needs no writing back.
    setState(PendingMediaState{std::move(uploads)});
    lastSpectrumId_ = spectrumId;
    // Marks the file as existing, so persistOnce clears it once the spectrum has no uploads.
    writtenSpectra_.insert(spectrumId);
}

void PendingMediaNotifier::schedulePersist() {
    // Weak, so that a queued job does not keep the notifier alive; if it is gone by then, the job
    // does nothing.
    std::weak_ptr<PendingMediaNotifier> weak =
        std::static_pointer_cast<PendingMediaNotifier>(selfGuard());
    platform::async::startDetached(persistChain_->enqueue(0, [weak]() -> QCoro::Task<> {
                                       if (auto self = weak.lock()) co_await self->persistOnce();
                                   }),
                                   QStringLiteral("PendingMediaNotifier._schedulePersist"));
}

QCoro::Task<> PendingMediaNotifier::persistOnce() {
    auto self = selfGuard();
    // The state of this job's start, not of its scheduling.
    const auto uploads = state().uploads;
    std::shared_ptr<PendingMediaCacheStore> store;
    try {
        store = ref().read(pendingMediaCacheStoreProvider);
    } catch (...) {
        co_return;
    }
    // Each spectrum once, in order of first appearance: uploads of spectra 7, 9, 7 give {7, 9} and
    // so two saves.
    std::vector<std::int64_t> spectra;
    for (const auto& upload : uploads)
        if (std::find(spectra.begin(), spectra.end(), upload.spectrumId) == spectra.end())
            spectra.push_back(upload.spectrumId);
    for (const auto spectrumId : spectra) {
        std::vector<PendingMediaUpload> ofSpectrum;
        for (const auto& upload : uploads)
            if (upload.spectrumId == spectrumId) ofSpectrum.push_back(upload);
        lastSpectrumId_ = spectrumId;
        try {
            co_await store->save(spectrumId, mapping_, std::move(ofSpectrum));
            writtenSpectra_.insert(spectrumId);
        } catch (...) {
            // The next change writes again.
        }
    }
    // A copy, because the loop erases from writtenSpectra_. If that set is {7, 9} and just 7 still
    // has uploads, the file of 9 is cleared.
    auto emptied = writtenSpectra_;
    if (lastSpectrumId_) emptied.insert(*lastSpectrumId_);
    for (const auto spectrumId : emptied) {
        // A spectrum with uploads is skipped even if its save failed, so its earlier file is not
        // cleared.
        if (std::find(spectra.begin(), spectra.end(), spectrumId) != spectra.end()) continue;
        co_await store->clear(spectrumId);
        writtenSpectra_.erase(spectrumId);
    }
}

QCoro::Task<> PendingMediaNotifier::persisted() {
    // Holds the chain itself, so the wait does not depend on the notifier staying alive.
    auto chain = persistChain_;
    co_await chain->waitFor(0);
}

// The rising number tells transfers of one embed id apart: if transfer 2 replaced transfer 1,
// endTransfer for 1 finds the number 2 and leaves the entry.
PendingMediaNotifier::Transfer PendingMediaNotifier::beginTransfer(const QString& embedUuid) {
    const auto id = ++lastTransferId_;
    auto& running = transfers_[embedUuid];
    running = {id, platform::async::CancelSource()};
    return {running.second.token(), id};
}

void PendingMediaNotifier::endTransfer(const QString& embedUuid, const Transfer& transfer) {
    // Only its own entry: a later transfer of the same id may have replaced it.
    const auto found = transfers_.find(embedUuid);
    if (found != transfers_.end() && found->second.first == transfer.id) transfers_.erase(found);
}

void PendingMediaNotifier::cancelTransfer(const QString& embedUuid) {
    const auto found = transfers_.find(embedUuid);
    if (found == transfers_.end()) return;
    // Taken out and erased before cancelling, since a cancel callback may call endTransfer or
    // beginTransfer and change the map.
    auto source = found->second.second;
    transfers_.erase(found);
    source.cancel();
}

void PendingMediaNotifier::cancelAllTransfers() {
    // The map is emptied first, so callbacks that change transfers_ cannot disturb this loop.
    auto running = std::exchange(transfers_, {});
    for (auto& [embedUuid, entry] : running)
        if (!entry.second.isCancelled()) entry.second.cancel();
}

void applyRestoredProblemIdMapping(const platform::state::Ref& ref, const app::state::ProblemIdMapping& mapping) {
    // An empty mapping leaves known ids in place. Otherwise both holders get it: the provider, and
    // the notifier, which also queues a write.
    if (mapping.empty()) return;
    ref.read(app::state::problemIdMappingProvider.notifier())->set(mapping);
    ref.read(pendingMediaProvider.notifier())->setProblemIdMapping(mapping);
}

}  // namespace content::media
