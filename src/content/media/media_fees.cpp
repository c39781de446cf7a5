/*
 * Works out upload fees from a table of size steps and formats fees, sizes and free use for the
 * dialogs.
 */
#include "content/media/media_fees.h"

#include <array>

namespace content::media {

namespace {

struct FeeRow {
    double upToMebibytes;
    int image;
    int video;
};

// Rows must stay in ascending order, because the first one that fits wins. Sizes above the last
// row take the fixed amounts in mediaUploadFee.
constexpr std::array kFeeRows{FeeRow{1, 0, 0},     FeeRow{5, 1, 3},     FeeRow{20, 3, 10},  FeeRow{50, 8, 20},
                              FeeRow{100, 15, 35}, FeeRow{200, 20, 68}, FeeRow{400, 20, 135}};

}  // namespace

int mediaUploadFee(std::int64_t byteCount, bool isVideo) {
    // Kept fractional, so one byte over a bound moves up a row: a video of exactly 20 MB costs 10,
    // one byte more costs 20.
    const double mebibytes = double(byteCount) / double(kMebibyte);
    for (const auto& row : kFeeRows)
        if (mebibytes <= row.upToMebibytes) return isVideo ? row.video : row.image;
    return isVideo ? 260 : 20;
}

bool isHighMediaFee(int fee, bool isVideo) { return fee >= (isVideo ? 35 : 20); }

// Zero and negative points both read as free.
QString feeLabel(int points) { return points > 0 ? QStringLiteral("%1 积分").arg(points) : QStringLiteral("免费"); }

QString formatFileSize(std::int64_t byteCount) {
    if (byteCount < 1024) return QStringLiteral("%1B").arg(byteCount);
    if (byteCount < kMebibyte) return QStringLiteral("%1KB").arg(double(byteCount) / 1024.0, 0, 'f', 2);
    return QStringLiteral("%1MB").arg(double(byteCount) / double(kMebibyte), 0, 'f', 2);
}

QString monthlyFreeUsageText(std::int64_t limit, std::int64_t used) {
    // The used amount fills %1, so the argument order is the reverse of the parameters.
    return QStringLiteral("本月免费用量：已用 %1 / %2。").arg(used).arg(limit);
}

}  // namespace content::media
