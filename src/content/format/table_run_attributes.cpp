/*
 * Decides which attributes of a table text run are kept and in what form. sanitizeRunAttributes
 * walks a fixed list of keys and asks sanitizeRunAttributeValue about each one present; that in
 * turn uses the colour and link checks. A refused value drops only its own attribute. The colour
 * parsers also return the channels as numbers, and the compiled patterns are static, built on
 * first use.
 */
#include "content/format/table_run_attributes.h"

#include "platform/json/json_text.h"

#include <QRegularExpression>
#include <QUrl>

namespace content::format {

namespace {

// JavaScript's \s, and \d as ASCII digits only. anchoredPattern: a "$" would
// also match before a final line break.
QRegularExpression pattern(const QString& body) {
    return QRegularExpression(QRegularExpression::anchoredPattern(body),
                              QRegularExpression::UseUnicodePropertiesOption);
}

std::optional<int> channel(const QString& digits) {
    const auto value = parseIntegerText(digits);
    // The patterns accept any number of digits, so the range is tested here: rgb(256, 0, 0)
    // matches the pattern but is refused.
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    return int(*value);
}

std::optional<QString> trimmedNonEmptyText(const Json& value) {
    const auto text = textOf(value);
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

std::optional<RgbaColor> parseRgbColor(const QString& text) {
    static const QRegularExpression rgb =
        pattern(QStringLiteral(R"(rgb\(\s*([0-9]+)\s*,\s*([0-9]+)\s*,\s*([0-9]+)\s*\))"));
    const auto match = rgb.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const auto r = channel(match.captured(1));
    const auto g = channel(match.captured(2));
    const auto b = channel(match.captured(3));
    if (!r || !g || !b) return std::nullopt;
    return RgbaColor{*r, *g, *b, 1.0};
}

std::optional<RgbaColor> parseRgbaColor(const QString& text) {
    // The alpha may be written "1", "0.5" or ".5"; "1.", a sign or a percentage does not match.
    // "1.5" matches and is refused by the range test below.
    static const QRegularExpression rgba = pattern(QStringLiteral(
        R"(rgba\(\s*([0-9]+)\s*,\s*([0-9]+)\s*,\s*([0-9]+)\s*,\s*((?:[0-9]+(?:\.[0-9]+)?|\.[0-9]+))\s*\))"));
    const auto match = rgba.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const auto r = channel(match.captured(1));
    const auto g = channel(match.captured(2));
    const auto b = channel(match.captured(3));
    bool ok = false;
    const double alpha = match.captured(4).toDouble(&ok);
    if (!r || !g || !b || !ok || alpha < 0 || alpha > 1) return std::nullopt;
    return RgbaColor{*r, *g, *b, alpha};
}

bool isColorValue(const QString& text) {
    static const QRegularExpression hex = pattern(QStringLiteral("#[0-9A-Fa-f]{6}"));
    // The hex form is matched without trimming, while the two parsers trim for themselves;
    // sanitizeRunAttributeValue passes text that is already trimmed. Short forms such as "#fff"
    // and colour names are refused.
    return hex.match(text).hasMatch() || parseRgbColor(text) || parseRgbaColor(text);
}

bool isAllowedLinkUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    // StrictMode refuses a malformed address, where the default mode would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, so it must return before the host test. A text without a
    // scheme, such as "example.com", matches none of the three and is refused.
    if (scheme == QLatin1String("mailto")) return true;
    // A web address without a host ("http:/nohost") opens nothing sensible.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().trimmed().isEmpty();
}

std::optional<Json> sanitizeRunAttributeValue(const std::string& key, const Json& value) {
    if (key == "bold" || key == "italic" || key == "underline" || key == "strike" || key == "code") {
        // Only a true is stored. A false is dropped like an absent key, so a flag that is off has
        // one form.
        if (value.is_boolean() && value.get<bool>()) return Json(true);
        return std::nullopt;
    }
    // From here on the trimmed text is what gets stored: " sub " becomes "sub".
    const auto text = trimmedNonEmptyText(value);
    if (!text) return std::nullopt;
    if (key == "script") {
        if (*text == QLatin1String("super") || *text == QLatin1String("sub")) return Json(*text);
        return std::nullopt;
    }
    if (key == "link") return isAllowedLinkUrl(*text) ? std::optional<Json>(Json(*text)) : std::nullopt;
    if (key == "color" || key == "background")
        return isColorValue(*text) ? std::optional<Json>(Json(*text)) : std::nullopt;
    // Font and size have no rule beyond being non-empty text.
    if (key == "font" || key == "size") return Json(*text);
    return std::nullopt;
}

std::optional<Json> sanitizeRunAttributes(const Json& attributes) {
    static const char* const keys[] = {"bold", "italic", "underline", "strike", "script", "code",
                                       "link", "color",  "background", "font",  "size"};
    if (!attributes.is_object()) return std::nullopt;
    Json kept = Json::object();
    // Walking this list instead of the input fixes the key order and leaves unknown keys out. A
    // new attribute needs an entry here and a branch in sanitizeRunAttributeValue. For example,
    // size "12", bold true and script "up" give bold, then size.
    for (const char* key : keys) {
        const Json* value = member(attributes, key);
        if (!value) continue;
        if (auto accepted = sanitizeRunAttributeValue(key, *value)) kept[key] = std::move(*accepted);
    }
    // This keeps the rule that a run's attributes are never an empty object.
    if (kept.empty()) return std::nullopt;
    return kept;
}

}  // namespace content::format
