#pragma once

#include "app/errors/app_error.h"

#include <QString>

#include <exception>

namespace content::media {

// A failure of the media road whose detail and user message are one text
// ("获取上传地址失败", "上传确认失败", "本地文件不存在或已被清理").
class MediaUploadError : public app::errors::MediaAppError {
public:
    explicit MediaUploadError(const QString& text);
    [[nodiscard]] QString kind() const override { return QStringLiteral("MediaUploadError"); }
};

// The confirmation was refused for the author's balance; the upload is
// ready again for a run after a recharge. The session tells it apart from
// the synchronisation's balance error by its kind.
class MediaUploadBalanceError : public app::errors::InsufficientBalanceAppError {
public:
    // `requiredPoints` 0 when the server named none.
    explicit MediaUploadBalanceError(int requiredPoints);
    [[nodiscard]] QString kind() const override { return QStringLiteral("MediaUploadInsufficientBalanceError"); }
};

// The user message of a balance refusal needing `requiredPoints`.
[[nodiscard]] QString mediaUploadBalanceMessage(int requiredPoints);

// The text an upload keeps as its error: an application error's message, a
// transfer failure's own text (which names the address without its signed
// query), never the system's text of a network error.
[[nodiscard]] QString storedUploadErrorText(const std::exception_ptr& error);

}  // namespace content::media
