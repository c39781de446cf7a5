/*
 * Converts between ISO-8601 text, QDateTime and a signed count of microseconds since the epoch.
 * parse first matches the shape of the text with scan, then checks the calendar ranges, and only
 * then computes days, applies the zone and tests the final bound. toIsoUtf8 runs the other way
 * through civilFromDays. The private constructor checks nothing, so parse and the epoch factories
 * must test the range before they call it. Divisions of possibly negative counts are floored, so
 * times before 1970 split into day and time of day correctly.
 */
#include "protocol/timestamp.h"

#include "platform/json/json_text.h"
#include "protocol/protocol_errors.h"

#include <chrono>
#include <optional>

namespace protocol {

namespace {

constexpr std::int64_t kMicrosPerMilli = 1000;
constexpr std::int64_t kMicrosPerSecond = 1000 * kMicrosPerMilli;
constexpr std::int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// 8.64e18, close below the int64 limit of about 9.22e18. Values must therefore be bounded before
// they are multiplied up to microseconds.
constexpr std::int64_t kMaxMicros = Timestamp::kMaxMilliseconds * kMicrosPerMilli;
constexpr std::int64_t kMaxDays = Timestamp::kMaxMilliseconds / 86'400'000;

// Proleptic Gregorian calendar with a year 0 (astronomical numbering, as
// ISO-8601 has it; QDate has no year 0, so it is not used here).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March, so that a leap day is the last day of its year and does not shift
    // the months after it. January and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too: year -1 gives era -1 and year 399 within it, not era 0
    // with a negative rest.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, with March as month 0: April 1 gives (153 * 1 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and the last term moves day 0 to the epoch. For
    // 1970-01-01: era 4, year 369, day 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Exact inverse of daysFromCivil, with the same March-based years. Day 0 becomes 719468, then era
// 4, year 369, day 306 and month index 10, which is 1970-01-01.
CivilDate civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The remainders are only compared with 0, so negative years work as well, and year 0 is a leap
// year.
bool isLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; parse tests it first.
int daysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Rounds towards minus infinity where C++ division rounds towards zero: -1 by 1000 gives -1, not
// 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

[[noreturn]] void throwUnparsable(std::string_view text) {
    throw FormatError(QStringLiteral("Invalid date format\n") + platform::json::toQString(text));
}

// The parts of a date-time text, before the calendar and the zone are applied.
struct Fields {
    bool negative = false;
    std::int64_t year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t micro = 0;
    // Keeps "Z", which is offset 0, apart from a text without a zone, which is read as local time.
    bool hasZone = false;
    // Positive east of UTC; parse subtracts it from the wall time.
    int offsetMinutes = 0;
};

// A cursor over the text. A read that fails leaves the cursor where it was, which lets callers
// test for optional parts. It holds only a view, so the text must outlive it.
class Scanner {
public:
    Scanner(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    [[nodiscard]] bool atEnd() const { return at_ == text_.size(); }
    [[nodiscard]] bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    bool take(char c) {
        if (!peek(c)) return false;
        ++at_;
        return true;
    }
    bool takeAny(std::string_view set) {
        if (at_ < text_.size() && set.find(text_[at_]) != std::string_view::npos) {
            ++at_;
            return true;
        }
        return false;
    }
    [[nodiscard]] bool digitAt(std::size_t offset = 0) const {
        const std::size_t i = at_ + offset;
        return i < text_.size() && text_[i] >= '0' && text_[i] <= '9';
    }
    // Checks the shape only: "99" is returned as 99, and the ranges are left to the callers.
    std::optional<int> twoDigits() {
        if (!digitAt(0) || !digitAt(1)) return std::nullopt;
        const int value = (text_[at_] - '0') * 10 + (text_[at_ + 1] - '0');
        at_ += 2;
        return value;
    }
    // One or more digits; the first six as microseconds, the rest ignored.
    std::optional<std::int64_t> fraction() {
        if (!digitAt()) return std::nullopt;
        std::int64_t value = 0;
        int count = 0;
        while (digitAt()) {
            if (count < 6) value = value * 10 + (text_[at_] - '0');
            ++count;
            ++at_;
        }
        // Fills short fractions up to microseconds: "5" becomes 500000. Longer ones are cut, not
        // rounded, so "1234567" gives 123456.
        for (; count < 6; ++count) value *= 10;
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_;
};

// Everything after the year: month, day, and the optional time and zone.
std::optional<Fields> scanAfterYear(std::string_view text, std::size_t at, Fields fields) {
    Scanner s(text, at);
    // The result is ignored because the hyphen is optional, and independently of the second one:
    // "2026-0501" is accepted too.
    s.take('-');
    const auto month = s.twoDigits();
    if (!month) return std::nullopt;
    s.take('-');
    const auto day = s.twoDigits();
    if (!day) return std::nullopt;
    fields.month = *month;
    fields.day = *day;
    // A bare date is midnight local time, since hasZone stays false.
    if (s.atEnd()) return fields;

    if (!s.takeAny("Tt ")) return std::nullopt;
    const auto hour = s.twoDigits();
    if (!hour) return std::nullopt;
    fields.hour = *hour;
    // Looks ahead without consuming, so that after "08" a "Z" or "+02" is left for the zone. Once
    // a digit is seen, two are required: "08:3" fails.
    const auto minuteAhead = [&] { return s.digitAt(0) || (s.peek(':') && s.digitAt(1)); };
    if (minuteAhead()) {
        s.take(':');
        const auto minute = s.twoDigits();
        if (!minute) return std::nullopt;
        fields.minute = *minute;
        if (minuteAhead()) {
            s.take(':');
            const auto second = s.twoDigits();
            if (!second) return std::nullopt;
            fields.second = *second;
            if (s.takeAny(".,")) {
                const auto micro = s.fraction();
                if (!micro) return std::nullopt;
                fields.micro = *micro;
            }
        }
    }
    if (s.atEnd()) return fields;

    s.take(' ');
    if (s.takeAny("Zz")) {
        fields.hasZone = true;
    } else {
        // The sign must be read before takeAny moves past it.
        const bool west = s.peek('-');
        if (!s.takeAny("+-")) return std::nullopt;
        const auto hours = s.twoDigits();
        if (!hours) return std::nullopt;
        std::optional<int> minutes = 0;
        if (s.digitAt(0) || (s.peek(':') && s.digitAt(1))) {
            s.take(':');
            minutes = s.twoDigits();
            if (!minutes) return std::nullopt;
        }
        // Checked here because Fields keeps only the combined offset, from which parse could not
        // tell bad parts.
        if (*hours > 23 || *minutes > 59) return std::nullopt;
        fields.hasZone = true;
        // The sign covers hours and minutes together: "-05:30" is -330.
        fields.offsetMinutes = (west ? -1 : 1) * (*hours * 60 + *minutes);
    }
    if (!s.atEnd()) return std::nullopt;
    return fields;
}

// The year takes four to six digits; like a regular expression it tries the
// longest first, so "20260501" and "2026-05-01" both read as 2026.
std::optional<Fields> scan(std::string_view text) {
    Fields fields;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        fields.negative = text[at] == '-';
        ++at;
    }
    std::size_t run = 0;
    while (at + run < text.size() && text[at + run] >= '0' && text[at + run] <= '9') ++run;
    // Longer years are given up only when the rest does not fit the shape. "20260501" fails as
    // 202605 and as 20260 before 2026 fits. Ranges play no part: "202605011" is taken as year
    // 20260, month 50, which parse then rejects.
    for (std::size_t length = std::min<std::size_t>(run, 6); length >= 4; --length) {
        std::int64_t year = 0;
        for (std::size_t i = 0; i < length; ++i) year = year * 10 + (text[at + i] - '0');
        fields.year = fields.negative ? -year : year;
        if (auto result = scanAfterYear(text, at + length, fields)) return result;
    }
    return std::nullopt;
}

int localOffsetSecondsAt(std::int64_t utcMillis) {
    return QDateTime::fromMSecsSinceEpoch(utcMillis, Qt::LocalTime).offsetFromUtc();
}

// The UTC instant whose local wall-clock reading is `wallMicros` (a wall
// time written as if it were UTC). A second look at the offset settles
// instants near a daylight-saving change.
std::int64_t localWallToUtc(std::int64_t wallMicros) {
    // Reads the wall time as UTC for a first offset, then looks again at the instant that gives.
    // Example: a zone goes from +1 to +2 at 01:00 UTC. Wall 01:30 first finds +2 and guesses 23:30
    // UTC, where the offset is +1; the second try, 00:30 UTC, agrees with +1 and is returned.
    const std::int64_t wallMillis = floorDiv(wallMicros, kMicrosPerMilli);
    const std::int64_t first = localOffsetSecondsAt(wallMillis);
    const std::int64_t guess = wallMicros - first * kMicrosPerSecond;
    const std::int64_t second = localOffsetSecondsAt(floorDiv(guess, kMicrosPerMilli));
    if (second == first) return guess;
    const std::int64_t other = wallMicros - second * kMicrosPerSecond;
    // A wall time skipped by the clock change matches neither offset and keeps the first guess: in
    // the same zone 02:30 becomes 00:30 UTC.
    return localOffsetSecondsAt(floorDiv(other, kMicrosPerMilli)) == second ? other : guess;
}

// Expects a value of 0 or more, as zeros would land before a minus sign. Longer numbers are not
// cut.
void appendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

Timestamp Timestamp::fromMicrosecondsSinceEpoch(std::int64_t microseconds) {
    if (microseconds > kMaxMicros || microseconds < -kMaxMicros)
        throw RangeError(QStringLiteral("Time out of range: %1 µs since the epoch").arg(microseconds));
    return Timestamp(microseconds);
}

Timestamp Timestamp::fromMillisecondsSinceEpoch(std::int64_t milliseconds) {
    // Tested before the multiplication below, which then stays within kMaxMicros.
    if (milliseconds > kMaxMilliseconds || milliseconds < -kMaxMilliseconds)
        throw RangeError(QStringLiteral("Time out of range: %1 ms since the epoch").arg(milliseconds));
    return Timestamp(milliseconds * kMicrosPerMilli);
}

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime) {
    return fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch());
}

Timestamp Timestamp::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Timestamp(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

Timestamp Timestamp::parse(std::string_view text) {
    const auto fields = scan(text);
    if (!fields) throwUnparsable(text);
    const Fields& f = *fields;
    // The order of the tests matters: daysInMonth may only be called once the month is known to be
    // valid. A second of 60 and an hour of 24 are rejected.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month) ||
        f.hour > 23 || f.minute > 59 || f.second > 59)
        throwUnparsable(text);

    // Six-digit years reach some 365 million days, too many for microseconds in an int64, so days
    // are bounded before they are multiplied.
    const std::int64_t days = daysFromCivil(f.year, f.month, f.day);
    // Two days of slack for the zone; the exact bound is checked below.
    if (days > kMaxDays + 2 || days < -kMaxDays - 2)
        throw FormatError(QStringLiteral("Time out of range\n") + platform::json::toQString(text));
    std::int64_t micros = days * kMicrosPerDay +
                          ((f.hour * 60 + f.minute) * 60 + f.second) * kMicrosPerSecond + f.micro;
    // An offset is subtracted to reach UTC: 10:30 at +02:00 is 08:30.
    micros = f.hasZone ? micros - f.offsetMinutes * 60 * kMicrosPerSecond : localWallToUtc(micros);
    if (micros > kMaxMicros || micros < -kMaxMicros)
        throw FormatError(QStringLiteral("Time out of range\n") + platform::json::toQString(text));
    return Timestamp(micros);
}

Timestamp Timestamp::parse(const QString& text) { return parse(platform::json::toStdString(text)); }

std::int64_t Timestamp::millisecondsSinceEpoch() const { return floorDiv(micros_, kMicrosPerMilli); }

QDateTime Timestamp::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), Qt::UTC);
}

std::string Timestamp::toIsoUtf8() const {
    // Flooring keeps the rest within 0 to one day less a microsecond. For -1 the day is -1 and the
    // text is "1969-12-31T23:59:59.999999Z".
    const std::int64_t days = floorDiv(micros_, kMicrosPerDay);
    std::int64_t inDay = micros_ - days * kMicrosPerDay;
    const CivilDate date = civilFromDays(days);

    std::string out;
    out.reserve(30);
    if (date.year >= 0 && date.year <= 9999) {
        appendPadded(out, date.year, 4);
    } else {
        out += date.year < 0 ? '-' : '+';
        appendPadded(out, date.year < 0 ? -date.year : date.year, 6);
    }
    out += '-';
    appendPadded(out, date.month, 2);
    out += '-';
    appendPadded(out, date.day, 2);
    out += 'T';
    // Units are peeled off from the smallest up, so after these steps inDay holds whole seconds.
    const std::int64_t micro = inDay % kMicrosPerMilli;
    inDay /= kMicrosPerMilli;
    const std::int64_t milli = inDay % 1000;
    inDay /= 1000;
    appendPadded(out, inDay / 3600, 2);
    out += ':';
    appendPadded(out, inDay / 60 % 60, 2);
    out += ':';
    appendPadded(out, inDay % 60, 2);
    out += '.';
    appendPadded(out, milli, 3);
    if (micro != 0) appendPadded(out, micro, 3);
    out += 'Z';
    return out;
}

QString Timestamp::toIsoString() const { return QString::fromLatin1(toIsoUtf8()); }

}  // namespace protocol
