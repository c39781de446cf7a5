/*
 * Escapes text for use as a URI component by walking its UTF-8 bytes and writing each one either
 * unchanged or as a percent sign and two hex digits.
 */
#include "content/format/uri_component.h"

#include <QByteArrayView>

namespace content::format {

namespace {

bool staysAsIs(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("-_.!~*'()").contains(c);
}

}  // namespace

QString encodeUriComponent(const QString& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (staysAsIs(c)) {
            out += QLatin1Char(c);
        } else {
            // char may be signed, and a byte above 0x7F would then give a negative index into hex.
            // The byte 0xE4 becomes "%E4".
            const auto byte = static_cast<unsigned char>(c);
            out += QLatin1Char('%');
            out += QLatin1Char(hex[byte >> 4]);
            out += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return out;
}

}  // namespace content::format
