/*
 * Checks that post-frame callbacks wait for the next frame, that queueing them asks for a repaint
 * through a hook, and that an error in one does not stop the rest. No window is involved: a test
 * plays the frame by calling runPostFrameCallbacks, and the fixture counts the repaint requests.
 */
#include "platform/async/frame_scheduler.h"

#include "virtual_time_test.h"

namespace async_testing {
namespace {

using platform::async::addPostFrameCallback;
using platform::async::runPostFrameCallbacks;
using platform::async::setRepaintRequestHook;

class AsyncFrameScheduler : public VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        setRepaintRequestHook([this] { ++repaints; });
    }
    void TearDown() override {
        // The hook captures the fixture and must be gone before the fixture is. Clearing it first
        // also keeps leftovers from counting repaints. The loop below is needed because a callback
        // may queue another one.
        setRepaintRequestHook({});
        while (platform::async::hasPostFrameCallbacks()) runPostFrameCallbacks();
        VirtualTimeTest::TearDown();
    }

    int repaints = 0;
};

TEST_F(AsyncFrameScheduler, CallbacksWaitForTheFrameAndRequestOneRepaint) {
    std::vector<QString> order;
    addPostFrameCallback([&] { order.push_back("first"); });
    addPostFrameCallback([&] {
        order.push_back("second");
        addPostFrameCallback([&] { order.push_back("next frame"); });
    });
    EXPECT_TRUE(order.empty());
    // Two callbacks are waiting, but the second found a request already open and made no new one.
    EXPECT_EQ(repaints, 1);

    runPostFrameCallbacks();
    EXPECT_EQ(order, (std::vector<QString>{"first", "second"}));
    // The callback queued during the frame asked for another one.
    EXPECT_EQ(repaints, 2);

    runPostFrameCallbacks();
    EXPECT_EQ(order.back(), "next frame");
    EXPECT_FALSE(platform::async::hasPostFrameCallbacks());
}

TEST_F(AsyncFrameScheduler, FailingCallbackIsReportedAndTheOthersRun) {
    bool after = false;
    addPostFrameCallback([] { throw platform::StateError(QStringLiteral("layout gone")); });
    addPostFrameCallback([&] { after = true; });
    runPostFrameCallbacks();
    EXPECT_TRUE(after);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error, "Bad state: layout gone");
}

TEST_F(AsyncFrameScheduler, NextFrameResumesAfterThePaintAndLateHookIsAskedAtOnce) {
    // With no hook set, the wish for a frame cannot be passed on, so it has to stay pending until
    // a hook arrives.
    setRepaintRequestHook({});
    auto waiting = observe(platform::async::nextFrame());
    EXPECT_EQ(repaints, 0);

    // A window that appears later still learns that a frame is wanted.
    setRepaintRequestHook([this] { ++repaints; });
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(waiting->done);
    runPostFrameCallbacks();
    EXPECT_TRUE(waiting->done);
}

}  // namespace
}  // namespace async_testing
