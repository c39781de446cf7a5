#pragma once

#include <QString>

#include <compare>
#include <functional>
#include <string>
#include <string_view>

namespace protocol {

// An integer of unbounded size, held as validated decimal text. No record
// of the system computes with one; it only passes through.
class BigInt {
public:
    BigInt() : digits_("0") {}

    // An optional sign and one or more decimal digits; leading zeros and a
    // "+" are dropped and "-0" is 0. Throws FormatError otherwise.
    [[nodiscard]] static BigInt parse(std::string_view text);
    [[nodiscard]] static BigInt parse(const QString& text);

    [[nodiscard]] const std::string& toUtf8() const { return digits_; }
    [[nodiscard]] QString toString() const { return QString::fromLatin1(digits_); }

    friend bool operator==(const BigInt&, const BigInt&) = default;

private:
    explicit BigInt(std::string digits) : digits_(std::move(digits)) {}

    std::string digits_;
};

}  // namespace protocol

template <>
struct std::hash<protocol::BigInt> {
    std::size_t operator()(const protocol::BigInt& value) const noexcept {
        return std::hash<std::string>{}(value.toUtf8());
    }
};
