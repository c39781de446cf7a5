/*
 * Fills in the texts of the media upload errors and turns a caught exception into the text shown
 * to the user.
 */
#include "content/media/media_upload_errors.h"

#include "platform/core/failure.h"

namespace content::media {

MediaUploadError::MediaUploadError(const QString& text)
    : MediaAppError(app::errors::AppErrorCode::media, text, text, {}, std::nullopt) {}

QString mediaUploadBalanceMessage(int requiredPoints) {
    // 5 gives "需要 5 积分"; 0 or less gives the general request to recharge.
    return requiredPoints >= 1 ? QStringLiteral("媒体上传余额不足，需要 %1 积分").arg(requiredPoints)
                               : QStringLiteral("媒体上传余额不足，请充值后重试");
}

MediaUploadBalanceError::MediaUploadBalanceError(int requiredPoints)
    : InsufficientBalanceAppError(app::errors::AppErrorCode::insufficientBalance,
                                  QStringLiteral("余额不足，无法完成媒体上传"), mediaUploadBalanceMessage(requiredPoints),
                                  {}, std::nullopt, requiredPoints) {}

// Rethrows to sort the exception by type, so `error` must not be null. Exceptions of other types
// get a fixed text and their own is dropped.
QString storedUploadErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const app::errors::AppError& appError) {
        return appError.userMessage();
    } catch (const platform::Failure& failure) {
        return failure.toString();
    } catch (...) {
        return QStringLiteral("上传失败");
    }
}

}  // namespace content::media
