#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace content::media {

// The author's monthly free use, for the rate table's first line. The
// balance code registers the source; without one the line is left out.
class AuthorConsumptionSource {
public:
    struct FreeUse {
        std::int64_t limit = 0;
        std::int64_t used = 0;
    };
    virtual ~AuthorConsumptionSource() = default;
    // None while it cannot be had.
    virtual QCoro::Task<std::optional<FreeUse>> monthlyFreeUse(QWidget* view) = 0;
};
void registerAuthorConsumptionSource(std::shared_ptr<AuthorConsumptionSource> source);
[[nodiscard]] AuthorConsumptionSource* authorConsumptionSource();

// The dialogs, built apart from being shown so that tests can draw them.
// The confirming buttons close with true, every other way out with false.
[[nodiscard]] QWidget* buildMediaUploadFeeDialog(std::int64_t byteCount, int fee, bool isVideo);
[[nodiscard]] QWidget* buildVideoUploadFeeDialog(std::int64_t byteCount, int fee);
[[nodiscard]] QWidget* buildUploadSizeLimitDialog(std::int64_t byteCount);
[[nodiscard]] QWidget* buildImageCompressionAdvice();
[[nodiscard]] QWidget* buildVideoCompressionAdvice();
// The rate table; `freeUse` adds its first line.
[[nodiscard]] QWidget* buildMediaRateTable(std::optional<AuthorConsumptionSource::FreeUse> freeUse);
[[nodiscard]] QStringList mediaRateTableLines();

QCoro::Task<bool> confirmMediaUploadFee(std::int64_t byteCount, QWidget* view, int fee, bool isVideo);
QCoro::Task<bool> confirmVideoUploadFee(std::int64_t byteCount, QWidget* view, int fee);
QCoro::Task<> showUploadSizeLimitDialog(std::int64_t byteCount, QWidget* view);
QCoro::Task<> showImageCompressionAdvice(QWidget* view);
QCoro::Task<> showVideoCompressionAdvice(QWidget* view);
QCoro::Task<> showMediaRateTable(QWidget* view);

}  // namespace content::media
