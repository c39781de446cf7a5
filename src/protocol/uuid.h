#pragma once

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace protocol {

// A UUID as the wire carries it: canonical lower-case text, parsed strictly.
// QUuid is not used for reading because it also takes braces and other forms
// that the server never sends and the records must refuse.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default;  // the nil UUID
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // Lower-cases the text first; it must then be 36 characters and either
    // the nil UUID, the max UUID, or hexadecimal groups 8-4-4-4-12 with a
    // version digit 0..8 and a variant digit 8, 9, a or b. Anything else
    // throws FormatError "The provided UUID is invalid." (with a longer
    // message when only the variant digit is wrong).
    [[nodiscard]] static Uuid parse(std::string_view text);
    [[nodiscard]] static Uuid parse(const QString& text);

    // A random version-4 UUID from the system's secure generator.
    [[nodiscard]] static Uuid v4();

    [[nodiscard]] constexpr const Bytes& bytes() const { return bytes_; }
    [[nodiscard]] bool isNil() const;

    [[nodiscard]] std::string toUtf8() const;
    [[nodiscard]] QString toString() const;

    friend constexpr bool operator==(const Uuid&, const Uuid&) = default;
    friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace protocol

template <>
struct std::hash<protocol::Uuid> {
    std::size_t operator()(const protocol::Uuid& id) const noexcept {
        std::size_t h = 1469598103934665603ULL;
        for (const auto b : id.bytes()) h = (h ^ b) * 1099511628211ULL;
        return h;
    }
};
