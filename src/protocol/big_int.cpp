/*
 * Reduces decimal text to one canonical form, which lets equality and hashing work on the text
 * alone.
 */
#include "protocol/big_int.h"

#include "platform/json/json_text.h"
#include "protocol/protocol_errors.h"

namespace protocol {

BigInt BigInt::parse(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        at = 1;
    }
    // Catches both empty text and a lone sign.
    if (at == text.size())
        throw FormatError(QStringLiteral("Could not parse BigInt: ") + platform::json::toQString(text));
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw FormatError(QStringLiteral("Could not parse BigInt: ") + platform::json::toQString(text));
    }
    while (at + 1 < text.size() && text[at] == '0') ++at;
    // At least one digit survives the zero skipping: "-007" becomes "-7", and "-000" becomes "0"
    // without its sign.
    std::string digits(text.substr(at));
    if (negative && digits != "0") digits.insert(digits.begin(), '-');
    return BigInt(std::move(digits));
}

BigInt BigInt::parse(const QString& text) { return parse(platform::json::toStdString(text)); }

}  // namespace protocol
