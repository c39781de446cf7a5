#include "library/pages/pending_cover_upload.h"

#include "account/sign_in/error_record.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/media/object_store_client.h"
#include "learning/views/spectrum_cover_url.h"
#include "library/pages/spectrum_description_parse.h"
#include "library/publish/publish_toasts.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/rpc/http_transfer_exception.h"
#include "platform/state/container.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace library::pages {

namespace {

const QString kFailed = QStringLiteral("上传失败");

}  // namespace

QCoro::Task<std::optional<QString>> uploadPendingCover(QWidget* context, platform::state::Container& container,
                                                       std::optional<std::int64_t> headerId,
                                                       protocol::models::Ptr<protocol::models::Spectrum> spectrum) {
    QPointer<QWidget> view(context);
    const auto warn = [&view](const QString& description) {
        if (view) publish::showWarningToast(view, kFailed, description);
    };
    if (!spectrum) {
        const auto dialog = container.read(state::editSpectrumDialogProvider(headerId));
        if (dialog.hasValue()) spectrum = dialog.value().spectrum;
    }
    auto notifier = container.read(state::spectrumHeaderImageProvider(headerId).notifier());
    if (!notifier || !notifier->pendingCover()) co_return std::nullopt;
    if (!spectrum || !spectrum->id()) {
        warn(QStringLiteral("题谱信息未就绪"));
        co_return std::nullopt;
    }
    const state::PendingCover cover = *notifier->pendingCover();
    const std::int64_t spectrumId = *spectrum->id();
    auto& client = *container.read(app::state::clientProvider);
    notifier->setUploading(true);
    // Whatever happens next, the field stops showing the upload.
    struct UploadingEnds {
        decltype(notifier) notifier;
        bool stored = false;
        ~UploadingEnds() {
            if (!stored) notifier->setUploading(false);
        }
    } uploading{notifier};
    try {
        const auto address = co_await client.cos().getSpectrumThemePicUploadUrl(
            spectrumId, coverFileExtension(cover.fileName), cover.contentType);
        if (!address || address->isEmpty()) {
            warn(QStringLiteral("未获取到上传地址"));
            co_return std::nullopt;
        }
        const QUrl url(*address);
        if (!content::media::isUsableSignedUrl(url)) {
            warn(QStringLiteral("未获取到上传地址"));
            co_return std::nullopt;
        }
        content::media::ObjectStoreClient store;
        co_await store.put(url, cover.bytes, cover.contentType, {});
        if (!view) co_return std::nullopt;
        publish::showPlainToast(view, QStringLiteral("上传成功"), QStringLiteral("题谱头图已更新"));
        const auto signedUrl = co_await learning::views::loadSpectrumCoverUrl(client, spectrumId);
        notifier->setUploaded(signedUrl);
        uploading.stored = true;
        co_return withoutQuery(*address);
    } catch (const platform::rpc::HttpTransferException& error) {
        if (error.errorKind() == platform::rpc::HttpTransferErrorKind::badStatus)
            warn(QStringLiteral("图片上传响应异常"));
        else
            warn(QStringLiteral("网络或OSS异常"));
    } catch (...) {
        // The error's text form: transfer failures never carry the
        // signature, and a server error has none.
        const QString text = account::sign_in::failureText(std::current_exception());
        qWarning().noquote() << QStringLiteral("Header image upload error: ") + text;
        warn(text);
    }
    co_return std::nullopt;
}

}  // namespace library::pages
