#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace protocol {

// A point in time as the wire carries it: microseconds since
// 1970-01-01T00:00:00Z. QDateTime keeps only milliseconds, and the editing
// session compares records by their JSON text, so a server time must survive
// a read and a write unchanged; QDateTime is made only for display.
class Timestamp {
public:
    // ±100,000,000 days around the epoch.
    static constexpr std::int64_t kMaxMilliseconds = 8'640'000'000'000'000;

    constexpr Timestamp() = default;

    // Both throw RangeError outside ±kMaxMilliseconds.
    [[nodiscard]] static Timestamp fromMicrosecondsSinceEpoch(std::int64_t microseconds);
    [[nodiscard]] static Timestamp fromMillisecondsSinceEpoch(std::int64_t milliseconds);
    [[nodiscard]] static Timestamp fromDateTime(const QDateTime& dateTime);
    [[nodiscard]] static Timestamp now();

    // An ISO-8601 date and time: "[+-]YYYY[YY]-MM-DD" (hyphens optional),
    // optionally "T" or a blank and "HH[:MM[:SS[.fraction]]]", then "Z" or
    // an offset "±HH[:MM]". A text with no zone is local time. Throws
    // FormatError when the text does not parse or names no real date.
    [[nodiscard]] static Timestamp parse(std::string_view text);
    [[nodiscard]] static Timestamp parse(const QString& text);

    [[nodiscard]] constexpr std::int64_t microsecondsSinceEpoch() const { return micros_; }
    // Rounded towards the past, so that -1 µs lies in the millisecond -1.
    [[nodiscard]] std::int64_t millisecondsSinceEpoch() const;
    [[nodiscard]] QDateTime toDateTime() const;

    // UTC, three millisecond digits, three more only when the microseconds
    // are not zero, a signed six-digit year outside 0..9999:
    // "2026-05-01T08:30:00.000Z", "-000001-01-01T00:00:00.000001Z".
    [[nodiscard]] std::string toIsoUtf8() const;
    [[nodiscard]] QString toIsoString() const;
    [[nodiscard]] QString toString() const { return toIsoString(); }

    friend constexpr bool operator==(Timestamp, Timestamp) = default;
    friend constexpr auto operator<=>(Timestamp, Timestamp) = default;

private:
    constexpr explicit Timestamp(std::int64_t micros) : micros_(micros) {}

    std::int64_t micros_ = 0;
};

}  // namespace protocol

template <>
struct std::hash<protocol::Timestamp> {
    std::size_t operator()(protocol::Timestamp t) const noexcept {
        return std::hash<std::int64_t>{}(t.microsecondsSinceEpoch());
    }
};
