#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>

namespace content::format {

// The attributes of a table text run that are kept, in the fixed key order
// bold, italic, underline, strike, script, code, link, color, background,
// font, size, each only when its value is accepted; nullopt when none is.
[[nodiscard]] std::optional<Json> sanitizeRunAttributes(const Json& attributes);
// The value stored for one attribute, or nullopt when it is refused.
[[nodiscard]] std::optional<Json> sanitizeRunAttributeValue(const std::string& key, const Json& value);

// "#" and six hex digits, or an rgb(...) or rgba(...) that reads.
[[nodiscard]] bool isColorValue(const QString& text);
struct RgbaColor {
    int red;
    int green;
    int blue;
    double alpha;
};
// rgb(r, g, b) with each channel 0 to 255; case-sensitive.
[[nodiscard]] std::optional<RgbaColor> parseRgbColor(const QString& text);
// rgba(r, g, b, a) with a from 0 to 1; case-sensitive.
[[nodiscard]] std::optional<RgbaColor> parseRgbaColor(const QString& text);

// The trimmed text parses as a URI whose scheme is http, https or mailto
// (any case).
[[nodiscard]] bool isAllowedLinkUrl(const QString& text);

}  // namespace content::format
