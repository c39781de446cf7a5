/*
 * Uploads the picked cover in steps: find the spectrum, get a signed address, send the bytes, then
 * load the address to show. The uploading flag is set before the first request and ends on every
 * way out, and the caller gets an address only when all steps succeed.
 */
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/media/object_store_client.h"
#include "learning/views/spectrum_cover_url.h"
#include "library/state/cover_upload_address.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/rpc/http_transfer_exception.h"

#include <QUrl>

namespace library::state {

QCoro::Task<std::optional<QString>> SpectrumHeaderImageNotifier::uploadPendingCover(
    protocol::models::Ptr<protocol::models::Spectrum> spectrum, CoverUploadFeedback feedback) {
    // The captured feedback is a parameter in the coroutine's frame, so the reference holds across
    // the awaits.
    const auto fail = [&feedback](const QString& description) {
        if (feedback.failed) feedback.failed(description);
    };
    if (!pendingCover_) co_return std::nullopt;
    auto ref = this->ref();
    if (!spectrum) {
        // Reads the present value without waiting: a dialog state that is still loading counts as
        // not ready.
        const auto dialog = ref.read(editSpectrumDialogProvider(key()));
        if (dialog.hasValue()) spectrum = dialog.value().spectrum;
    }
    if (!spectrum || !spectrum->id()) {
        fail(QStringLiteral("题谱信息未就绪"));
        co_return std::nullopt;
    }
    // A copy, because another picture may be picked while the requests run.
    const PendingCover cover = *pendingCover_;
    const std::int64_t spectrumId = *spectrum->id();
    auto& client = *ref.read(app::state::clientProvider);
    setUploading(true);
    // Whatever happens next, the field stops showing the upload.
    struct UploadingEnds {
        SpectrumHeaderImageNotifier* notifier;
        bool stored = false;
        ~UploadingEnds() {
            // Runs on early returns and on exceptions alike. After success setUploaded() has
            // already cleared the flag, so stored prevents a second update.
            if (!stored) notifier->setUploading(false);
        }
    } uploading{this};
    try {
        const auto address = co_await client.cos().getSpectrumThemePicUploadUrl(
            spectrumId, coverFileExtension(cover.fileName), cover.contentType);
        // Only an http(s) address is written to: anything else would reach the disk.
        if (!address || address->isEmpty() || !content::media::isUsableSignedUrl(QUrl(*address))) {
            fail(QStringLiteral("未获取到上传地址"));
            co_return std::nullopt;
        }
        content::media::ObjectStoreClient store;
        co_await store.put(QUrl(*address), cover.bytes, cover.contentType, {});
        // Without this callback the view counts as shown. The picture is already sent here, but
        // with no address returned the caller has no cover to store.
        if (feedback.stillShown && !feedback.stillShown()) co_return std::nullopt;
        if (feedback.uploaded) feedback.uploaded();
        const auto signedUrl = co_await learning::views::loadSpectrumCoverUrl(client, spectrumId);
        setUploaded(signedUrl);
        uploading.stored = true;
        // "a.png?sign=x" is answered as "a.png".
        co_return withoutQuery(*address);
    } catch (const platform::rpc::HttpTransferException& error) {
        // Only transfer failures end here; other exceptions pass to the caller.
        fail(error.errorKind() == platform::rpc::HttpTransferErrorKind::badStatus ? QStringLiteral("图片上传响应异常")
                                                                                  : QStringLiteral("网络或OSS异常"));
    }
    co_return std::nullopt;
}

}  // namespace library::state
