/*
 * Parses, generates and prints UUIDs held as 16 bytes. Parsing lower-cases a copy of the text,
 * checks it whole and only then packs digit pairs into bytes, so malformed text ends in a
 * FormatError before a value exists. Generated values carry version and variant digits that
 * parsing accepts, and printing puts the hyphens back where parsing expects them.
 */
#include "protocol/uuid.h"

#include "platform/json/json_text.h"
#include "protocol/protocol_errors.h"

#include <QRandomGenerator>

namespace protocol {

namespace {

constexpr std::string_view kInvalid = "The provided UUID is invalid.";
constexpr std::size_t kTextLength = 36;

bool isHyphenAt(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

// Knows only lower-case digits, so text must be lower-cased first; -1 marks any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isUniform(std::string_view text, char digit) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != (isHyphenAt(i) ? '-' : digit)) return false;
    return true;
}

[[noreturn]] void throwInvalid(std::string_view detail = {}) {
    QString message = QString::fromLatin1(kInvalid.data(), static_cast<qsizetype>(kInvalid.size()));
    if (!detail.empty()) message += QLatin1Char(' ') + platform::json::toQString(detail);
    throw FormatError(message);
}

}  // namespace

Uuid Uuid::parse(std::string_view input) {
    if (input.size() != kTextLength) throwInvalid();
    std::string text(input);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    // The two uniform values are recognised first because the digit checks below would refuse
    // them: nil has variant 0, and max has version 15.
    const bool nil = isUniform(text, '0');
    const bool max = isUniform(text, 'f');
    if (!nil && !max) {
        for (std::size_t i = 0; i < kTextLength; ++i) {
            if (isHyphenAt(i) ? text[i] != '-' : hexValue(text[i]) < 0) throwInvalid();
        }
        const int version = hexValue(text[14]);
        if (version > 8) throwInvalid();
        const int variant = hexValue(text[19]);
        if (variant < 8 || variant > 11)
            throwInvalid("The variant digit (the first of the fourth group) must be 8, 9, a or b.");
    }

    Bytes bytes{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < kTextLength; ++i) {
        if (isHyphenAt(i)) continue;
        const auto high = hexValue(text[i]);
        // The inner increment takes the second digit of the pair. Group lengths are even, so a
        // pair never spans a hyphen; "3f" gives 3 << 4 | 15 = 63.
        const auto low = hexValue(text[++i]);
        bytes[at++] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return Uuid(bytes);
}

Uuid Uuid::parse(const QString& text) { return parse(platform::json::toStdString(text)); }

Uuid Uuid::v4() {
    Bytes bytes{};
    QRandomGenerator* random = QRandomGenerator::system();
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const quint32 word = random->generate();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Byte 6 gets 4 as its high half and byte 8 gets 10 as its top two bits: 0xAB becomes 0x4B,
    // and 0xFF becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

bool Uuid::isNil() const { return *this == Uuid(); }

std::string Uuid::toUtf8() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kDigits[bytes_[i] >> 4];
        out += kDigits[bytes_[i] & 0x0F];
    }
    return out;
}

QString Uuid::toString() const { return QString::fromLatin1(toUtf8()); }

}  // namespace protocol
