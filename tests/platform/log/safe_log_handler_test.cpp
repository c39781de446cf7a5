#include "platform/log/safe_log_handler.h"

#include "log_secret_patterns.h"
#include "platform/log/secret_forms.h"

#include <QStringList>
#include <QtDebug>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace platform::log {
namespace {

TEST(SafeLogLine, CutsEveryLineAtTheLimit) {
    // A torn preference file once put a million-character line in the log.
    const QString huge = QStringLiteral("parse error: ") + QString(1'000'000, u'x');
    const QString line = safeLogLine(huge);
    EXPECT_LE(line.size(), kMaxLogLineLength);
    EXPECT_TRUE(line.startsWith(QStringLiteral("parse error: xxx")));
    EXPECT_EQ(safeLogLine(QString(kMaxLogLineLength, u'a')), QString(kMaxLogLineLength, u'a'));

    // A stack trace keeps its frames: each line is cut on its own.
    const QString trace = QString(3000, u'a') + u'\n' + QStringLiteral("#1 frame") + u'\n' + QString(2500, u'b');
    const QStringList lines = safeLogLine(trace).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_LE(lines[0].size(), kMaxLogLineLength);
    EXPECT_EQ(lines[1], QStringLiteral("#1 frame"));
    EXPECT_LE(lines[2].size(), kMaxLogLineLength);

    // Never half of a character, wherever the cut falls.
    for (qsizetype prefix = kMaxLogLineLength - 20; prefix < kMaxLogLineLength; ++prefix) {
        const QString cut = safeLogLine(QString(prefix, u'a') + QString::fromUtf8("😀").repeated(20));
        EXPECT_LE(cut.size(), kMaxLogLineLength);
        EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut) << prefix;
    }
}

TEST(SafeLogLine, ASecretPastTheCutIsStillRedacted) {
    const QString line = safeLogLine(QString(kMaxLogLineLength - 30, u'.') + QStringLiteral(R"("accessToken":")") +
                                     secret_forms::kJwt);
    EXPECT_FALSE(line.contains(QStringLiteral("eyJhbGci")));
    EXPECT_TRUE(log_scan::secretsIn(line).isEmpty());
}

TEST(SafeLogHandler, EveryQtMessageIsMadeSafe) {
    QStringList written;
    const LogLineWriter previous = installSafeLogHandler([&](QtMsgType, const QString& line) { written << line; });
    for (const auto& form : secret_forms::secretForms()) qDebug().noquote() << form.text;
    qWarning().noquote() << QString(5000, u'w');
    installSafeLogHandler(previous);

    ASSERT_EQ(written.size(), int(secret_forms::secretForms().size()) + 1);
    for (const auto& form : secret_forms::secretForms()) EXPECT_FALSE(written.join(u'\n').contains(form.secret)) << form.name;
    EXPECT_LE(written.back().size(), kMaxLogLineLength);
}

// Qt's own threads (a network request's, a pool's) may log while the
// process ends, after main has returned: the handler and its patterns must
// still work then. Once, an HTTP thread's warning at exit met the patterns
// already destroyed: the line went out unredacted, or the thread read freed
// memory.
TEST(SafeLogHandlerDeathTest, ThreadsMayLogWhileTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::atomic<int> written{0};
            installSafeLogHandler([](QtMsgType, const QString&) { ++written; });
            for (int i = 0; i < 4; ++i) {
                std::thread([line = QStringLiteral(R"({"accessToken":"%1"})").arg(secret_forms::kJwt)] {
                    for (;;) qWarning().noquote() << line;
                }).detach();
            }
            while (written < 400) std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::Not(::testing::HasSubstr("invalid QRegularExpression")),
                         ::testing::Not(::testing::HasSubstr("c2lnbmF0dXJlLXNlY3JldA")),
                         ::testing::Not(::testing::HasSubstr("ERROR: AddressSanitizer"))));
}

}  // namespace
}  // namespace platform::log
