/*
 * Encodes text as a QR symbol with libqrencode at its highest error correction level and copies
 * the modules out row by row.
 */
#include "commerce/balance/qr_matrix.h"

#include <qrencode.h>

namespace commerce::balance {

std::optional<QrMatrix> encodeQrMatrix(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    if (!code) return std::nullopt;
    QrMatrix matrix{.size = code->width, .dark = {}};
    matrix.dark.reserve(static_cast<std::size_t>(code->width * code->width));
    // The lowest bit of each byte is the module's colour.
    for (int i = 0; i < code->width * code->width; ++i) matrix.dark.push_back((code->data[i] & 1) != 0);
    // The library allocated the symbol, so it is released here, after the last read of its data.
    QRcode_free(code);
    return matrix;
}

}  // namespace commerce::balance
