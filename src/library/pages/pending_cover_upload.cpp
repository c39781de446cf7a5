#include "library/pages/pending_cover_upload.h"

#include "account/sign_in/error_record.h"
#include "library/publish/publish_toasts.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/state/container.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace library::pages {

QCoro::Task<std::optional<QString>> uploadPendingCover(QWidget* context, platform::state::Container& container,
                                                       std::optional<std::int64_t> headerId,
                                                       protocol::models::Ptr<protocol::models::Spectrum> spectrum) {
    QPointer<QWidget> view(context);
    const auto warn = [view](const QString& description) {
        if (view) publish::showWarningToast(view, QStringLiteral("上传失败"), description);
    };
    // Held here: the upload runs on the notifier, which outlives a closed dialog until it ends.
    auto notifier = container.read(state::spectrumHeaderImageProvider(headerId).notifier());
    if (!notifier) co_return std::nullopt;
    try {
        co_return co_await notifier->uploadPendingCover(
            std::move(spectrum),
            {.failed = warn,
             .uploaded =
                 [view] {
                     if (view) publish::showPlainToast(view, QStringLiteral("上传成功"), QStringLiteral("题谱头图已更新"));
                 },
             .stillShown = [view] { return !view.isNull(); }});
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
