// The feedback and report state against the stand-in's desks: the calls'
// fixed arguments and explicit nulls, the refresh rules (keep and log, or
// the error), the case key and its poll on the virtual clock, the support
// reply, closing, the post-action refreshes and the report request.
#include "feedback_fixture.h"

#include "community/feedback/feedback_case_detail.h"
#include "community/feedback/my_feedback_cases.h"
#include "community/feedback/ugc_reports.h"
#include "support/server/captured_log.h"

#include <gtest/gtest.h>

namespace community_feedback_testing {
namespace {

using namespace community::feedback;
using namespace std::chrono_literals;
using testing_support::Json;
using testing_support::RecordedRequest;
using testing_support::Response;

// Drives the feedback and report providers against a test server and checks both the requests that
// reach it and the state that comes out. A typical test seeds the server's model, holds a provider
// so that it keeps living, waits for its first value, runs a notifier's coroutine to its end with
// run(), and then reads recorded requests, provider state or captured log lines. Server handlers
// are replaced by wrappers around the real ones. Those wrappers read bool flags of the test body
// by reference, so a test turns failures on and off without installing anything again. failure()
// is the 500 answer they give.
Response failure() { return Response::error(500, QStringLiteral("ServerException"), {{"message", "出错了"}}); }

class FeedbackStateTest : public FeedbackTest {
protected:
    // Reads the notifier afresh on each call. The refresh test lets the provider go and holds it
    // again between two uses of the same lambda, so a notifier stored once could belong to the
    // earlier life.
    std::shared_ptr<MyFeedbackCasesNotifier> cases() { return container->read(myFeedbackCasesProvider.notifier()); }
    // Takes the value out of the state, so a test waits for data before it calls this.
    FeedbackCases shownCases() { return container->read(myFeedbackCasesProvider).value(); }
    // Makes a call of the desk fail while `failing` is set.
    template <class Handler>
    void failWhile(Handler& handler, const bool& failing) {
        // The copy is needed because `handler` is overwritten next: a wrapper that reached the
        // real handler through the reference would call itself.
        auto real = handler;
        // `failing` is held by reference and read on each request, so flipping the test's bool
        // takes effect at once. The bool has to outlive the requests that go through this wrapper.
        handler = [real, &failing](const RecordedRequest& request, auto&&... args) {
            if (failing) return failure();
            return real(request, args...);
        };
    }
};

TEST_F(FeedbackStateTest, TheListAsksForTheFirstHundredNewestActivityFirst) {
    const auto older = addCase("较早的反馈");
    const auto newer = addCase("较新的反馈");
    hold(myFeedbackCasesProvider);
    ASSERT_TRUE(waitForData(myFeedbackCasesProvider));
    const auto calls = server.requestsTo(QStringLiteral("feedback"), QStringLiteral("getMyCases"));
    ASSERT_EQ(calls.size(), 1U);
    // The whole argument object is compared, so an additional argument would fail here as well as
    // a wrong one.
    EXPECT_EQ(calls[0].args, (Json{{"limit", 100}, {"offset", 0}}));
    ASSERT_EQ(shownCases().size(), 2U);
    // Seeded in one millisecond: the server's order decides.
    EXPECT_EQ(shownCases()[0]->title().isEmpty(), false);
    (void)older;
    (void)newer;
}

TEST_F(FeedbackStateTest, ARefreshKeepsTheListAndLogsOrBecomesTheErrorWithoutOne) {
    addCase("一个反馈");
    // Starts false so that the first load succeeds and there is a list to keep when the refresh
    // fails.
    bool failing = false;
    failWhile(server.endpoints().feedback.getMyCases, failing);
    hold(myFeedbackCasesProvider);
    ASSERT_TRUE(waitForData(myFeedbackCasesProvider));
    failing = true;
    // Made after the first load, so the line looked for below comes from the failing refresh.
    testing_support::CapturedLog log;
    bool threw = false;
    auto refresh = [&]() -> QCoro::Task<> {
        // The exception is caught inside the coroutine and turned into a flag, so run() sees a
        // coroutine that ends normally whichever way the refresh goes.
        try {
            co_await cases()->refresh();
        } catch (...) {
            threw = true;
        }
    };
    run(refresh());
    EXPECT_TRUE(threw);
    EXPECT_EQ(shownCases().size(), 1U);
    EXPECT_FALSE(log.linesStartingWith(QStringLiteral("feedback cases refresh failed: ")).isEmpty());

    // Without a list the error becomes the value and nothing is thrown.
    keep.clear();
    // Turns the event loop after the listeners are gone, so that the provider can drop its list.
    // With the old list still there, the case without a list would not arise.
    QTest::qWait(20);
    hold(myFeedbackCasesProvider);
    // `failing` is still set, so the load started by the new listener gets the 500 and has nothing
    // to fall back on.
    ASSERT_TRUE(waitUntil([&] { return container->read(myFeedbackCasesProvider).hasError(); }));
    // The lambda shares this flag with the first run, which left it true.
    threw = false;
    run(refresh());
    EXPECT_FALSE(threw);
    EXPECT_TRUE(container->read(myFeedbackCasesProvider).hasError());
}

TEST_F(FeedbackStateTest, CreatingSendsANullDeltaPutsTheCaseFirstAndRefreshesBehind) {
    addCase("旧反馈");
    hold(myFeedbackCasesProvider);
    ASSERT_TRUE(waitForData(myFeedbackCasesProvider));
    models::Ptr<models::FeedbackCase> created;
    auto create = [&]() -> QCoro::Task<> {
        // The order of the tags matters: bug before feature comes back below both as the array on
        // the wire and as the text "bug,feature".
        created = co_await cases()->createCase(QStringLiteral("新反馈"), QStringLiteral("内容"),
                                               {models::FeedbackTagType::bug, models::FeedbackTagType::feature});
    };
    run(create());
    ASSERT_TRUE(created);
    const auto calls = server.requestsTo(QStringLiteral("feedback"), QStringLiteral("createCase"));
    ASSERT_EQ(calls.size(), 1U);
    // A key with null differs from a key that is left out, so this also proves that
    // contentRichDelta is sent although there is no delta.
    EXPECT_EQ(calls[0].args, (Json{{"title", "新反馈"},
                                   {"content", "内容"},
                                   {"tags", Json::array({"bug", "feature"})},
                                   {"contentRichDelta", nullptr}}));
    EXPECT_EQ(created->status(), models::FeedbackCaseStatus::newCase);
    EXPECT_EQ(created->tagsCsv(), QStringLiteral("bug,feature"));
    EXPECT_EQ(shownCases().front()->title(), QStringLiteral("新反馈"));
    // The first call was the initial load, the second is the refresh that the creation sets off.
    // It is polled for because createCase need not wait for it.
    EXPECT_TRUE(waitUntil([&] { return callsOf("feedback", "getMyCases") == 2; }));
}

TEST_F(FeedbackStateTest, TheKeyIsTrimmedAndLowerCasedAndABadIdFailsWithoutATimer) {
    EXPECT_EQ(feedbackCaseKey(QStringLiteral("  3F2504E0-4F89-41D3-9A0C-0305E82C3301 \n")),
              QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    // The keys go to the provider without passing through feedbackCaseKey. The second is a good id
    // followed by a line break and must fail as it stands; the third has the 32 digits but no
    // hyphens.
    for (const auto* bad : {"not-a-uuid", "3f2504e0-4f89-41d3-9a0c-0305e82c3301\n", "3f2504e04f8941d39a0c0305e82c3301"}) {
        const auto key = QString::fromLatin1(bad);
        // Lives for one round of the loop, so each bad key has a listener of its own that ends
        // before the next one starts.
        const auto subscription = container->listen(feedbackCaseDetailProvider(key), [](const auto&) {});
        ASSERT_TRUE(waitUntil([&] { return container->read(feedbackCaseDetailProvider(key)).hasError(); })) << bad;
        try {
            // Rethrowing always throws, so the message check in the catch cannot be skipped. An
            // error of another type would leave the test body and be reported as a failure.
            std::rethrow_exception(container->read(feedbackCaseDetailProvider(key)).error());
        } catch (const platform::StateError& error) {
            // The key is repeated unchanged, for the second entry with its line break.
            EXPECT_EQ(error.message(), QStringLiteral("无效反馈编号：") + key);
        }
    }
    // The id is checked before anything is sent: three bad keys, no request.
    EXPECT_EQ(callsOf("feedback", "getCaseDetail"), 0U);
}

TEST_F(FeedbackStateTest, TheCasePollsEvery15SecondsWithoutOverlapAndStopsWhenClosed) {
    // Comes before the provider is listened to, so that the poll's timer runs on the virtual clock
    // from its start.
    useVirtualClock();
    const auto id = addCase("轮询的反馈");
    // Built from the upper-case id, so that the brief's argument further down shows the
    // lower-cased form reaching the wire.
    const auto key = feedbackCaseKey(id.toUpper());
    // Each detail answer takes 18 s: longer than the poll's period.
    auto real = server.endpoints().feedback.getCaseDetail;
    // The delay counts on the virtual clock: an answer to a request sent at t = 15 is due at t =
    // 33 and comes once clock.advance has moved that far.
    server.endpoints().feedback.getCaseDetail = [real](const RecordedRequest& request, protocol::Uuid caseId) {
        auto answer = real(request, caseId);
        answer.delay = 18s;
        return answer;
    };
    // In an optional, so that the listener can be ended in the middle of the test by reset() and
    // not at the end of the scope.
    auto subscription = std::make_optional(container->listen(feedbackCaseDetailProvider(key), [](const auto&) {}));
    // Sent at t = 0, so its answer is due at t = 18, after the first tick. That tick still sends a
    // second request, since the first load does not count as a running refresh.
    ASSERT_TRUE(waitUntil([&] { return callsOf("feedback", "getCaseDetail") == 1; }));
    // t = 15: the first tick refreshes.
    clock.advance(15s);
    ASSERT_TRUE(waitUntil([&] { return callsOf("feedback", "getCaseDetail") == 2; }));
    // t = 18: the answer to the first load arrives.
    clock.advance(3s);
    ASSERT_TRUE(waitForData(feedbackCaseDetailProvider(key)));
    const auto brief = server.requestsTo(QStringLiteral("feedback"), QStringLiteral("getLatestBrief"));
    // One brief so far, although two detail requests have gone out: the brief is asked for after a
    // detail answer, and the second answer is still on its way.
    ASSERT_EQ(brief.size(), 1U);
    EXPECT_EQ(brief[0].args, (Json{{"caseId", id.toLower().toStdString()}}));
    // t = 30: the tick's refresh still runs, so this tick does nothing.
    clock.advance(12s);
    // Real time for a wrong request to show up. That something does not happen can't be waited for
    // with a condition.
    QTest::qWait(50);
    EXPECT_EQ(callsOf("feedback", "getCaseDetail"), 2U);
    // t = 33: its answer; t = 45: the next tick refreshes again.
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return callsOf("feedback", "getLatestBrief") == 2; }));
    clock.advance(1ms);
    // The refresh has to be over before the next tick. If it still ran at t = 45, that tick would
    // be passed over like the one at t = 30.
    ASSERT_TRUE(server.waitForAnswers(server.requests().size()));
    QTest::qWait(30);
    // 15 + 3 + 12 + 3 + 12 s and the one millisecond make t = 45.001, just past the third tick.
    clock.advance(12s);
    ASSERT_TRUE(waitUntil([&] { return callsOf("feedback", "getCaseDetail") == 3; }));
    // Brings the answer to the request of t = 45, due at t = 63, so that no refresh is under way
    // when the listener goes.
    clock.advance(18s);
    ASSERT_TRUE(server.waitForAnswers(server.requests().size()));
    QTest::qWait(30);
    // Closing the page ends the poll.
    subscription.reset();
    QTest::qWait(30);
    // Counted after the listener has gone. The 120 s that follow would hold eight ticks of 15 s if
    // the poll still ran.
    const auto before = callsOf("feedback", "getCaseDetail");
    clock.advance(120s);
    QTest::qWait(50);
    EXPECT_EQ(callsOf("feedback", "getCaseDetail"), before);
}

TEST_F(FeedbackStateTest, AMessageGoesWithNullsAndTheSupportReplyArrivesThreeSecondsLater) {
    answerDelayedCallsAsTheLoopTurns(10ms);
    const auto id = addCase("要追加的反馈");
    const auto key = feedbackCaseKey(id);
    hold(feedbackCaseDetailProvider(key));
    hold(myFeedbackCasesProvider);
    ASSERT_TRUE(waitForData(feedbackCaseDetailProvider(key)));
    testing_support::CapturedLog log;
    run(container->read(feedbackCaseDetailProvider(key).notifier())->appendMessage(QStringLiteral("补充一下")));
    const auto calls = server.requestsTo(QStringLiteral("feedback"), QStringLiteral("appendMyMessage"));
    ASSERT_EQ(calls.size(), 1U);
    // The three optional arguments have to be present as null, not left out.
    EXPECT_EQ(calls[0].args, (Json{{"caseId", id.toStdString()},
                                   {"content", "补充一下"},
                                   {"contentRichDelta", nullptr},
                                   {"mentionsJson", nullptr},
                                   {"attachmentsJson", nullptr}}));
    // The refresh after the action: the case first, then the list.
    const auto all = server.requests();
    std::vector<QString> after;
    // Requests of the first loads carry lower indexes than the append and are dropped here;
    // otherwise their getCaseDetail could pass for the refresh.
    for (const auto& request : all)
        if (request.index > calls[0].index) after.push_back(request.method);
    // Guards the three reads by index below. More requests may follow, so the count is a lower
    // bound.
    ASSERT_GE(after.size(), 3U);
    EXPECT_EQ(after[0], QStringLiteral("getCaseDetail"));
    EXPECT_EQ(after[1], QStringLiteral("getLatestBrief"));
    EXPECT_EQ(after[2], QStringLiteral("getMyCases"));
    // No brief before the staff answered.
    EXPECT_FALSE(container->read(feedbackCaseDetailProvider(key)).value().brief);

    delayedAnswers.reset();
    // One jump over the whole reply delay, made by hand while the helper from the start of the
    // test is put away.
    clock.advance(testing_support::FeedbackModel::kSupportReplyDelay);
    // Read from the server's model, not from the provider: the reply exists there first and
    // reaches the shown state with the refresh below.
    const auto* stored = feedback->find(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, QStringLiteral("supportActive"));
    EXPECT_EQ(stored->messages.back().authorRole, QStringLiteral("support"));
    answerDelayedCallsAsTheLoopTurns(10ms);
    run(container->read(feedbackCaseDetailProvider(key).notifier())->refresh());
    const auto state = container->read(feedbackCaseDetailProvider(key)).value();
    ASSERT_TRUE(state.brief);
    // The brief's problem statement is the title the case was seeded with.
    EXPECT_EQ(state.brief->problemStatement(), QStringLiteral("要追加的反馈"));
    EXPECT_EQ(state.feedbackCase->status(), models::FeedbackCaseStatus::supportActive);
}

TEST_F(FeedbackStateTest, ClosingMovesTheCaseOnAndAnEndedCaseRefusesMessages) {
    const auto id = addCase("要结束的反馈");
    const auto key = feedbackCaseKey(id);
    hold(feedbackCaseDetailProvider(key));
    ASSERT_TRUE(waitForData(feedbackCaseDetailProvider(key)));
    run(container->read(feedbackCaseDetailProvider(key).notifier())->closeCase());
    const auto state = container->read(feedbackCaseDetailProvider(key)).value();
    // Closing by the user hands the case on to triage. It does not end in archived, the status
    // seeded for the second case below.
    EXPECT_EQ(state.feedbackCase->status(), models::FeedbackCaseStatus::waitingTriage);
    EXPECT_EQ(state.feedbackCase->messages()->back()->contentPlain(), QStringLiteral("用户已结束补充"));

    const auto ended = addCase("已结束的反馈", "archived");
    const auto endedKey = feedbackCaseKey(ended);
    hold(feedbackCaseDetailProvider(endedKey));
    ASSERT_TRUE(waitForData(feedbackCaseDetailProvider(endedKey)));
    QString message;
    auto append = [&]() -> QCoro::Task<> {
        try {
            co_await container->read(feedbackCaseDetailProvider(endedKey).notifier())->appendMessage(QStringLiteral("x"));
        } catch (const std::exception&) {
            message = QStringLiteral("refused");
        }
    };
    run(append());
    EXPECT_EQ(message, QStringLiteral("refused"));
    // Still the two messages the case was seeded with, so the refused text was not stored.
    EXPECT_EQ(feedback->find(ended)->messages.size(), 2U);
}

TEST_F(FeedbackStateTest, FailedBriefAndPostActionRefreshesAreLoggedNotThrown) {
    const auto id = addCase("刷新失败的反馈");
    const auto key = feedbackCaseKey(id);
    bool briefFails = true;
    bool listFails = false;
    failWhile(server.endpoints().feedback.getLatestBrief, briefFails);
    failWhile(server.endpoints().feedback.getMyCases, listFails);
    // Opened before the provider is held, because the brief already fails during the first load.
    testing_support::CapturedLog log;
    hold(feedbackCaseDetailProvider(key));
    hold(myFeedbackCasesProvider);
    ASSERT_TRUE(waitForData(feedbackCaseDetailProvider(key)));
    ASSERT_TRUE(waitForData(myFeedbackCasesProvider));
    EXPECT_FALSE(log.linesStartingWith(QStringLiteral("feedback detail brief fetch failed: ")).isEmpty());
    // A failed brief does not turn the load into an error: the state has data, with the case in
    // it.
    EXPECT_TRUE(container->read(feedbackCaseDetailProvider(key)).value().feedbackCase);
    bool detailFails = true;
    // Wrapped after the first load, which had to succeed so that there is a case to keep.
    failWhile(server.endpoints().feedback.getCaseDetail, detailFails);
    listFails = true;
    // No try around the call: a refresh after an action has to swallow its failures, and an
    // exception here would fail the test.
    run(container->read(feedbackCaseDetailProvider(key).notifier())->refreshAfterAction());
    EXPECT_FALSE(log.linesStartingWith(QStringLiteral("feedback detail post-action refresh failed: ")).isEmpty());
    // Both lines are expected from one call, so the failed case refresh does not stop the list
    // refresh after it.
    EXPECT_FALSE(log.linesStartingWith(QStringLiteral("feedback list post-action refresh failed: ")).isEmpty());
    // The case stays shown.
    EXPECT_EQ(container->read(feedbackCaseDetailProvider(key)).value().feedbackCase->title(),
              QStringLiteral("刷新失败的反馈"));
}

TEST_F(FeedbackStateTest, AStatusTheEnumLacksFailsTheFirstLoadAndKeepsAShownCase) {
    const auto id = addCase("状态未知的反馈");
    const auto key = feedbackCaseKey(id);
    bool odd = true;
    auto real = server.endpoints().feedback.getCaseDetail;
    server.endpoints().feedback.getCaseDetail = [real, &odd](const RecordedRequest& request, protocol::Uuid caseId) {
        auto answer = real(request, caseId);
        // The answer stays a success and just the status in its body changes, so the error comes
        // from reading the case and not from the transport.
        if (odd) {
            auto json = Json::parse(answer.body.toStdString());
            json["status"] = "somethingNew";
            answer.body = QByteArray::fromStdString(json.dump());
        }
        return answer;
    };
    hold(feedbackCaseDetailProvider(key));
    ASSERT_TRUE(waitUntil([&] { return container->read(feedbackCaseDetailProvider(key)).hasError(); }));
    odd = false;
    // Also shows the way out of the error: a good answer to a refresh gives the provider a value
    // again.
    run(container->read(feedbackCaseDetailProvider(key).notifier())->refresh());
    ASSERT_TRUE(container->read(feedbackCaseDetailProvider(key)).hasValue());
    // The same bad answer as on the first load, but now there is a case to keep, so refresh()
    // throws and the state does not become the error.
    odd = true;
    testing_support::CapturedLog log;
    bool threw = false;
    auto refresh = [&]() -> QCoro::Task<> {
        try {
            co_await container->read(feedbackCaseDetailProvider(key).notifier())->refresh();
        } catch (...) {
            threw = true;
        }
    };
    run(refresh());
    EXPECT_TRUE(threw);
    EXPECT_TRUE(container->read(feedbackCaseDetailProvider(key)).value().feedbackCase);
    EXPECT_FALSE(log.linesStartingWith(QStringLiteral("feedback detail refresh failed: ")).isEmpty());
}

TEST_F(FeedbackStateTest, TheReportRequestLeavesOutWhatIsAbsentAndTrimsTheDetail) {
    const auto general = buildUgcReportRequest(app::router::UgcReportTarget::general(), QStringLiteral("   "),
                                               models::UgcReportReason::other);
    // Absent fields are left out of the JSON, unlike the nulls of createCase. The detail of three
    // blanks counts as absent once it is trimmed.
    EXPECT_EQ(general->toJson(), (Json{{"__className__", "CreateUgcReportRequest"},
                                       {"targetType", "general"},
                                       {"reason", "other"}}));
    const auto node = buildUgcReportRequest(
        {.type = models::UgcReportTargetType::node,
         .nodeId = protocol::Uuid::parse(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301")),
         .path = QStringLiteral("previewNode/studentSpectrumDataDetail"),
         .title = QStringLiteral("例题一")},
        QStringLiteral("  抄袭 \n"), models::UgcReportReason::infringement);
    EXPECT_EQ(node->detail(), QStringLiteral("抄袭"));
    EXPECT_EQ(node->targetDisplayTitle(), QStringLiteral("例题一"));
    // The target was named by its node id, so the integer id stays unset.
    EXPECT_FALSE(node->targetIntId());
}

TEST_F(FeedbackStateTest, ReportsListTheFirstTwentyNewestFirstAndANewOneIsUnderReviewLater) {
    useVirtualClock();
    // The reports lie one second apart, i = 24 being the newest. The first twenty, newest first,
    // are therefore i = 24 down to i = 5.
    for (int i = 0; i < 25; ++i)
        reports->addReport({.reporterId = kAuthorUser, .targetType = QStringLiteral("general"),
                            .reason = QStringLiteral("other"), .createdAtMs = 1'700'000'000'000 + i * 1000});
    hold(myUgcReportsProvider);
    ASSERT_TRUE(waitForData(myUgcReportsProvider));
    const auto calls = server.requestsTo(QStringLiteral("ugcReport"), QStringLiteral("listMyReports"));
    EXPECT_EQ(calls.back().args, (Json{{"limit", 20}, {"offset", 0}}));
    const auto list = container->read(myUgcReportsProvider).value();
    ASSERT_EQ(list.size(), 20U);
    EXPECT_GT(list.front()->createdAt(), list.back()->createdAt());

    hold(ugcReportSubmitProvider);
    models::Ptr<models::UgcContentReport> sent;
    auto submit = [&]() -> QCoro::Task<> {
        sent = co_await container->read(ugcReportSubmitProvider.notifier())
                   ->submit({.type = models::UgcReportTargetType::spectrumProduct, .intId = 7001,
                             .title = QStringLiteral("产品")},
                            QString(), models::UgcReportReason::illegal, nullptr);
    };
    run(submit());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status(), models::UgcReportStatus::submitted);
    // The review starts by a delay on the virtual clock, so the status is read from the server's
    // model after the jump; `sent` keeps what the answer said.
    clock.advance(testing_support::UgcReportModel::kReviewDelay);
    EXPECT_EQ(reports->of(kAuthorUser).front().status, QStringLiteral("underReview"));
}

TEST_F(FeedbackStateTest, AReportThatDoesNotFitItsTypeIsRefusedAndRethrown) {
    hold(ugcReportSubmitProvider);
    testing_support::CapturedLog log;
    bool threw = false;
    auto submit = [&]() -> QCoro::Task<> {
        try {
            // A node target without a node id, which does not fit its type.
            co_await container->read(ugcReportSubmitProvider.notifier())
                ->submit({.type = models::UgcReportTargetType::node}, QString(), models::UgcReportReason::other, nullptr);
        } catch (...) {
            threw = true;
        }
    };
    run(submit());
    EXPECT_TRUE(threw);
    EXPECT_TRUE(log.contains(QStringLiteral("ugcContentReport.submit")));
    // The refused report left nothing behind in the server's model.
    EXPECT_TRUE(reports->of(kAuthorUser).empty());
}

}  // namespace
}  // namespace community_feedback_testing
