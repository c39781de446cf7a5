/*
 * Checks that errors of tasks nobody awaits reach the unhandled-error sink together with a context
 * text, whether the task fails later or before it is detached. The last test removes the sink and
 * reads the default log output through a Qt message handler.
 */
#include "platform/async/unawaited.h"

#include "virtual_time_test.h"

#include <QtGlobal>

namespace async_testing {
namespace {

using platform::async::startDetached;

using AsyncUnawaited = VirtualTimeTest;

// Returns an int so that detaching a task whose result is thrown away is covered as well.
QCoro::Task<int> failLater(milliseconds delay) {
    co_await platform::async::sleepFor(delay);
    throw platform::StateError(QStringLiteral("no session"));
}

QCoro::Task<> finishLater(milliseconds delay, bool* finished) {
    co_await platform::async::sleepFor(delay);
    *finished = true;
}

TEST_F(AsyncUnawaited, FailureOfADetachedTaskReachesTheSinkWithItsContext) {
    bool finished = false;
    startDetached(failLater(100ms), QStringLiteral("refreshProfile"));
    startDetached(finishLater(50ms, &finished));
    EXPECT_TRUE(reports.empty());

    clock.advance(100ms);

    EXPECT_TRUE(finished);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error, "Bad state: no session");
    EXPECT_EQ(reports[0].context, "refreshProfile");
}

TEST_F(AsyncUnawaited, TaskThatFailedBeforeBeingDetachedIsStillReported) {
    // The co_return after the throw is never reached, but it makes this lambda a coroutine. The
    // error is then stored in the task instead of leaving the call.
    auto failsAtOnce = []() -> QCoro::Task<> {
        throw platform::ArgumentError(QStringLiteral("empty id"));
        co_return;
    };
    startDetached(failsAtOnce(), QStringLiteral("load"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error, "Invalid argument(s): empty id");
}

// Held at namespace scope because Qt takes the message handler as a plain function pointer, which
// cannot carry captures.
QString captured;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) { captured += message; }

TEST(AsyncUnhandledSink, DefaultSinkLogsTheErrorAndItsStackTrace) {
    platform::async::setUnhandledErrorSink({});
    captured.clear();
    const auto previous = qInstallMessageHandler(captureMessage);
    try {
        throw platform::StateError(QStringLiteral("lost write"));
    } catch (...) {
        platform::async::reportUnhandledError(std::current_exception(), QStringLiteral("saveDraft"));
    }
    // Puts the earlier handler back before the check, so that later messages are not swallowed.
    qInstallMessageHandler(previous);

    // Compares the start alone, up to the first stack frame, since the frames themselves differ
    // between builds.
    EXPECT_TRUE(captured.startsWith("Unhandled error in saveDraft: Bad state: lost write\n#0 "))
        << captured.toStdString();
}

}  // namespace
}  // namespace async_testing
