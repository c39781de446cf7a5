#pragma once

#include <QString>

#include <optional>

namespace platform::math {

struct FontFile {
    QString path;
    int faceIndex = 0;
};

// The file fontconfig holds for `family`, only when the best match really is
// that family: fontconfig always answers with some face, and a silent
// fallback to another font would give wrong metrics for every formula.
[[nodiscard]] std::optional<FontFile> findFontFile(const QString& family);

}  // namespace platform::math
