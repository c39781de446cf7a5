#pragma once

#include <QString>
#include <QStringView>

namespace account {

// Keeps only what a password may hold: full-width forms of printable ASCII
// (U+FF01 to U+FF5E) become their half-width characters, every other code
// point outside 0x20 to 0x7E is dropped. Walks by code point, so a surrogate
// pair goes as one.
[[nodiscard]] QString normalizeHalfWidth(QStringView text);

// A text field's value as the formatter sees it: the text and the selection
// (base and extent, in UTF-16 offsets; equal for a plain cursor).
struct TextEditValue {
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;

    friend bool operator==(const TextEditValue&, const TextEditValue&) = default;
};

class PasswordInputFormatter {
public:
    // The edit step of every password field: a new value that is already
    // half-width passes unchanged; otherwise the text is normalised and each
    // end of the selection moves to the normalised length of the text before
    // it, so the cursor stays right after the last kept character.
    [[nodiscard]] static TextEditValue formatEditUpdate(const TextEditValue& oldValue, const TextEditValue& newValue);
};

}  // namespace account
