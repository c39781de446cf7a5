/*
 * Turns Json values into compact or indented text, and single reals and strings into their JSON
 * form. encode and appendIndented walk the tree with a stack of their own instead of recursing, so
 * deep nesting costs heap and not call stack. Both pass leaves to writeScalar, which picks the
 * writer for the type, and object keys to writeString. What JSON cannot hold throws ArgumentError,
 * and text appended to the caller's string before the throw stays there.
 */
#include "platform/json/json.h"
#include "platform/json/json_indented.h"
#include "platform/json/json_utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::json {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Alternates between copying a plain run and escaping the one byte that ended it. An empty text
// gives just the two quotes.
void writeString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs that need no escaping (UTF-8 included) are appended at once.
        const char* const run = text.data() + i;
        const char* const runEnd = detail::plainStringRunEnd(run, text.data() + text.size());
        out.append(run, static_cast<std::size_t>(runEnd - run));
        i = static_cast<std::size_t>(runEnd - text.data());
        if (i == text.size()) break;
        // A well-formed sequence is part of the run, so a high byte that ends one is an error.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            throw ArgumentError(QStringLiteral("JSON text is not valid UTF-8 at byte %1").arg(i));

        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // Just control characters without a short form get here. They are below 0x20, so two hex
        // digits do: 0x1F gives 1 and f.
        default:
            out += "\\u00";
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        }
        // Steps past the escaped byte; the next run would otherwise stop at it again.
        ++i;
    }
    out += '"';
}

template <class Integer>
void writeInteger(std::string& out, Integer value) {
    // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so to_chars has
    // room and its error code needs no look.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// ECMAScript's Number::toString on the shortest round-trip digits, with the
// ".0" that keeps a whole real apart from an integer.
void writeReal(std::string& out, double value) {
    if (!std::isfinite(value))
        throw ArgumentError(QStringLiteral("%1 cannot be written as JSON")
                                .arg(std::isnan(value) ? QStringLiteral("NaN")
                                                       : value > 0 ? QStringLiteral("Infinity")
                                                                   : QStringLiteral("-Infinity")));
    // Zero compares equal to minus zero, so only signbit can keep the sign.
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    // Shortest scientific form: "-d.ddde+XX" or "de-XX".
    char buffer[40];
    // Without a precision, to_chars gives the fewest digits that read back as the same double.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    std::string digits;
    // Drops the sign and the point: "-1.25e+02" leaves the digits 125, and the exponent 2 is read
    // below.
    for (const char c : text.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    const auto exponentText = text.substr(e + 1);
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    if (value < 0) out += '-';
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;  // the decimal point sits after n digits
    if (k <= n && n <= 21) {
        // Whole number: 1500 has digits 15 and n = 4, so two zeros are added, giving 1500.0.
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12.5 has digits 125 and n = 2.
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fraction: 0.00012 has digits 12 and n = -3, so three zeros follow the point.
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Very large or very small: 1e21 has n = 22 and becomes 1e+21, 1.5e-7 has n = -6. No ".0"
        // is needed, as the exponent already tells it from an integer.
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += n - 1 < 0 ? "e-" : "e+";
        writeInteger(out, std::abs(n - 1));
    }
}

void writeScalar(std::string& out, const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: out += "null"; break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: writeInteger(out, value.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: writeInteger(out, value.get<std::uint64_t>()); break;
    case Json::value_t::number_float: writeReal(out, value.get<double>()); break;
    case Json::value_t::string: writeString(out, *value.get_ptr<const Json::string_t*>()); break;
    case Json::value_t::binary:
        throw ArgumentError(QStringLiteral("A binary value cannot be written as JSON"));
    case Json::value_t::discarded:
        throw ArgumentError(QStringLiteral("A discarded value cannot be written as JSON"));
    case Json::value_t::object:
    case Json::value_t::array: break;  // written by encode's loop
    }
}

}  // namespace

std::string encodeReal(double value) {
    std::string out;
    writeReal(out, value);
    return out;
}

std::string encode(const Json& value) {
    std::string out;
    // One entry per open container: where it is and how far it is written.
    struct Open {
        // Points into the caller's value, which must not change during the walk.
        const Json* container;
        // The next child to write; while it equals cbegin, no comma is due.
        Json::const_iterator next;
    };
    std::vector<Open> open;

    const Json* current = &value;
    while (true) {
        if (current->is_structured()) {
            const bool isObject = current->is_object();
            out += isObject ? '{' : '[';
            open.push_back({current, current->cbegin()});
        } else {
            writeScalar(out, *current);
        }
        // After each value, closes the containers that are finished and stops at the first with a
        // child left. In [[1],2], the 1 is followed by the inner bracket, then a comma, and 2
        // becomes current.
        current = nullptr;
        while (!open.empty() && !current) {
            auto& top = open.back();
            const bool isObject = top.container->is_object();
            if (top.next == top.container->cend()) {
                out += isObject ? '}' : ']';
                open.pop_back();
                continue;
            }
            if (top.next != top.container->cbegin()) out += ',';
            if (isObject) {
                writeString(out, top.next.key());
                out += ':';
            }
            current = &*top.next;
            // Advanced before the outer loop goes on, since its push_back may move the entries and
            // leave top dangling.
            ++top.next;
        }
        // No container is open any more, so the root is complete; a scalar root gets here on the
        // first pass.
        if (!current) return out;
    }
}

// depth is the level of the value itself and must not be negative. The first line gets no indent,
// as the caller has already placed it; with depth 1, children stand at four spaces and the closing
// bracket at two.
void appendIndented(std::string& out, const Json& value, int depth) {
    const auto newline = [&out](int level) {
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    struct Open {
        const Json* container;
        Json::const_iterator next;
        // Level of the children; the closing bracket goes one level back.
        int level;
    };
    std::vector<Open> open;

    const Json* current = &value;
    int level = depth;
    while (true) {
        // An empty container is written whole and never pushed, so the loop below can put each
        // closing bracket on a line of its own.
        if (current->is_structured() && !current->empty()) {
            out += current->is_object() ? '{' : '[';
            open.push_back({current, current->cbegin(), level + 1});
        } else if (current->is_structured()) {
            out += current->is_object() ? "{}" : "[]";
        } else {
            writeScalar(out, *current);
        }
        current = nullptr;
        while (!open.empty() && !current) {
            auto& top = open.back();
            const bool isObject = top.container->is_object();
            if (top.next == top.container->cend()) {
                newline(top.level - 1);
                out += isObject ? '}' : ']';
                open.pop_back();
                continue;
            }
            if (top.next != top.container->cbegin()) out += ',';
            newline(top.level);
            if (isObject) {
                writeString(out, top.next.key());
                out += ": ";
            }
            current = &*top.next;
            // Kept for the child: if it is a container, its own children go one level deeper.
            level = top.level;
            ++top.next;
        }
        if (!current) return;
    }
}

std::string encodeIndented(const Json& value) {
    std::string out;
    appendIndented(out, value, 0);
    return out;
}

void appendString(std::string& out, std::string_view text) { writeString(out, text); }

QByteArray encodeBytes(const Json& value) {
    const std::string text = encode(value);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace platform::json
