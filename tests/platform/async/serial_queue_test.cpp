/*
 * Checks a queue that runs jobs of one key one after another and jobs of different keys side by
 * side. Jobs log their start and end while sleeping on the virtual clock, so the log shows how
 * they interleave. The tests also cover failures, waiting for earlier jobs, and jobs that outlast
 * the queue.
 */
#include "platform/async/serial_queue.h"

#include "virtual_time_test.h"

#include <memory>

namespace async_testing {
namespace {

using platform::async::SerialQueue;

using AsyncSerialQueue = VirtualTimeTest;

// A job that logs when it starts and ends, taking `takes` on the clock.
auto loggedJob(std::vector<QString>* log, QString name, milliseconds takes, bool fails = false) {
    // The captures are copies held in the lambda object, not in the coroutine frame, and they are
    // read again after the sleep. Whoever runs the job must therefore keep the lambda alive until
    // its task ends.
    return [=]() -> QCoro::Task<QString> {
        log->push_back(name + " start");
        co_await platform::async::sleepFor(takes);
        log->push_back(name + " end");
        if (fails) throw platform::StateError(name + " failed");
        co_return name;
    };
}

TEST_F(AsyncSerialQueue, RunsJobsOfOneKeyInOrderAndKeysSideBySide) {
    SerialQueue<QString> queue;
    std::vector<QString> log;
    auto first = observe(queue.enqueue("draft-1", loggedJob(&log, "a1", 300ms)));
    auto second = observe(queue.enqueue("draft-1", loggedJob(&log, "a2", 100ms)));
    auto third = observe(queue.enqueue("draft-1", loggedJob(&log, "a3", 200ms)));
    auto other = observe(queue.enqueue("draft-2", loggedJob(&log, "b1", 50ms)));
    EXPECT_TRUE(queue.isBusy("draft-1"));

    clock.advance(1s);

    // On key draft-1, a1 takes 0 to 300 ms, a2 300 to 400 and a3 400 to 600. On draft-2, b1 takes
    // 0 to 50, so it starts beside a1 and ends first.
    EXPECT_EQ(log, (std::vector<QString>{"a1 start", "b1 start", "b1 end", "a1 end", "a2 start",
                                         "a2 end", "a3 start", "a3 end"}));
    EXPECT_EQ(first->value.value_or(""), "a1");
    EXPECT_EQ(third->value.value_or(""), "a3");
    EXPECT_EQ(other->value.value_or(""), "b1");
    EXPECT_FALSE(queue.isBusy("draft-1"));
    EXPECT_TRUE(queue.busyKeys().empty());
}

TEST_F(AsyncSerialQueue, FailureGoesToItsCallerAndTheChainGoesOn) {
    SerialQueue<int> queue;
    std::vector<QString> log;
    auto failing = observe(queue.enqueue(7, loggedJob(&log, "write1", 100ms, true)));
    auto next = observe(queue.enqueue(7, loggedJob(&log, "write2", 100ms)));
    // There is no co_await or co_return here, so this is a plain function that throws from the
    // call itself and returns no task. The queue must turn that into a failure for the caller and
    // still start the next job.
    auto throwsAtOnce = observe(queue.enqueue(7, []() -> QCoro::Task<QString> {
        throw platform::ArgumentError(QStringLiteral("bad draft"));
    }));
    auto last = observe(queue.enqueue(7, loggedJob(&log, "write3", 100ms)));

    clock.advance(1s);

    EXPECT_EQ(failing->errorText(), "Bad state: write1 failed");
    EXPECT_EQ(next->value.value_or(""), "write2");
    EXPECT_EQ(throwsAtOnce->errorText(), "Invalid argument(s): bad draft");
    EXPECT_EQ(last->value.value_or(""), "write3");
    EXPECT_EQ(log.back(), "write3 end");
    EXPECT_FALSE(queue.isBusy(7));
}

TEST_F(AsyncSerialQueue, WaitForEndsAfterTheJobsEnqueuedBeforeIt) {
    SerialQueue<QString> queue;
    std::vector<QString> log;
    auto idle = observe(queue.waitFor("k"));
    EXPECT_TRUE(idle->done);

    auto job1 = observe(queue.enqueue("k", loggedJob(&log, "j1", 100ms)));
    auto job2 = observe(queue.enqueue("k", loggedJob(&log, "j2", 100ms)));
    auto otherKey = observe(queue.enqueue("other", loggedJob(&log, "o", 500ms)));
    auto waited = observe(queue.waitFor("k"));
    // Covers both keys. The job on "other" ends last, at 500 ms, and so decides when this wait
    // ends.
    auto all = observe(queue.waitForAll());
    auto job3 = observe(queue.enqueue("k", loggedJob(&log, "j3", 100ms)));

    clock.advance(199ms);
    EXPECT_FALSE(waited->done);
    // j1 and j2 end at 100 and 200 ms. The wait on "k" ends there too, while j3, enqueued after
    // the wait, runs until 300.
    clock.advance(1ms);
    EXPECT_TRUE(waited->done);
    EXPECT_FALSE(job3->done);
    EXPECT_FALSE(all->done);
    clock.advance(300ms);
    EXPECT_TRUE(all->done);
    EXPECT_TRUE(job3->done);
}

TEST_F(AsyncSerialQueue, JobsFinishAfterTheQueueIsGone) {
    std::vector<QString> log;
    auto queue = std::make_unique<SerialQueue<int>>();
    auto first = observe(queue->enqueue(1, loggedJob(&log, "first", 100ms)));
    auto second = observe(queue->enqueue(1, loggedJob(&log, "second", 100ms)));
    // One job is running and the other has not started yet. Both must still finish, so the state
    // of the chain cannot live in the queue object alone.
    queue.reset();

    clock.advance(200ms);
    EXPECT_EQ(second->value.value_or(""), "second");
    // Two jobs with two lines each; four entries mean that both ran from start to end.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(AsyncSerialQueue, ManyJobsThatEndAtOnceDoNotDeepenTheStack) {
    SerialQueue<int> queue;
    int ran = 0;
    // The slow first job makes the others queue up behind it; each of them
    // then ends as soon as it starts.
    auto slow = observe(queue.enqueue(1, []() -> QCoro::Task<> { co_await platform::async::sleepFor(10ms); }));
    // Keeping the last outcome is enough: jobs of one key run in order, so its end implies that
    // the ones before it have ended.
    std::shared_ptr<Outcome<void>> last;
    for (int i = 0; i < 20000; ++i)
        last = observe(queue.enqueue(1, [&ran]() -> QCoro::Task<> {
            ++ran;
            co_return;
        }));
    EXPECT_EQ(ran, 0);
    // All 20000 jobs run within this one step. If the end of a job started the next by a nested
    // call, the stack would grow with the number of jobs.
    clock.advance(10ms);
    EXPECT_TRUE(last->done);
    EXPECT_EQ(ran, 20000);
}

}  // namespace
}  // namespace async_testing
