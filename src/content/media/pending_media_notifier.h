#pragma once

#include "app/state/problem_id_mapping.h"
#include "content/media/pending_media_upload.h"
#include "platform/async/cancellation.h"
#include "platform/async/serial_queue.h"
#include "platform/state/notifier.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace content::media {

// Every pending upload of the run, in insertion order (a replaced upload
// keeps its place); it may hold uploads of several spectra.
struct PendingMediaState {
    std::vector<PendingMediaUpload> uploads;

    [[nodiscard]] const PendingMediaUpload* find(const QString& embedUuid) const;
    [[nodiscard]] bool isEmpty() const { return uploads.empty(); }
    friend bool operator==(const PendingMediaState&, const PendingMediaState&) = default;
};

// The saved id `mapping` gives a temporary problem id: under the exact key,
// then under the trimmed id, then the first key equal to it once trimmed.
// None for no id, an empty mapping, or an id made of blanks without an exact
// entry.
[[nodiscard]] std::optional<protocol::Uuid> resolveTemporaryProblemId(const app::state::ProblemIdMapping& mapping,
                                                                      const std::optional<QString>& tempId);

// The pending media state with its cache. Every operation that changes the
// uploads or the mapping (except the restore) appends one cache write to a
// chain; each write saves the state of its own start, one file per
// spectrum, and clears the file of a spectrum left without uploads. An
// operation on an id not in the state changes and writes nothing.
class PendingMediaNotifier : public platform::state::Notifier<PendingMediaState> {
public:
    PendingMediaState build() override { return {}; }

    [[nodiscard]] PendingMediaState current() const { return state(); }
    [[nodiscard]] std::optional<PendingMediaUpload> upload(const QString& embedUuid) const;

    // Adds the upload, or replaces the one of the same id.
    void addUpload(PendingMediaUpload upload);
    // Drops the upload and cancels its running transfer, so that deleted
    // media are neither confirmed nor charged.
    void remove(const QString& embedUuid);
    void markReadyToUpload(const QString& embedUuid);
    void markUploading(const QString& embedUuid);
    void markFailed(const QString& embedUuid, const QString& error);
    // `readyToUpload` uploads that are section media or know their problem.
    [[nodiscard]] std::vector<PendingMediaUpload> readyUploads() const;

    [[nodiscard]] const app::state::ProblemIdMapping& problemIdMapping() const { return mapping_; }
    void setProblemIdMapping(app::state::ProblemIdMapping mapping);

    // After a successful synchronisation: `serverPending` maps the embed ids
    // the server still lists to their problem id (none when it gave none);
    // section media of `syncedNodeIds` become ready. With `sentEmbedIds`
    // (the media keys of everything the synchronisation sent), an upload
    // becomes ready only when the server lists it or the sent content refers
    // to it: bytes whose placeholder no content keeps (an editor's draft
    // left unsaved, a restored upload whose draft was gone) are not sent and
    // charged; they wait unchanged. The number of changed uploads.
    int applySyncResult(const app::state::ProblemIdMapping& mapping,
                        const std::map<QString, std::optional<protocol::Uuid>>& serverPending,
                        const QSet<QString>& syncedNodeIds,
                        const std::optional<QSet<QString>>& sentEmbedIds = std::nullopt);
    // Before an errata: waiting and failed uploads that can be placed become
    // ready again.
    void requeueForErrata(const app::state::ProblemIdMapping& mapping);
    // "离开并取消上传": cancels and removes the spectrum's uploads that are
    // `uploading` or `readyToUpload`, then waits for the cache writes.
    // Uploads still waiting for a synchronisation stay: their placeholders
    // may already sit in saved content.
    QCoro::Task<> discardPendingUploads(std::int64_t spectrumId);

    // Restores the spectrum's cache into the state once per spectrum for the
    // notifier's lifetime; `onMapping` gets a restored mapping that is not
    // empty. Schedules no write.
    QCoro::Task<> restorePendingMediaOnce(std::int64_t spectrumId,
                                          std::function<void(const app::state::ProblemIdMapping&)> onMapping);
    // Ends when every cache write scheduled so far has ended.
    QCoro::Task<> persisted();

    // The cancel token of an upload's transfer, armed while it runs.
    struct Transfer {
        platform::async::CancelToken token;
        std::uint64_t id = 0;
    };
    [[nodiscard]] Transfer beginTransfer(const QString& embedUuid);
    void endTransfer(const QString& embedUuid, const Transfer& transfer);
    [[nodiscard]] bool hasTransfer(const QString& embedUuid) const { return transfers_.contains(embedUuid); }
    // Cancels every running transfer.
    void cancelAllTransfers();

private:
    void publish(std::vector<PendingMediaUpload> uploads);
    void replace(const QString& embedUuid, const std::function<PendingMediaUpload(const PendingMediaUpload&)>& change);
    void cancelTransfer(const QString& embedUuid);
    void schedulePersist();
    QCoro::Task<> persistOnce();
    QCoro::Task<> restore(std::int64_t spectrumId, std::function<void(const app::state::ProblemIdMapping&)> onMapping);

    struct Restore;

    app::state::ProblemIdMapping mapping_;
    std::optional<std::int64_t> lastSpectrumId_;
    // The spectra whose file the chain wrote and has not cleared since.
    std::set<std::int64_t> writtenSpectra_;
    std::shared_ptr<platform::async::SerialQueue<int>> persistChain_ =
        std::make_shared<platform::async::SerialQueue<int>>();
    std::set<std::int64_t> restoredSpectra_;
    std::shared_ptr<Restore> restoreInFlight_;
    std::map<QString, std::pair<std::uint64_t, platform::async::CancelSource>> transfers_;
    std::uint64_t lastTransferId_ = 0;
};

// Kept for the run: the uploads outlive every screen.
extern const platform::state::NotifierProvider<PendingMediaNotifier> pendingMediaProvider;

// The restore's mapping handler of the spectrum in edit: publishes a
// mapping that is not empty in problemIdMappingProvider and hands it to the
// pending media.
void applyRestoredProblemIdMapping(const platform::state::Ref& ref, const app::state::ProblemIdMapping& mapping);

}  // namespace content::media
