#include "account/minor_declaration.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <time.h>

namespace account {
namespace {

// Runs a test in a time zone of its own: the process's local time follows
// TZ once tzset has read it again.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : previous_(qgetenv("TZ")) { set(zone); }
    ~ZoneScope() { set(previous_.isEmpty() ? "UTC" : previous_.constData()); }

private:
    static void set(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }
    QByteArray previous_;
};

// What the birth-date picker answers: local midnight of the picked day.
QDateTime picked(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime); }
QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}


class AccountAgeTest : public ::testing::TestWithParam<const char*> {};

// The birthday counts on the calendar day the user picked, wherever the
// machine is: east of UTC, reading the picked local midnight in UTC would
// make a child 14 one day early.
TEST_P(AccountAgeTest, TheThresholdIsLocalMidnightOfThePickedBirthday) {
    const ZoneScope zone(GetParam());
    struct Case {
        QDate birth;
        QDateTime now;
        bool under14;
    };
    const Case cases[] = {
        // The exact birthday: 14 from its local midnight on.
        {QDate(2012, 6, 15), localTime(2026, 6, 15), false},
        {QDate(2012, 6, 15), localTime(2026, 6, 14, 23, 59), true},
        // The day before stays under 14 the whole day, also its morning.
        {QDate(2012, 6, 15), localTime(2026, 6, 14, 8, 0), true},
        // 29 February: 1 March in a year without it.
        {QDate(2012, 2, 29), localTime(2026, 2, 28, 23, 59), true},
        {QDate(2012, 2, 29), localTime(2026, 3, 1), false},
        // ...and 29 February itself in a leap year.
        {QDate(2014, 2, 28), localTime(2028, 2, 28), false},
        {QDate(2012, 2, 29), localTime(2040, 2, 28, 12, 0), false},
        {QDate(2026, 2, 28), localTime(2040, 2, 28), false},
        {QDate(2026, 2, 28), localTime(2040, 2, 27, 23, 59), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isUnder14(picked(c.birth.year(), c.birth.month(), c.birth.day()), c.now), c.under14)
            << GetParam() << " born " << c.birth.toString(Qt::ISODate).toStdString() << " at "
            << c.now.toString(Qt::ISODate).toStdString();
    }
    // The same rule with 18 years for the minors' reminder.
    EXPECT_TRUE(isUnderAge(picked(2008, 6, 15), 18, localTime(2026, 6, 14, 23, 59)));
    EXPECT_FALSE(isUnderAge(picked(2008, 6, 15), 18, localTime(2026, 6, 15)));
    // A birth date given in UTC still counts by its local calendar day.
    const QDateTime utcMidnight(QDate(2012, 6, 15), QTime(0, 0), Qt::UTC);
    const QDate localDay = utcMidnight.toLocalTime().date();
    EXPECT_FALSE(isUnder14(utcMidnight, localTime(localDay.year() + 14, localDay.month(), localDay.day())));
}

INSTANTIATE_TEST_SUITE_P(Zones, AccountAgeTest, ::testing::Values("CST-8", "PST8", "UTC"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "EastOfUtc" : info.index == 1 ? "WestOfUtc" : "Utc");
                         });

}  // namespace
}  // namespace account
