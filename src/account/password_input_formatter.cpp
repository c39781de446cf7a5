/*
 * Cleans typed text down to printable ASCII and, when that changed something, moves the selection
 * to match.
 */
#include "account/password_input_formatter.h"

#include <QList>

#include <algorithm>

namespace account {

QString normalizeHalfWidth(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
            // The two ranges lie 0xFEE0 apart: U+FF21 becomes 0x41, "A".
            out.append(QChar(static_cast<char16_t>(codePoint - 0xFEE0)));
        } else if (codePoint >= 0x20 && codePoint <= 0x7E) {
            out.append(QChar(static_cast<char16_t>(codePoint)));
        }
    }
    return out;
}

TextEditValue PasswordInputFormatter::formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue) {
    QString normalized = normalizeHalfWidth(newValue.text);
    if (normalized == newValue.text) return newValue;
    const auto length = static_cast<int>(newValue.text.size());
    const auto normalizedOffset = [&](int offset) {
        // Offsets outside the text, such as -1, are pulled to its nearest end, since first() must
        // not be asked for more than there is.
        const int clamped = std::clamp(offset, 0, length);
        return static_cast<int>(normalizeHalfWidth(QStringView(newValue.text).first(clamped)).size());
    };
    // With "Ａé1" and the cursor at 2, the text becomes "A1" and the part before the cursor "A", so
    // the cursor lands at 1.
    return {std::move(normalized), normalizedOffset(newValue.selectionBase), normalizedOffset(newValue.selectionExtent)};
}

}  // namespace account
