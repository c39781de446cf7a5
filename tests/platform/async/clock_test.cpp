/*
 * Checks timers, scheduled calls and sleeping coroutines on a virtual clock that moves when a test
 * calls advance, then checks a few basics on the system clock with the real event loop. The
 * virtual tests use the fixture's clock, which is installed process-wide, so free functions such
 * as sleepFor run on it too. They arm their waits first, advance in steps and compare logs of
 * firing times; a pending count of zero shows that nothing stayed armed. The system clock tests
 * pump events until a condition holds, so they check order and lower bounds instead of exact
 * times.
 */
#include "platform/async/clock.h"
#include "platform/async/timer.h"

#include "virtual_time_test.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace async_testing {
namespace {

using platform::async::OneShotTimer;
using platform::async::PeriodicTimer;
using platform::async::sleepFor;

using AsyncVirtualClock = VirtualTimeTest;

// The name is taken by value because it is read after the suspension, when the caller's temporary
// is gone. The log and the clock are plain pointers and must outlive the wait. An entry joins the
// name and the clock reading at resumption, as in "early@100".
QCoro::Task<> sleepThenLog(milliseconds delay, QString name, std::vector<QString>* log,
                           platform::async::Clock* clock) {
    co_await sleepFor(delay);
    log->push_back(QStringLiteral("%1@%2").arg(name).arg(clock->now().count()));
}

TEST_F(AsyncVirtualClock, WakesSleepersInTimeOrderOnlyWhenTimeReachesThem) {
    std::vector<QString> log;
    auto late = observe(sleepThenLog(300ms, QStringLiteral("late"), &log, &clock));
    auto early = observe(sleepThenLog(100ms, QStringLiteral("early"), &log, &clock));
    auto tie = observe(sleepThenLog(300ms, QStringLiteral("tie"), &log, &clock));
    auto zero = observe(sleepThenLog(0ms, QStringLiteral("zero"), &log, &clock));

    // Even a zero wait does not resume inside the call that started it.
    EXPECT_TRUE(log.empty());
    clock.advance(99ms);
    // The target was 99 ms, yet the entry reads 0: the clock stops at the due time of a call while
    // it fires and does not jump straight to the target.
    EXPECT_EQ(log, (std::vector<QString>{"zero@0"}));
    clock.advance(1ms);
    // 99 + 1 + 199 = 299 ms, one millisecond short of the two 300 ms sleepers.
    clock.advance(199ms);
    EXPECT_FALSE(late->done);
    // From 299 to 400 ms. Both remaining sleepers log 300, in the order they were armed, and the
    // clock still ends on the full 400.
    clock.advance(101ms);

    EXPECT_EQ(log, (std::vector<QString>{"zero@0", "early@100", "late@300", "tie@300"}));
    EXPECT_TRUE(late->done && early->done && tie->done && zero->done);
    EXPECT_EQ(clock.now(), 400ms);
    EXPECT_EQ(clock.pendingCallCount(), 0u);
}

// A heartbeat every 60 s, ten minutes of it, in a few milliseconds of real time.
TEST_F(AsyncVirtualClock, HeartbeatEverySixtySecondsRunsWithoutWaiting) {
    std::vector<milliseconds> beats;
    PeriodicTimer heartbeat(60s, [&] { beats.push_back(clock.now()); });
    heartbeat.start();

    QElapsedTimer real;
    real.start();
    // Beats fall at 60, 120, up to 600 s. The extra 30 s ends the advance between two beats, so
    // the count of ten does not hang on a boundary.
    clock.advance(10min + 30s);

    ASSERT_EQ(beats.size(), 10u);
    for (std::size_t i = 0; i < beats.size(); ++i)
        EXPECT_EQ(beats[i], milliseconds(60s) * static_cast<int>(i + 1));
    EXPECT_LT(real.elapsed(), 1000);

    // The next five minutes would hold five more beats, so an unchanged count proves that stop
    // took effect.
    heartbeat.stop();
    clock.advance(5min);
    EXPECT_EQ(beats.size(), 10u);
}

QCoro::Task<> heartbeatLoop(int beats, std::vector<milliseconds>* at, platform::async::Clock* clock) {
    for (int i = 0; i < beats; ++i) {
        co_await sleepFor(60s);
        at->push_back(clock->now());
    }
}

TEST_F(AsyncVirtualClock, CoroutineThatSleepsInALoopAdvancesInOneGo) {
    std::vector<milliseconds> at;
    auto loop = observe(heartbeatLoop(5, &at, &clock));
    // Each sleep is armed when the one before it resumes, so a single advance has to pick up waits
    // created while it runs. Five sleeps of 60 s end exactly on the 300 s target, which must count
    // as reached.
    clock.advance(5min);
    EXPECT_TRUE(loop->done);
    EXPECT_EQ(at, (std::vector<milliseconds>{60s, 120s, 180s, 240s, 300s}));
}

TEST_F(AsyncVirtualClock, CancelledOrDestroyedTimersNeverFire) {
    int fired = 0;
    {
        // Leaves its scope while still armed, so its destructor has to disarm the pending call.
        OneShotTimer dropped;
        dropped.start(100ms, [&] { ++fired; });
    }
    OneShotTimer cancelled;
    cancelled.start(100ms, [&] { ++fired; });
    cancelled.cancel();
    OneShotTimer restarted;
    restarted.start(100ms, [&] { fired += 10; });
    clock.advance(50ms);
    // Restarting at 50 ms replaces the first action, due at 100, with one due at 150. The
    // increments 1, 10 and 100 differ so that the sum tells which action ran: 100 means the last
    // one alone.
    restarted.start(100ms, [&] { fired += 100; });

    clock.advance(200ms);
    EXPECT_EQ(fired, 100);
    EXPECT_FALSE(restarted.isActive());
    EXPECT_EQ(clock.pendingCallCount(), 0u);
}

TEST_F(AsyncVirtualClock, PeriodicTimerMayDestroyItselfFromItsTick) {
    int ticks = 0;
    std::unique_ptr<PeriodicTimer> timer;
    timer = std::make_unique<PeriodicTimer>(1s, [&] {
        // Destroys the timer while its own tick is still on the stack, so the timer must not touch
        // its members after the callback returns. Ten ticks would fit into the 10 s below; the
        // count stays at 2.
        if (++ticks == 2) timer.reset();
    });
    timer->start();
    clock.advance(10s);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(clock.pendingCallCount(), 0u);
}

class Blinker : public QObject {
public:
    explicit Blinker(int* blinks) : blinks_(blinks) {}

    QCoro::Task<> blinkLater() {
        // The guard lives in the coroutine frame and turns null when the object is destroyed, so
        // it can be read even after the owner is gone. The check must stay ahead of blinks_, which
        // is reached through this.
        QPointer<Blinker> guard(this);
        co_await sleepFor(400ms);
        if (!guard) co_return;
        ++*blinks_;
    }

private:
    int* blinks_;
};

TEST_F(AsyncVirtualClock, SleeperWhoseOwnerIsGoneWakesAndLeavesSafely) {
    int blinks = 0;
    auto* kept = new Blinker(&blinks);
    auto* gone = new Blinker(&blinks);
    auto keptTask = observe(kept->blinkLater());
    auto goneTask = observe(gone->blinkLater());
    // Deleting the object does not end its suspended coroutine. It still wakes at 400 ms and
    // leaves through the guard, which is why its task counts as done although it adds no blink.
    delete gone;

    clock.advance(400ms);
    EXPECT_TRUE(keptTask->done);
    EXPECT_TRUE(goneTask->done);
    EXPECT_EQ(blinks, 1);
    delete kept;
}

TEST_F(AsyncVirtualClock, DrainsMicrotasksBetweenFirings) {
    std::vector<QString> order;
    auto first = clock.callAfter(10ms, [&] {
        order.push_back("first");
        platform::async::scheduleMicrotask([&] { order.push_back("microtask of first"); });
    });
    // Due at the same instant as the first call, so both fire in one advance. The microtask must
    // still run between them, not after the whole batch.
    auto second = clock.callAfter(10ms, [&] { order.push_back("second"); });
    clock.advance(10ms);
    EXPECT_EQ(order, (std::vector<QString>{"first", "microtask of first", "second"}));
}

TEST_F(AsyncVirtualClock, CallsArmedWhileAdvancingFireInTheSameAdvance) {
    std::vector<milliseconds> at;
    // Declared outside the callbacks so that the handles last beyond the callback that assigns
    // them.
    platform::async::ScheduledCall inner;
    platform::async::ScheduledCall last;
    auto outer = clock.callAfter(100ms, [&] {
        inner = clock.callAfter(50ms, [&] {
            at.push_back(clock.now());
            // Armed from a microtask at the end of the advance, for "now".
            platform::async::scheduleMicrotask(
                [&] { last = clock.callAfter(0ms, [&] { at.push_back(clock.now()); }); });
        });
    });
    // 100 + 50 = 150 ms, so the inner call is due right at the target. Its microtask then arms a 0
    // ms call, also due at 150, and that one must fire before advance returns; hence two equal
    // entries.
    clock.advance(150ms);
    EXPECT_EQ(at, (std::vector<milliseconds>{150ms, 150ms}));
}

TEST_F(AsyncVirtualClock, RejectsGoingBackAndAdvancingFromItsOwnTimer) {
    EXPECT_THROW(clock.advance(-1ms), platform::ArgumentError);
    // The nested advance throws inside a timer callback. The error goes to the sink as one report,
    // and the outer advance carries on to 20 ms.
    auto reentrant = clock.callAfter(10ms, [&] { clock.advance(10ms); });
    clock.advance(20ms);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].error.contains("advance")) << reports[0].error.toStdString();
    EXPECT_EQ(clock.now(), 20ms);
}

TEST_F(AsyncVirtualClock, WallTimeFollowsTheClockAndCanBeSet) {
    const auto start = clock.currentDateTime();
    clock.advance(90s);
    EXPECT_EQ(start.msecsTo(clock.currentDateTime()), 90'000);
    const QDateTime evening(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
    clock.setCurrentDateTime(evening);
    clock.advance(1s);
    EXPECT_EQ(clock.currentDateTime(), evening.addSecs(1));
}

TEST(AsyncSystemClock, ShortRealSleepResumesFromTheEventLoop) {
    platform::async::SystemClock system;
    const auto before = system.now();
    auto outcome = observe(system.sleepFor(30ms));
    EXPECT_FALSE(outcome->done);
    ASSERT_TRUE(pumpEventsUntil([&] { return outcome->done; }));
    EXPECT_GE(system.now() - before, 30ms);
}

TEST(AsyncSystemClock, MicrotaskRunsBeforeATimerDueInTheSamePass) {
    platform::async::SystemClock system;
    std::vector<QString> order;
    auto first = system.callAfter(0ms, [&] {
        order.push_back("first");
        platform::async::scheduleMicrotask([&] { order.push_back("microtask"); });
    });
    // Both calls have a zero delay and may be handled in one pass of the event loop, which must
    // still drain microtasks between them.
    auto second = system.callAfter(0ms, [&] { order.push_back("second"); });
    ASSERT_TRUE(pumpEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<QString>{"first", "microtask", "second"}));
}

TEST(AsyncSystemClock, DestroyedCallNeverFires) {
    platform::async::SystemClock system;
    bool fired = false;
    bool later = false;
    system.callAfter(0ms, [&] { fired = true; }).cancel();
    // Due after the cancelled zero-delay call would have had its turn. Without this marker the
    // test could end before a wrong firing showed up.
    auto marker = system.callAfter(20ms, [&] { later = true; });
    ASSERT_TRUE(pumpEventsUntil([&] { return later; }));
    EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace async_testing
