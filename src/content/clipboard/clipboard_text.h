#pragma once

#include <QString>

// The text side of telling a clipboard's own copy: normalisation, digest and
// the matches between a copied text and what the clipboard holds.
namespace content::clipboard {

// In this order: "\r\n" and a lone "\r" become "\n"; U+2028 and U+2029
// become "\n"; U+200B and U+FEFF are removed; the two hexadecimal digits
// after a "%" are upper-cased. Idempotent.
[[nodiscard]] QString normalizeClipboardText(const QString& text);

// The normalised length in UTF-16 units, ":", and 64-bit FNV-1a over the
// normalised text's UTF-16 units, each unit combined whole, as 16 lower-case
// hexadecimal digits ("3:e71fa2190541574b" for "abc").
[[nodiscard]] QString clipboardDigest(const QString& text);

// Equal up to a trailing run of NUL, CR and LF characters (never blanks).
[[nodiscard]] bool clipboardTextsMatch(const QString& a, const QString& b);

// clipboardTextsMatch, or, when both texts hold an object placeholder (a math
// placeholder, U+FFFC or U+FFFD), equal once every placeholder is U+FFFC, or
// equal without their U+FFFC when their counts differ by at most one.
[[nodiscard]] bool looseClipboardTextsMatch(const QString& a, const QString& b);

}  // namespace content::clipboard
