#pragma once

#include <QString>

namespace content::format {

// A text as a URI component: letters, digits and - _ . ! ~ * ' ( ) stay,
// every other character becomes %XX per UTF-8 byte, upper-case hex digits.
[[nodiscard]] QString encodeUriComponent(const QString& text);

// Decoding is platform::router::percentDecode (PlusSign::asPlus for a URI
// component, asSpace for a query value).

}  // namespace content::format
