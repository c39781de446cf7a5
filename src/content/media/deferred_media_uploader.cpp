/*
 * Moves pending media from the local cache to the object store and has the server confirm each
 * item. A run waits in a serial queue, takes a snapshot of the ready uploads and sends them one at
 * a time, checking each against the live state first. The shared pending-media notifier records
 * every step, so its status decides what a later pass picks up. A failure normally marks just its
 * own upload and the pass goes on; a lack of balance leaves the upload ready and stops the pass.
 */
#include "content/media/deferred_media_uploader.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_cache_store.h"
#include "content/media/pending_media_notifier.h"
#include "platform/async/microtask.h"
#include "platform/rpc/http_transfer_exception.h"
#include "protocol/models/editing_sync.h"

#include <coroutine>

namespace content::media {

namespace {

using protocol::models::CosType;
using protocol::models::SyncErrorCode;

}  // namespace

const platform::state::Provider<std::shared_ptr<DeferredMediaUploader>> deferredMediaUploaderProvider{
    QStringLiteral("deferredMediaUploaderProvider"), makeDeferredMediaUploader,
    app::state::catalogueOptions("deferredMediaUploaderProvider")};

std::shared_ptr<DeferredMediaUploader> makeDeferredMediaUploader(platform::state::Ref& ref) {
    return std::make_shared<DeferredMediaUploader>(ref);
}

DeferredMediaUploader::DeferredMediaUploader(platform::state::Ref ref, std::chrono::milliseconds stallLimit)
    : ref_(std::move(ref)), objectStore_(stallLimit) {}

QCoro::Task<> DeferredMediaUploader::uploadReady() {
    // The local copy keeps the queue alive while this coroutine is suspended, even if the member
    // is gone by then. The queued pass still uses the uploader itself, which must outlive it.
    auto runs = runs_;
    co_await runs->enqueue(0, [this] { return pass(); });
}

namespace {

// Resumes once the event being handled is over: a run started from inside a
// provider's build (the opening of a spectrum) changes the pending media
// only after that build has ended.
struct AfterThisEvent {
    // Answering false forces a suspension each time, so the rest of the coroutine runs from a
    // microtask and not inside the caller.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        platform::async::scheduleMicrotask([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<> DeferredMediaUploader::pass() {
    // Must come before the notifier is read, because the sends below change provider state.
    co_await AfterThisEvent{};
    const auto ready = ref_.read(pendingMediaProvider.notifier())->readyUploads();
    // An exception leaves the loop, so the uploads after it are not tried in this pass and keep
    // their state.
    for (const auto& upload : ready) co_await uploadOne(upload);
}

QCoro::Task<> DeferredMediaUploader::uploadOne(PendingMediaUpload upload) {
    const auto notifier = ref_.read(pendingMediaProvider.notifier());
    // The record of now: an earlier pass, a removal or a cancel may have
    // moved it on since the snapshot was taken.
    const auto live = notifier->upload(upload.embedUuid);
    // This check stops a second send of an item that an earlier queued pass has already handled.
    if (!live || live->status != PendingMediaStatus::readyToUpload) co_return;
    // An upload outside a section is addressed by its problem's content id. Until it has one it is
    // skipped without an error and stays ready for a later pass.
    if (!live->isSectionUpload() && !live->problemContentId) co_return;
    co_await send(*live);
}

// Runs one transfer in a fixed order: signed address, bytes, put, confirmation. Each way out calls
// endTransfer for the transfer begun here, and the record is removed only after the server has
// confirmed.
QCoro::Task<> DeferredMediaUploader::send(PendingMediaUpload upload) {
    const auto notifier = ref_.read(pendingMediaProvider.notifier());
    const QString key = upload.embedUuid;
    notifier->markUploading(key);
    const auto transfer = notifier->beginTransfer(key);
    // The exception is kept and not handled at once, so that the transfer is ended in one place
    // before the error is sorted by type.
    std::exception_ptr failure;
    try {
        auto& cos = ref_.read(app::state::clientProvider)->cos();
        const bool section = upload.isSectionUpload();
        // The default id is passed on only in the branches for non-section uploads, and uploadOne
        // has made sure that those have a real one.
        const auto problemId = upload.problemContentId.value_or(protocol::Uuid());
        const auto putAddress =
            section ? co_await cos.putSectionContentSignedUrl(upload.spectrumId, upload.nodeId, key, upload.contentType)
                    : co_await cos.putSpectrumContentSignedUrl(upload.spectrumId, problemId, key, upload.contentType);
        // A missing address becomes an empty URL and fails the check below before the file is
        // read.
        const QUrl putUrl(putAddress.value_or(QString()), QUrl::StrictMode);
        if (!putAddress || !isUsableSignedUrl(putUrl)) throw MediaUploadError(QStringLiteral("获取上传地址失败"));
        const QByteArray bytes = co_await readUploadBytes(upload);
        co_await objectStore_.put(putUrl, bytes, upload.contentType, transfer.token);
        // A put can finish although its transfer was cancelled. Returning here keeps such an
        // upload from being confirmed, and its record is left as it is.
        if (transfer.token.isCancelled()) {
            notifier->endTransfer(key, transfer);
            co_return;
        }
        // Asked as the server expects before a confirmation; not used.
        (void)(section ? co_await cos.getSectionContentSignedUrl(upload.spectrumId, upload.nodeId, key, CosType::GET)
                       : co_await cos.getSpectrumContentSignedUrl(upload.spectrumId, problemId, key, CosType::GET));
        // The size confirmed is that of the very buffer that was sent, not a stored figure.
        const auto result =
            section ? co_await cos.confirmSectionUpload(upload.spectrumId, upload.nodeId, key, bytes.size())
                    : co_await cos.confirmUpload(upload.spectrumId, problemId, key, bytes.size());
        if (result->success()) {
            notifier->endTransfer(key, transfer);
            notifier->remove(key);
            co_return;
        }
        const auto code = result->errorCode();
        if (code == SyncErrorCode::insufficientBalance) {
            // Set back to ready before the throw, so a later pass sends it again. The balance
            // error is passed on below without marking the upload failed.
            notifier->markReadyToUpload(key);
            throw MediaUploadBalanceError(int(result->requiredPoints().value_or(0)));
        }
        if (code == SyncErrorCode::uploadTooLarge) {
            // No exception is thrown here, so the code below only ends the transfer and this
            // message stays on the record.
            notifier->markFailed(key, QStringLiteral("文件过大，已禁止上传"));
        } else {
            // For the remaining error codes the stored object is removed first. That step swallows
            // its own errors, so the throw after it is still reached and the upload is marked
            // failed.
            co_await handleConfirmError(upload, upload.problemContentId);
            throw MediaUploadError(QStringLiteral("上传确认失败"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    notifier->endTransfer(key, transfer);
    if (!failure) co_return;
    try {
        // Rethrown to pick a handler by type. The balance error comes first because it alone is
        // passed on to the caller, where it ends the pass.
        std::rethrow_exception(failure);
    } catch (const MediaUploadBalanceError&) {
        throw;
    } catch (const platform::rpc::HttpTransferException& transferError) {
        // A cancelled transfer ends quietly; the upload stays `uploading`.
        if (transferError.errorKind() == platform::rpc::HttpTransferErrorKind::cancelled ||
            transfer.token.isCancelled())
            co_return;
        // Reached only by transfer errors that did not come from a cancel.
        notifier->markFailed(key, storedUploadErrorText(failure));
    } catch (...) {
        notifier->markFailed(key, storedUploadErrorText(failure));
    }
}

// Asks for a signed DELETE address and removes the object with it. Without a usable address
// nothing is removed, and each exception ends here, so the caller's own error is the one that gets
// reported.
QCoro::Task<> DeferredMediaUploader::handleConfirmError(PendingMediaUpload upload,
                                                        std::optional<protocol::Uuid> problemId) {
    try {
        auto& cos = ref_.read(app::state::clientProvider)->cos();
        const auto address =
            upload.isSectionUpload()
                ? co_await cos.getSectionContentSignedUrl(upload.spectrumId, upload.nodeId, upload.embedUuid,
                                                          CosType::DELETE)
                : co_await cos.getSpectrumContentSignedUrl(upload.spectrumId, problemId.value_or(protocol::Uuid()),
                                                           upload.embedUuid, CosType::DELETE);
        const QUrl url(address.value_or(QString()), QUrl::StrictMode);
        if (address && !address->isEmpty() && isUsableSignedUrl(url)) co_await objectStore_.remove(url);
    } catch (...) {
    }
}

QCoro::Task<QByteArray> DeferredMediaUploader::readUploadBytes(PendingMediaUpload upload) {
    // The local copy of the store lasts until the awaited read is done.
    const auto store = ref_.read(pendingMediaCacheStoreProvider);
    co_return co_await store->readUploadBytes(std::move(upload));
}

// Only passes the request to the notifier and does not wait. A running send notices it by its
// token after the put, or by the exception of the aborted transfer.
void DeferredMediaUploader::cancelAll() { ref_.read(pendingMediaProvider.notifier())->cancelAllTransfers(); }

}  // namespace content::media
