#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace commerce::balance {

// The modules of a QR code: level H (so that the logo over its centre still
// reads), automatic version, the text as 8-bit bytes.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;  // row by row
    [[nodiscard]] bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// None when the text does not fit a QR code.
[[nodiscard]] std::optional<QrMatrix> encodeQrMatrix(const QString& text);

}  // namespace commerce::balance
