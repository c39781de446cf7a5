#pragma once

#include <QString>

#include <cstdint>

namespace content::media {

// The points the server charges on confirming an upload of `byteCount`
// bytes; every bound of the table belongs to its own row.
[[nodiscard]] int mediaUploadFee(std::int64_t byteCount, bool isVideo = false);
// A general confirmation is high from 20 points for an image, 35 for a video.
[[nodiscard]] bool isHighMediaFee(int fee, bool isVideo);
// "3 积分", or "免费" for none.
[[nodiscard]] QString feeLabel(int points);
// "1023B", "1.50KB", "800.00MB": two decimals from 1 KB on, no blank.
[[nodiscard]] QString formatFileSize(std::int64_t byteCount);
[[nodiscard]] QString monthlyFreeUsageText(std::int64_t limit, std::int64_t used);

inline constexpr std::int64_t kMebibyte = 1'048'576;
// Videos above this get the large-video confirmation.
inline constexpr std::int64_t kLargeVideoBytes = 20 * kMebibyte;

}  // namespace content::media
