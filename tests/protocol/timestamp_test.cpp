/*
 * Timestamps are checked here from text, epoch milliseconds and QDateTime, mostly by writing them
 * back as UTC text and comparing. Two parameterized suites list the accepted and the refused
 * texts, and plain tests cover the range limits and microsecond precision. Text without a zone
 * depends on the process's time zone, so those cases run in a fixture that sets TZ and restores it
 * afterwards.
 */
#include "protocol/protocol_errors.h"
#include "protocol/timestamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using protocol::FormatError;
using protocol::RangeError;
using protocol::Timestamp;

struct IsoCase {
    const char* text;
    const char* written;
};

// Texts in every accepted form, and how each is written back in UTC.
class ProtocolTimestampReadWrite : public ::testing::TestWithParam<IsoCase> {};

TEST_P(ProtocolTimestampReadWrite, ReadsAndWritesBackInUtc) {
    EXPECT_EQ(Timestamp::parse(std::string_view(GetParam().text)).toIsoUtf8(), GetParam().written);
}

// An offset is subtracted to reach UTC: 08:30 at +08:00 becomes 00:30, and 08:30 at -0130 becomes
// 10:00. Fractions are cut after six digits, not rounded, so .1234567 gives .123456. Output has
// three fraction digits, or six when there are microseconds to keep, so .5 is written as .500.
// Years outside 0 to 9999 carry a sign and six digits.
INSTANTIATE_TEST_SUITE_P(
    Forms, ProtocolTimestampReadWrite,
    ::testing::Values(
        IsoCase{"2026-05-01T08:30:00.000Z", "2026-05-01T08:30:00.000Z"},
        IsoCase{"2026-05-01T08:30:00+08:00", "2026-05-01T00:30:00.000Z"},
        IsoCase{"2026-05-01T08:30:00-0130", "2026-05-01T10:00:00.000Z"},
        IsoCase{"2026-05-01 08:30Z", "2026-05-01T08:30:00.000Z"},
        IsoCase{"20260501T083000Z", "2026-05-01T08:30:00.000Z"},
        IsoCase{"2026-05-01T08:30:00.123456Z", "2026-05-01T08:30:00.123456Z"},
        IsoCase{"2026-05-01T08:30:00.1234567Z", "2026-05-01T08:30:00.123456Z"},
        IsoCase{"2026-05-01T08:30:00.5Z", "2026-05-01T08:30:00.500Z"},
        IsoCase{"2026-05-01T08:30:00,25Z", "2026-05-01T08:30:00.250Z"},
        IsoCase{"2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59.999Z"},
        IsoCase{"0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
        IsoCase{"-000001-12-31T23:59:59Z", "-000001-12-31T23:59:59.000Z"},
        IsoCase{"+012345-06-07T00:00:00Z", "+012345-06-07T00:00:00.000Z"},
        IsoCase{"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"}));

class ProtocolTimestampUnparsable : public ::testing::TestWithParam<const char*> {};

TEST_P(ProtocolTimestampUnparsable, IsAFormatError) {
    EXPECT_THROW((void)Timestamp::parse(std::string_view(GetParam())), FormatError);
}

// Some of these are well shaped but name no real moment, such as 29 February in 2025 or hour 24.
// Others break the form: a zone needs a time before it, so 2026-05-01Z fails, and a decimal point
// needs at least one digit after it. Year +999999 is well formed but beyond the range, and parsing
// reports that as a FormatError too.
INSTANTIATE_TEST_SUITE_P(Texts, ProtocolTimestampUnparsable,
                         ::testing::Values("", "yesterday", "2026-05-01T", "2026-5-1", "2026-13-01",
                                           "2026-02-30T00:00:00Z", "2025-02-29", "2026-05-01T24:00:00Z",
                                           "2026-05-01T08:60Z", "2026-05-01T08:30:00.Z",
                                           "2026-05-01T08:30:00Z trailing", "2026-05-01T08:3",
                                           "2026-05-01T08:30:00+25:00", "2026-05-01Z",
                                           "+999999-01-01T00:00:00Z"));

// The limits are inclusive and lie 100,000,000 days either side of 1970-01-01. One millisecond
// further in either direction throws RangeError, unlike an out-of-range text, which is a
// FormatError.
TEST(ProtocolTimestamp, EpochMillisecondsHaveAFixedRange) {
    EXPECT_EQ(Timestamp::fromMillisecondsSinceEpoch(0).toIsoUtf8(), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(Timestamp::fromMillisecondsSinceEpoch(Timestamp::kMaxMilliseconds).toIsoUtf8(),
              "+275760-09-13T00:00:00.000Z");
    EXPECT_EQ(Timestamp::fromMillisecondsSinceEpoch(-Timestamp::kMaxMilliseconds).toIsoUtf8(),
              "-271821-04-20T00:00:00.000Z");
    EXPECT_THROW((void)Timestamp::fromMillisecondsSinceEpoch(Timestamp::kMaxMilliseconds + 1), RangeError);
    EXPECT_THROW((void)Timestamp::fromMillisecondsSinceEpoch(-Timestamp::kMaxMilliseconds - 1), RangeError);
}

TEST(ProtocolTimestamp, KeepsMicrosecondsThatQDateTimeWouldDrop) {
    const Timestamp t = Timestamp::parse(std::string_view("2026-05-01T08:30:00.000001Z"));
    // The remainder is the part below a millisecond, here the single microsecond from the text.
    EXPECT_EQ(t.microsecondsSinceEpoch() % 1000, 1);
    EXPECT_EQ(t.toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(8, 30), Qt::UTC));
    // QDateTime holds whole milliseconds, so the trip through it loses that microsecond and the
    // output falls back to three fraction digits.
    EXPECT_EQ(Timestamp::fromDateTime(t.toDateTime()).toIsoUtf8(), "2026-05-01T08:30:00.000Z");
}

// A text without a zone is local time; the test fixes the zone itself.
class ProtocolTimestampLocal : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("TZ");
        // The value is copied into a string because setenv may invalidate the pointer that getenv
        // returned. An empty optional records that TZ was not set, which differs from being set to
        // an empty text.
        saved_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("TZ", "Asia/Shanghai", 1);
        // The C library has to reread TZ before local time conversions can be relied on to follow
        // the new zone.
        tzset();
    }
    void TearDown() override {
        // Later tests run in the same process, so the zone must go back to exactly what it was,
        // including not being set.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// Shanghai is eight hours ahead of UTC. 08:30 local is therefore 00:30 UTC, and a bare date means
// local midnight, which is 16:00 UTC on the day before. The last case shows that an explicit Z
// overrides the local zone.
TEST_F(ProtocolTimestampLocal, TextsWithoutAZoneReadAsLocalTime) {
    EXPECT_EQ(Timestamp::parse(std::string_view("2026-05-01T08:30:00")).toIsoUtf8(), "2026-05-01T00:30:00.000Z");
    EXPECT_EQ(Timestamp::parse(std::string_view("2026-05-01")).toIsoUtf8(), "2026-04-30T16:00:00.000Z");
    EXPECT_EQ(Timestamp::parse(std::string_view("2026-05-01T08:30:00Z")).toIsoUtf8(), "2026-05-01T08:30:00.000Z");
}

}  // namespace
