/*
 * Bridges the session's PendingMediaService interface to the pending-media notifier and the
 * deferred uploader, both looked up through the caller's ref on each call. The adapter holds no
 * state of its own, so one registered instance serves any editor container. The id mapping must be
 * set before markReadyAfterSync, which reads it back from the notifier.
 */
#include "spectrum_editor/session/services/pending_media_adapter.h"

#include "content/format/media_references.h"
#include "content/media/deferred_media_uploader.h"
#include "content/media/pending_media_notifier.h"

#include <QSet>

#include <map>

namespace editor {

QCoro::Task<> PendingMediaAdapter::restore(platform::state::Ref ref, std::int64_t spectrumId) {
    const auto notifier = ref.read(content::media::pendingMediaProvider.notifier());
    co_await notifier->restorePendingMediaOnce(spectrumId, [ref](const app::state::ProblemIdMapping& mapping) {
        if (ref.isMounted()) content::media::applyRestoredProblemIdMapping(ref, mapping);
    });
}

QCoro::Task<> PendingMediaAdapter::uploadReady(platform::state::Ref ref) {
    const auto uploader = ref.read(content::media::deferredMediaUploaderProvider);
    co_await uploader->uploadReady();
}

void PendingMediaAdapter::setProblemIdMapping(const platform::state::Ref& ref,
                                              const app::state::ProblemIdMapping& mapping) {
    ref.read(content::media::pendingMediaProvider.notifier())->setProblemIdMapping(mapping);
}

int PendingMediaAdapter::markReadyAfterSync(const platform::state::Ref& ref,
                                            const std::vector<std::pair<QString, QString>>& embedToProblemId,
                                            const std::vector<QString>& releasedNodeIds,
                                            const QSet<QString>& sentEmbedIds) {
    const auto notifier = ref.read(content::media::pendingMediaProvider.notifier());
    std::map<QString, std::optional<protocol::Uuid>> serverPending;
    for (const auto& [embedUuid, problemId] : embedToProblemId) {
        // Stays empty for text that is no UUID, fails to parse or is the nil UUID. The embed is
        // still recorded below, so it remains listed, just without a problem id.
        std::optional<protocol::Uuid> id;
        if (content::format::isUuidText(problemId)) {
            try {
                const auto parsed = protocol::Uuid::parse(problemId);
                if (!parsed.isNil()) id = parsed;
            } catch (...) {
            }
        }
        // emplace keeps the first entry, so a repeated embed id does not replace the problem id
        // already stored.
        serverPending.emplace(embedUuid, id);
    }
    QSet<QString> synced;
    // Ids are folded to lower case, so "AB" and "ab" become one entry.
    for (const auto& nodeId : releasedNodeIds) synced.insert(nodeId.toLower());
    (void)notifier->applySyncResult(notifier->problemIdMapping(), serverPending, synced, sentEmbedIds);
    // Counts everything ready, not only what this call released: with two ready before and one
    // released now, the answer is 3.
    return int(notifier->readyUploads().size());
}

void installPendingMediaAdapter() { registerPendingMediaService(std::make_shared<PendingMediaAdapter>()); }

}  // namespace editor
