#pragma once

#include <QString>

#include <optional>

namespace content::format {

// A text as a URI component: letters, digits and - _ . ! ~ * ' ( ) stay,
// every other character becomes %XX per UTF-8 byte, upper-case hex digits.
[[nodiscard]] QString encodeUriComponent(const QString& text);

// The reverse; nullopt for a "%" not followed by two hex digits or bytes that
// are not UTF-8. A "+" stays a "+".
[[nodiscard]] std::optional<QString> decodeUriComponent(const QString& text);

}  // namespace content::format
