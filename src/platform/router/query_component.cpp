/*
 * Converts text to and from the escaped form used in queries and paths. Both directions first look
 * for text that needs no change and return it as it is. Otherwise the encoder copies plain runs
 * between escapes, while the decoder gathers raw bytes and reads them as UTF-8 in one go at the
 * end, since one character may span several escapes.
 */
#include "platform/router/query_component.h"

#include <QByteArray>
#include <QStringDecoder>

namespace platform::router {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isUnreserved(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_' || c == u'~';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

QString encodeQueryComponent(QStringView text) {
    QString out;
    out.reserve(text.size() + text.size() / 2);
    // Start of the plain run not yet copied. For "a b/c" the space flushes "a" and the slash
    // flushes "b"; the last flush adds "c", giving "a+b%2Fc".
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype until) {
        if (until > plainFrom) out.append(text.mid(plainFrom, until - plainFrom));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isUnreserved(c)) continue;
        flushPlain(i);
        if (c == u' ') {
            out.append(u'+');
            plainFrom = i + 1;
            continue;
        }
        // Reserved ASCII (every "/" of a return path) is one byte: written
        // without going through a UTF-8 conversion of its own.
        if (c < 0x80) {
            out.append(u'%');
            out.append(QLatin1Char(kHexDigits[c >> 4]));
            out.append(QLatin1Char(kHexDigits[c & 0xF]));
            plainFrom = i + 1;
            continue;
        }
        // A surrogate pair is one character of two code units.
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) length = 2;
        // U+00E9 becomes the bytes C3 A9 and is written "%C3%A9".
        const QByteArray bytes = text.mid(i, length).toUtf8();
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            out.append(u'%');
            out.append(QLatin1Char(kHexDigits[b >> 4]));
            out.append(QLatin1Char(kHexDigits[b & 0xF]));
        }
        i += length - 1;
        plainFrom = i + 1;
    }
    // Each escape moves plainFrom to at least 1, so 0 means that nothing was escaped and out is
    // still empty.
    if (plainFrom == 0) return text.toString();
    flushPlain(text.size());
    return out;
}

std::optional<QString> percentDecode(QStringView text, PlusSign plus) {
    const bool plusIsSpace = plus == PlusSign::asSpace;
    bool plain = true;
    for (const QChar c : text) {
        if (c == u'%' || (plusIsSpace && c == u'+')) {
            plain = false;
            break;
        }
    }
    if (plain) return text.toString();

    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'%') {
            // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 rejects it,
            // while "%41" passes and gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1].unicode());
            const int low = hexValue(text[i + 2].unicode());
            if (high < 0 || low < 0) return std::nullopt;
            bytes.append(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == u'+' && plusIsSpace) {
            bytes.append(' ');
        } else if (c < 0x80) {
            bytes.append(static_cast<char>(c));
        } else {
            qsizetype length = 1;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) length = 2;
            bytes.append(text.mid(i, length).toUtf8());
            i += length - 1;
        }
    }
    // Stateless makes a sequence cut off at the end, such as a lone "%C3", an error instead of
    // input to be continued. The conversion runs when the QString is made, so hasError() must be
    // read after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return decoded;
}

}  // namespace platform::router
