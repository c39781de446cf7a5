/*
 * Checks the preference store through its shared instance. Writes are tasks to be awaited, while
 * reads answer at once from the values held in memory. A restart is imitated by resetting the
 * instance and fetching it again, after which the values have to come from the file. The fixture
 * supplies the storage these tests run on.
 */
#include "app/preferences/app_preferences.h"

#include "platform/storage/app_directories.h"
#include "support/server/await_task.h"
#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>

using app::preferences::appPreferences;
using testing_support::awaitTask;

namespace {

using AppPreferencesTest = testing_support::PreferencesTest;

TEST_F(AppPreferencesTest, TypedReadsAndWritesSurviveARestart) {
    auto* prefs = awaitTask(appPreferences());
    EXPECT_EQ(awaitTask(appPreferences()), prefs);
    QStringList accounts{"a", "b"};
    awaitTask(prefs->setString("theme", "暗色"));
    awaitTask(prefs->setBool("seen", true));
    awaitTask(prefs->setStringList("accounts", accounts));
    accounts.push_back("c");  // the stored list is a copy
    for (int i = 0; i < 20; ++i) awaitTask(prefs->setString("counter", QString::number(i)));
    awaitTask(prefs->setString("gone", "x"));
    awaitTask(prefs->remove("gone"));

    app::preferences::resetAppPreferencesForTesting();
    auto* again = awaitTask(appPreferences());
    EXPECT_EQ(again->getString("theme"), QStringLiteral("暗色"));
    EXPECT_EQ(again->getBool("seen"), true);
    EXPECT_EQ(again->getStringList("accounts"), (QStringList{"a", "b"}));
    EXPECT_EQ(again->getString("counter"), QStringLiteral("19"));
    EXPECT_FALSE(again->getString("gone"));
    // A stored value of another type throws, whereas a missing key, as just above, gives an empty
    // optional. Callers have to handle the two cases separately.
    EXPECT_THROW((void)again->getBool("theme"), platform::Failure);
    EXPECT_THROW((void)again->getString("accounts"), platform::Failure);
    EXPECT_THROW((void)again->getStringList("seen"), platform::Failure);
}

TEST_F(AppPreferencesTest, InterleavedWritesKeepTheLastValueOfEachKeyAcrossARestart) {
    auto* prefs = awaitTask(appPreferences());
    // The tasks are collected without waiting, so up to 66 writes can overlap: 30 shared, 30 own
    // and 6 flags.
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 30; ++i) {
        writes.push_back(prefs->setString("shared", QString::number(i)));
        writes.push_back(prefs->setString(QStringLiteral("own%1").arg(i % 3), QString::number(i)));
        if (i % 5 == 0) writes.push_back(prefs->setBool("flag", i % 2 == 0));
        // Reads see every write at once, before its file write ends.
        EXPECT_EQ(prefs->getString("shared"), QString::number(i));
    }
    for (auto& write : writes) awaitTask(std::move(write));

    app::preferences::resetAppPreferencesForTesting();
    auto* again = awaitTask(appPreferences());
    EXPECT_EQ(again->getString("shared"), QStringLiteral("29"));
    // The key is i % 3, so the last writes come from i = 27, 28 and 29 in turn.
    EXPECT_EQ(again->getString("own0"), QStringLiteral("27"));
    EXPECT_EQ(again->getString("own1"), QStringLiteral("28"));
    EXPECT_EQ(again->getString("own2"), QStringLiteral("29"));
    EXPECT_EQ(again->getBool("flag"), false);  // the last, i = 25
}

// Both spellings are in the file. Asking for the plain name finds the prefixed entry, and asking
// with the prefix finds nothing, so callers must pass names without it.
TEST_F(AppPreferencesTest, KeysWithoutThePrefixAreNeverSeen) {
    const QString file = platform::storage::AppDirectories::applicationSupport() + "/preferences.json";
    // Opening a QFile for writing does not create missing directories.
    QDir().mkpath(platform::storage::AppDirectories::applicationSupport());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"({"lorvan.theme":"light","theme":"planted"})");
    // Closing flushes the buffered text; the store must not load the file before that.
    out.close();
    auto* prefs = awaitTask(appPreferences());
    EXPECT_EQ(prefs->getString("theme"), QStringLiteral("light"));
    EXPECT_FALSE(prefs->getString("lorvan.theme"));
}

}  // namespace
