/*
 * Decodes stored JSON under a key limit, writes it back, and reads typed values out of it.
 * Decoding parses first and then walks the finished value to count keys; the optional variant puts
 * a cheap look at the first character before that and turns failures into nullopt. The typed
 * readers answer nullopt for a value of the wrong kind, so callers can chain them without checking
 * types.
 */
#include "content/format/stored_json.h"

#include "platform/json/json_access.h"
#include "platform/json/json_text.h"

#include <cmath>
#include <limits>
#include <vector>

namespace content::format {

namespace {

// Walks with its own stack instead of recursion, so nesting costs heap and not call stack. Scalars
// are not pushed, which keeps long lists of numbers cheap.
void checkKeyCounts(const Json& value) {
    std::vector<const Json*> pending{&value};
    while (!pending.empty()) {
        const Json* current = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        if (current->is_object() && current->size() > kMaxStoredObjectKeys)
            throw StoredJsonLimitError(
                QStringLiteral("Stored JSON has an object of %1 keys, more than %2")
                    .arg(current->size())
                    .arg(kMaxStoredObjectKeys));
        for (const auto& child : *current)
            if (child.is_structured()) pending.push_back(&child);
    }
}

// Letters map to 10 to 35 before the base is checked: in base 16 "f" gives 15, while "g" gives 16
// and is refused; in base 10 each letter is refused. Other characters keep -1.
int digitOf(QChar c, int base) {
    const char16_t unit = c.unicode();
    int digit = -1;
    if (unit >= u'0' && unit <= u'9') digit = unit - u'0';
    else if (unit >= u'a' && unit <= u'z') digit = unit - u'a' + 10;
    else if (unit >= u'A' && unit <= u'Z') digit = unit - u'A' + 10;
    return digit < base ? digit : -1;
}

// Whether a JSON value could begin at the text's first character after
// white space (and a byte order mark): plain text, a title say, cannot be
// JSON, and is told so without a parse that fails by throwing, which costs
// a stack trace per call.
bool mayBeJson(const QString& text) {
    // Only the first significant character decides, so "total" passes for its "t" and is left to
    // the parser to refuse. Blank text ends in false.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == 0xFEFF) continue;
        return unit == u'{' || unit == u'[' || unit == u'"' || unit == u'-' || (unit >= u'0' && unit <= u'9') ||
               unit == u't' || unit == u'f' || unit == u'n';
    }
    return false;
}

}  // namespace

Json decodeStoredJson(const QString& text) {
    Json value = platform::json::parse(text.toUtf8());
    checkKeyCounts(value);
    return value;
}

std::optional<Json> tryDecodeStoredJson(const QString& text) {
    if (!mayBeJson(text)) return std::nullopt;
    try {
        return decodeStoredJson(text);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

QString encodeJsonText(const Json& value) { return QString::fromUtf8(platform::json::encodeBytes(value)); }

std::optional<QString> textOf(const Json& value) { return platform::json::tryAs<QString>(value); }

std::optional<qint64> integerOf(const Json& value) {
    const auto number = platform::json::tryAs<std::int64_t>(value);
    if (!number) return std::nullopt;
    return qint64(*number);
}

std::optional<double> numberOf(const Json& value) {
    const auto number = platform::json::tryAs<double>(value);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // An unsigned integer beyond 64 bits signed counts as a real: still a number.
    return number;
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    return platform::json::find(object, key);
}

std::optional<QString> textMember(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? textOf(*value) : std::nullopt;
}

QString textFormOf(const Json& value) {
    // Returned bare, since the encoder below would add quotes and escapes.
    if (value.is_string()) return platform::json::toQString(*value.get_ptr<const std::string*>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number)) return QStringLiteral("NaN");
        if (std::isinf(number)) return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        return QString::fromStdString(platform::json::encodeReal(number));
    }
    try {
        return encodeJsonText(value);
    } catch (const platform::Failure&) {
        // A list or object holding a non-finite number has no JSON text.
        return QStringLiteral("[unprintable]");
    }
}

std::optional<qint64> parseIntegerText(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    // Only one sign is taken; in "+-5" the second one is no digit and the text is refused.
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('+') || rest.front() == QLatin1Char('-'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    int base = 10;
    // Needs a digit after the prefix: a bare "0x" stays decimal and fails at the "x". The sign is
    // already gone, so "-0x1F" gives -31.
    if (rest.size() > 2 && rest.front() == QLatin1Char('0') &&
        (rest.at(1) == QLatin1Char('x') || rest.at(1) == QLatin1Char('X'))) {
        base = 16;
        rest = rest.mid(2);
    }
    if (rest.isEmpty()) return std::nullopt;
    // Accumulated as a negative number, which reaches the minimum of 64 bits.
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (const QChar c : rest) {
        const int digit = digitOf(c, base);
        if (digit < 0) return std::nullopt;
        // Tests before multiplying, as signed overflow is undefined. The division rounds towards
        // zero, which makes the bound exact: at -922337203685477580 in base 10 a digit 8 still
        // fits and reaches the minimum, while a digit 9 gives the bound -922337203685477579 and is
        // refused.
        if (value < (minimum + digit) / base) return std::nullopt;
        value = value * base - digit;
    }
    if (!negative) {
        // 9223372036854775808 without a minus sign lands here, because the minimum has no positive
        // counterpart in 64 bits.
        if (value == minimum) return std::nullopt;
        value = -value;
    }
    return value;
}

}  // namespace content::format
