#pragma once

#include <QString>

namespace platform::richtext {

// Text and attribute values for HTML: "&", "<", ">", the double quote, the
// apostrophe ("&#39;") and the slash ("&#47;") become references, so that
// what other people wrote can never close a tag or an attribute.
[[nodiscard]] QString escapeHtml(const QString& text);

}  // namespace platform::richtext
