#pragma once

#include "spectrum_editor/session/services/session_interfaces.h"

namespace editor {

// The session's pending media, served by the pending-media state and the
// deferred uploader of the editor's container.
class PendingMediaAdapter final : public PendingMediaService {
public:
    // The spectrum's cache, once; a restored mapping reaches the editor's
    // mapping and the uploads only while the editor is still open. The
    // upload run is the caller's to start, without waiting for it.
    QCoro::Task<> restore(platform::state::Ref ref, std::int64_t spectrumId) override;
    QCoro::Task<> uploadReady(platform::state::Ref ref) override;
    void setProblemIdMapping(const platform::state::Ref& ref, const app::state::ProblemIdMapping& mapping) override;
    // applySyncResult with the mapping just set; the number ready now.
    int markReadyAfterSync(const platform::state::Ref& ref,
                           const std::vector<std::pair<QString, QString>>& embedToProblemId,
                           const std::vector<QString>& releasedNodeIds,
                           const QSet<QString>& sentEmbedIds) override;
};

// Registers the adapter as the session's pending media.
void installPendingMediaAdapter();

}  // namespace editor
