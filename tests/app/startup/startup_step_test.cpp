/*
 * Checks a single start-up step on a virtual clock, then the real program's exit when it has no
 * server address. Each step case runs an action that is quick, slow or failing, and compares the
 * value and the log lines that `runStartupStep` gives. The program test starts a separate process
 * with its own environment and reads its exit code, error output and crash file.
 */
#include "app/startup/run_startup.h"
#include "app/startup/startup_step.h"

#include "platform/async/clock.h"
#include "platform/async/microtask.h"
#include "support/server/captured_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

using namespace std::chrono_literals;
using app::startup::runStartupStep;

namespace {

// Waits on whichever clock is installed, so under the fixture the time passes only through
// `advance`.
QCoro::Task<int> after(std::chrono::milliseconds wait, int value) {
    co_await platform::async::clock().sleepFor(wait);
    co_return value;
}

QCoro::Task<int> failing() {
    throw platform::StateError(QStringLiteral("disk gone"));
    // Makes this a coroutine, so the error is kept in the task and surfaces where the step awaits
    // it, not at the call to `action`.
    co_return 0;
}

// A timeout raised by the action itself is logged like the step's own limit, although no time has
// passed.
QCoro::Task<int> timingOutInside() {
    throw platform::TimeoutError(QStringLiteral("inner"));
    co_return 0;
}

class StartupStepTest : public ::testing::Test {
protected:
    // The clock is installed by pointer, so `TearDown` has to remove it before the member is
    // destroyed.
    void SetUp() override { platform::async::setClock(&clock); }
    void TearDown() override { platform::async::setClock(nullptr); }
    platform::async::VirtualClock clock;
};

TEST_F(StartupStepTest, GivesTheValueOrTheFallbackWithItsLogLines) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<int>()> action;
        int expected;
        QStringList lines;
    } cases[] = {
        {"quick", [] { return after(100ms, 7); }, 7, {"⏳ Startup: quick", "✅ Startup: quick"}},
        {"slow", [] { return after(4s, 7); }, -1, {"⏳ Startup: slow", "⚠️ Startup timed out: slow"}},
        {"inner", timingOutInside, -1, {"⏳ Startup: inner", "⚠️ Startup timed out: inner"}},
        {"broken", failing, -1, {"⏳ Startup: broken", "⚠️ Startup failed: broken -> "}},
    };
    for (auto& c : cases) {
        testing_support::CapturedLog log;
        std::optional<int> result;
        auto step = [&]() -> QCoro::Task<> {
            result = co_await runStartupStep<int>(3s, QString::fromLatin1(c.name), -1, c.action());
        };
        // The task runs at once up to its first wait, so the timers are set before the clock
        // moves. `step` is a named variable because the coroutine uses the lambda's captures after
        // it has suspended.
        auto running = step();
        // Reaches the 3 s limit. The quick action was due at 100 ms and gives 7; the slow one
        // needs 4 s and has lost, so the fallback -1 is used.
        clock.advance(3s);
        platform::async::drainMicrotasks();
        // Now at 5 s, past the slow action's 4 s.
        clock.advance(2s);  // the slow action finishes late; its value is dropped
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
        ASSERT_GE(log.lines().size(), c.lines.size()) << c.name;
        for (int i = 0; i < c.lines.size(); ++i) EXPECT_TRUE(log.lines()[i].startsWith(c.lines[i])) << c.name;
        if (c.expected == -1 && QString::fromLatin1(c.name) == u"broken") {
            EXPECT_TRUE(log.lines()[1].contains(u"disk gone"));
            EXPECT_EQ(log.lines().size(), 3);  // the trace follows
        }
    }
}

class MissingAddressTest : public testing_support::TempDirTest {};

TEST_F(MissingAddressTest, ProgramWithoutAServerAddressExitsWithOneAndLeavesACrashFile) {
    QProcess program;
    auto environment = QProcessEnvironment::systemEnvironment();
    // An address inherited from the environment of the test run must not reach the program.
    environment.remove(QStringLiteral("SERVER_URL"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Home, data and config all lie in the temporary directory, so the search below can find the
    // crash file there.
    environment.insert(QStringLiteral("HOME"), path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/config"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LORVAN_BINARY), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    // Checked first, because an exit code means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString output = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(output.contains(app::startup::kMissingServerAddressMessage)) << output.toStdString();
    EXPECT_FALSE(output.contains("🌐 "));
    QDirIterator crashes(path(), {"crash_*.json"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(crashes.hasNext());
}

}  // namespace
