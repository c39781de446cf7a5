/*
 * Checks when microtasks run: after the current event, in the order queued, ahead of events and
 * timers that come later, and on the main thread whichever thread queued them. Some tests drain
 * the queue by hand; the others pump the real event loop, because the timing against Qt events is
 * what they check.
 */
#include "platform/async/microtask.h"

#include "virtual_time_test.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace async_testing {
namespace {

using platform::async::scheduleMicrotask;

using AsyncMicrotask = VirtualTimeTest;

// Queued delivery keeps the call from running inside this function even when it is already on the
// application's thread.
void postToApp(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

TEST_F(AsyncMicrotask, RunsAfterTheCurrentEventBeforeLaterPostedEventsAndTimers) {
    std::vector<QString> order;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { order.push_back("timer"); });

    postToApp([&] {
        timer.start(0);
        postToApp([&] { order.push_back("posted"); });
        scheduleMicrotask([&] {
            order.push_back("microtask");
            scheduleMicrotask([&] { order.push_back("nested microtask"); });
        });
        order.push_back("event");
    });
    // The five entries are the event, two microtasks, the posted call and the timer. The first
    // three have fixed places; the order of the last two is left open.
    ASSERT_TRUE(pumpEventsUntil([&] { return order.size() == 5; }));

    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], "event");
    EXPECT_EQ(order[1], "microtask");
    // One drain takes microtasks queued by microtasks too.
    EXPECT_EQ(order[2], "nested microtask");
}

TEST_F(AsyncMicrotask, RunInOrderAndAFailingOneDoesNotStopTheRest) {
    std::vector<int> order;
    scheduleMicrotask([&] { order.push_back(1); });
    scheduleMicrotask([] { throw platform::StateError(QStringLiteral("broken microtask")); });
    scheduleMicrotask([&] { order.push_back(3); });
    EXPECT_TRUE(platform::async::hasPendingMicrotasks());

    platform::async::drainMicrotasks();

    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_FALSE(platform::async::hasPendingMicrotasks());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error, "Bad state: broken microtask");
}

// A microtask that waits in a nested event loop (a modal dialog, say) must
// not hold up the microtasks scheduled meanwhile.
TEST_F(AsyncMicrotask, NestedEventLoopStillRunsNewMicrotasks) {
    bool innerRan = false;
    bool outerDone = false;
    scheduleMicrotask([&] {
        scheduleMicrotask([&] { innerRan = true; });
        // Called from within a running microtask. This drain must take the newly queued one
        // instead of returning because an outer drain is in progress.
        platform::async::drainMicrotasks();
        EXPECT_TRUE(innerRan);
        // Cleared so that the second half cannot pass on the first half's result. From here the
        // nested event loop has to run the microtask without an explicit drain.
        innerRan = false;
        scheduleMicrotask([&] { innerRan = true; });
        EXPECT_TRUE(pumpEventsUntil([&] { return innerRan; }, 1000ms));
        outerDone = true;
    });
    ASSERT_TRUE(pumpEventsUntil([&] { return outerDone; }));
}

TEST_F(AsyncMicrotask, ScheduledFromAnotherThreadRunsOnTheMainThread) {
    QThread* ranOn = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        scheduleMicrotask([&] { ranOn = QThread::currentThread(); });
    }));
    worker->start();
    // Returns after the worker has ended, so the microtask is queued before pumping starts and the
    // main thread's event loop is left to run it.
    worker->wait();
    ASSERT_TRUE(pumpEventsUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

}  // namespace
}  // namespace async_testing
