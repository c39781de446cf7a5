#pragma once

#include "app/state/problem_id_mapping.h"
#include "platform/state/ref.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace editor {

// The pending media of the spectrum in edit, which the pending-media code
// implements through a small adapter in the session. Without one the
// spectrum has no pending media. `ref` is the caller's, in the container of
// the spectrum's editor.
class PendingMediaService {
public:
    virtual ~PendingMediaService() = default;
    // The restore of the spectrum's pending uploads, once per spectrum.
    virtual QCoro::Task<> restore(platform::state::Ref ref, std::int64_t spectrumId) = 0;
    // Uploads every ready item; a balance error is the media variant of the
    // insufficient-balance error.
    virtual QCoro::Task<> uploadReady(platform::state::Ref ref) = 0;
    // The ids the last synchronisation gave, for the uploads waiting on them.
    virtual void setProblemIdMapping(const platform::state::Ref& ref, const app::state::ProblemIdMapping& mapping) = 0;
    // Releases the uploads of the given nodes and contents after a
    // synchronisation (`markPendingUploadsReady`), only those the server
    // lists or the sent content (`sentEmbedIds`, its media keys) refers to;
    // the number ready now.
    virtual int markReadyAfterSync(const platform::state::Ref& ref,
                                   const std::vector<std::pair<QString, QString>>& embedToProblemId,
                                   const std::vector<QString>& releasedNodeIds,
                                   const QSet<QString>& sentEmbedIds) = 0;
};

void registerPendingMediaService(std::shared_ptr<PendingMediaService> service);
[[nodiscard]] PendingMediaService* pendingMediaService();

// The recharge offer of the balance code: true (paid, balance credited),
// false (payment still being confirmed) or none (closed, or not an author).
class RechargeOffer {
public:
    virtual ~RechargeOffer() = default;
    virtual QCoro::Task<std::optional<bool>> showRechargeDialogIfAuthor(std::shared_ptr<app::dialogs::PageContext> page,
                                                                       std::optional<std::int64_t> balance,
                                                                       QString reason, std::int64_t requiredPoints) = 0;
};

void registerRechargeOffer(std::shared_ptr<RechargeOffer> offer);
// None registered: every offer answers none.
[[nodiscard]] RechargeOffer* rechargeOffer();

}  // namespace editor
