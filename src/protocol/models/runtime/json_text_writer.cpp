#include "protocol/models/runtime/json_text_writer.h"

#include "platform/json/json.h"

#include <charconv>

namespace protocol::models {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool needsNoEscape(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

}  // namespace

void JsonTextWriter::openRecord(std::string_view className) {
    out_ += "{\"__className__\":\"";
    out_ += className;
    out_ += '"';
}

void JsonTextWriter::write(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

// The canonical encoder's number form (and its refusal of NaN and the
// infinities, which a record never holds).
void JsonTextWriter::write(double value) { out_ += platform::json::encodeReal(value); }

void JsonTextWriter::write(const QString& value) {
    // QString's own UTF-8, as the JSON boundary converts every text: a lone
    // surrogate becomes U+FFFD here exactly as it does there.
    const QByteArray utf8 = value.toUtf8();
    writeString(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void JsonTextWriter::write(Timestamp value) {
    out_ += '"';
    out_ += value.toIsoUtf8();
    out_ += '"';
}

void JsonTextWriter::write(const Uuid& value) {
    out_ += '"';
    out_ += value.toUtf8();
    out_ += '"';
}

// The canonical encoder's escapes: the two that JSON demands, the short
// forms of the five control characters that have one, \u00XX for the other
// control characters, and everything else (UTF-8 included) as it is. The
// text is valid UTF-8, since it comes from a QString or an enum's name.
void JsonTextWriter::writeString(std::string_view utf8) {
    out_ += '"';
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t run = i;
        while (run < utf8.size() && needsNoEscape(static_cast<unsigned char>(utf8[run]))) ++run;
        out_.append(utf8.data() + i, run - i);
        if (run == utf8.size()) break;
        const auto c = static_cast<unsigned char>(utf8[run]);
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            out_ += "\\u00";
            out_ += kHexDigits[c >> 4];
            out_ += kHexDigits[c & 0xF];
        }
        i = run + 1;
    }
    out_ += '"';
}

void JsonTextWriter::writeEncoded(const ProtocolModel& record) { out_ += platform::json::encode(record.toJson()); }

}  // namespace protocol::models
