#pragma once

#include "content/media/object_store_client.h"
#include "content/media/pending_media_upload.h"
#include "platform/async/serial_queue.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace content::media {

// Sends the ready pending uploads to the object store through the `cos`
// calls' signed addresses and has the server confirm (and charge) each.
// Runs are single-flight: a run asked for while one works waits for it,
// then makes its own pass, so two callers (the opening of a spectrum and a
// synchronisation) never send or charge one upload twice.
class DeferredMediaUploader {
public:
    DeferredMediaUploader(platform::state::Ref ref,
                          std::chrono::milliseconds stallLimit = ObjectStoreClient::kStallLimit);

    // Every ready upload, one after the other, in the state's order. Fails
    // only with MediaUploadBalanceError, which ends the pass.
    QCoro::Task<> uploadReady();
    // One upload, while it is still ready in the state.
    QCoro::Task<> uploadOne(PendingMediaUpload upload);
    // Removes the object of a refused confirmation; never fails.
    QCoro::Task<> handleConfirmError(PendingMediaUpload upload, std::optional<protocol::Uuid> problemId);
    QCoro::Task<QByteArray> readUploadBytes(PendingMediaUpload upload);
    // Cancels every running transfer; the uploads stay `uploading` until the
    // next start of the program.
    void cancelAll();

private:
    QCoro::Task<> pass();
    QCoro::Task<> send(PendingMediaUpload upload);

    platform::state::Ref ref_;
    ObjectStoreClient objectStore_;
    std::shared_ptr<platform::async::SerialQueue<int>> runs_ = std::make_shared<platform::async::SerialQueue<int>>();
};

[[nodiscard]] std::shared_ptr<DeferredMediaUploader> makeDeferredMediaUploader(platform::state::Ref& ref);
// One uploader per container, kept for the run.
extern const platform::state::Provider<std::shared_ptr<DeferredMediaUploader>> deferredMediaUploaderProvider;

}  // namespace content::media
