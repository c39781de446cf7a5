// Stream notifiers: every yielded value reaches listeners, failures become
// the error, and a rebuild or disposal destroys the generator where it waits.
#include "pending_calls.h"

#include "platform/async/microtask.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::state {
namespace {

using testing::PendingCalls;

PendingCalls<int>* feed = nullptr;
int openStreams = 0;
int builds = 0;

// Counts as open while the generator's frame lives, as a method stream held
// in the frame would.
struct OpenStream {
    OpenStream() { ++openStreams; }
    ~OpenStream() { --openStreams; }
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;
};

class Topic : public Notifier<int> {
public:
    int build() override { return 1; }
    void next() { setState(state() + 1); }
};
inline const NotifierProvider<Topic> topicProvider{"topicProvider"};

// Yields the fed values times the topic, until a value of 0.
class Ticks : public StreamNotifier<int> {
public:
    QCoro::AsyncGenerator<int> build() override {
        ++builds;
        const int factor = ref().watch(topicProvider);
        const OpenStream open;
        while (true) {
            const int value = co_await abandonable(feed->call());
            if (value == 0) co_return;
            co_yield value * factor;
        }
    }
};
inline const StreamNotifierProvider<Ticks> ticksProvider{"ticksProvider"};

class StreamNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        feed = &calls;
        openStreams = 0;
        builds = 0;
    }
    void TearDown() override { async::drainMicrotasks(); }

    PendingCalls<int> calls;
    Container container;
};

TEST_F(StreamNotifierTest, EveryValueBecomesTheDataAndListenersHearRepeatsToo) {
    std::vector<int> heard;
    auto sub = container.listen(ticksProvider, [&](const AsyncValue<int>& value) {
        if (value.hasValue() && !value.isLoading()) heard.push_back(value.value());
    });
    EXPECT_TRUE(container.read(ticksProvider).isLoading());
    calls.answer(0, 5);
    calls.answer(1, 5);
    calls.answer(2, 7);
    EXPECT_EQ(heard, (std::vector<int>{5, 5, 7}));
    EXPECT_EQ(container.read(ticksProvider).value(), 7);

    // The stream's end keeps the last value.
    calls.answer(3, 0);
    EXPECT_EQ(container.read(ticksProvider).value(), 7);
    EXPECT_EQ(openStreams, 0);
}

TEST_F(StreamNotifierTest, AFailureBecomesTheErrorAndKeepsTheLastValue) {
    auto sub = container.listen(ticksProvider, [](const AsyncValue<int>&) {});
    calls.answer(0, 3);
    calls.fail(1, std::runtime_error("lost"));
    const auto state = container.read(ticksProvider);
    EXPECT_TRUE(state.hasError());
    EXPECT_EQ(state.value(), 3);
    EXPECT_EQ(openStreams, 0);
}

TEST_F(StreamNotifierTest, DisposalDestroysTheGeneratorWhileItWaitsAndItsLateAnswerIsDropped) {
    {
        auto sub = container.listen(ticksProvider, [](const AsyncValue<int>&) {});
        calls.answer(0, 2);
        EXPECT_EQ(openStreams, 1);
    }
    container.dispose();
    async::drainMicrotasks();
    EXPECT_EQ(openStreams, 0);
    // The call the destroyed build waited on ends later: nothing resumes.
    calls.answer(1, 9);
    EXPECT_EQ(calls.count(), 2U);
}

TEST_F(StreamNotifierTest, ARebuildClosesTheOldStreamAndOpensANewOne) {
    std::vector<int> heard;
    auto sub = container.listen(ticksProvider, [&](const AsyncValue<int>& value) {
        if (value.hasValue() && !value.isLoading()) heard.push_back(value.value());
    });
    calls.answer(0, 2);
    container.read(topicProvider.notifier())->next();
    async::drainMicrotasks();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(openStreams, 1);
    // The old build's call answers into nothing; the new one's counts.
    calls.answer(1, 4);
    calls.answer(2, 4);
    EXPECT_EQ(heard, (std::vector<int>{2, 8}));
}

TEST_F(StreamNotifierTest, AListenerMayInvalidateTheStreamFromInsideAValue) {
    int heard = 0;
    auto sub = container.listen(ticksProvider, [&](const AsyncValue<int>& value) {
        if (!value.hasValue() || value.isLoading()) return;
        ++heard;
        container.invalidate(ticksProvider);
    });
    calls.answer(0, 1);
    async::drainMicrotasks();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(openStreams, 1);
    // The retired build stopped at its value; only the new one waits.
    EXPECT_EQ(calls.count(), 2U);
    calls.answer(1, 6);
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace platform::state
