/*
 * Opens an edit spectrum against a test server and checks which requests go out, what the local
 * cache holds afterwards, and how the edit lock is held and given back. The tests share the
 * fixture's server, model and container: open() starts a session, awaitLoad() or awaitState()
 * waits for its result, and resetting scope ends it. The lock tests install a virtual clock before
 * opening, so heartbeat ticks come when a test advances time, while server replies still need the
 * real event loop. The pending-media test swaps in a scripted service that teardown removes.
 */
#include "session_io_fixture.h"

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"
#include "spectrum_editor/session/server/session_calls.h"
#include "support/server/captured_log.h"
#include "support/records/server_exception_response.h"
#include "support/server/record_responses.h"
#include "spectrum_editor/session/lock/edit_lock_session.h"

#include <QDir>

namespace {

using namespace session_io_testing;
using editor::MindmapLockHeartbeatState;
using testing_support::awaitTask;

// Keeps the order of requests(), so a test can compare the sequence of calls as one list. Requests
// to other endpoints are left out and cannot upset the comparison.
std::vector<QString> methodsOf(const testing_support::TestServer& server) {
    std::vector<QString> methods;
    for (const auto& request : server.requests())
        if (request.endpoint == QStringLiteral("spectrum") || request.endpoint == QStringLiteral("node"))
            methods.push_back(request.method);
    return methods;
}

class SessionOpenTest : public SessionIoTest {};

TEST_F(SessionOpenTest, OpensFromTheServerUnderTheLockThenFromTheCacheAndReleasesOnceAtClose) {
    open();
    const auto loaded = awaitLoad();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(loaded.record->spectrum()->nodes().size(), 147u);
    // A record fetched from the server has no separate baseline; the second open below, served
    // from the cache, has one.
    EXPECT_FALSE(loaded.remoteBaseline);
    // The touch first; the version asked even without a cache entry.
    EXPECT_EQ(methodsOf(server), (std::vector<QString>{"touchEditSpectrumLock", "getEditSpectrumVersion",
                                                       "findEditSpectrumNodes"}));
    EXPECT_EQ(model->lockHolder(kSpectrumId), kSessionId);
    const auto written = awaitTask(editor::MindmapLocalCacheStore().read(kSpectrumId));
    ASSERT_TRUE(written);
    // 3 is the version of the server's copy. Tests that write a cache entry at 2 make it older
    // than the cloud.
    EXPECT_EQ(written->spectrumVersion, 3);
    EXPECT_TRUE(written->pendingNodeIds.empty());

    const auto state = awaitState();
    EXPECT_EQ(state.historyLength(), 1);
    EXPECT_TRUE(state.isSynced());
    EXPECT_TRUE(state.isSavedLocally());

    scope.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return callsTo("spectrum", "releaseEditSpectrumLock") == 1; }));
    // The wait above ends at the first release. Another 50 ms gives a duplicate time to arrive
    // before the exact count is checked.
    QTest::qWait(50);
    EXPECT_EQ(callsTo("spectrum", "releaseEditSpectrumLock"), 1u);
    EXPECT_FALSE(model->lockHolder(kSpectrumId));

    open();
    const auto again = awaitLoad();
    // Both counts run over the whole test: the node fetch stays at 1 because the cache answered,
    // while the touch rises to 2 because each open takes the lock.
    EXPECT_EQ(callsTo("spectrum", "findEditSpectrumNodes"), 1u);
    EXPECT_EQ(callsTo("spectrum", "touchEditSpectrumLock"), 2u);
    ASSERT_TRUE(again.remoteBaseline);
    EXPECT_TRUE(editor::sameContent(*again.record, *loaded.record));
}

TEST_F(SessionOpenTest, AnotherAuthorsSpectrumIsNotFoundAndTheLoadFails) {
    // The spectrum exists on the server under another owner, so the refusal comes from access and
    // not from a missing record.
    model->addSpectrum(kOtherAuthor, testing_support::buildPhysicsSpectrum({.spectrumId = 2001,
                                                                             .editSpectrumId = 6001,
                                                                             .ownerId = protocol::Uuid::parse(kOtherAuthor)})
                                         .editSpectrum->toJson());
    open(2001);
    try {
        (void)awaitLoad();
        FAIL() << "the load succeeded";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("题谱不存在或无权访问"))) << error.what();
    }
    // The refusal must end the load before the version is asked, which in a normal open is the
    // request right after the touch.
    EXPECT_EQ(callsTo("spectrum", "getEditSpectrumVersion"), 0u);
}

TEST_F(SessionOpenTest, UnsyncedWorkOnAnOlderVersionRaisesTheConflictAndIsEdited) {
    const auto draft = physics.editSpectrum;
    const auto pending = draft->spectrum()->nodes().front()->id();
    // Draft and baseline are the same record, so the pending id alone marks unsynced work. Version
    // 2 against the cloud's 3 then makes the conflict.
    awaitTask(editor::MindmapLocalCacheStore().write(draft, draft, kSpectrumId, 2, {pending}));
    open();
    const auto loaded = awaitLoad();
    // The cached draft itself is opened, so the nodes are not fetched and the pending id comes
    // back with the load.
    EXPECT_EQ(callsTo("spectrum", "findEditSpectrumNodes"), 0u);
    EXPECT_EQ(loaded.pendingNodeIds, std::vector{pending});
    const auto conflict = container->read(editor::mindmapVersionConflictProvider);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->localVersion, 2);
    EXPECT_EQ(conflict->cloudVersion, 3);
    EXPECT_EQ(conflict->editorSessionId, kSessionId);
    EXPECT_EQ(conflict->title, QStringLiteral("高中物理·力电热综合"));
}

TEST_F(SessionOpenTest, ACacheThatNeedsTheServersFlowsIsKeptBesideBeforeTheFetchReplacesIt) {
    // The first problem flow loses its edges: two heads, and the hint sends the load to the server.
    auto json = physics.editSpectrum->toJson();
    json["spectrum"]["solutionFlows"][0]["edges"] = platform::json::Json::array();
    const auto draft = protocol::models::EditSpectrum::fromJson(json);
    const auto pending = draft->spectrum()->nodes().front()->id();
    // Written at the cloud's own version 3, so a version conflict plays no part. The pending id
    // marks work that the fetch would otherwise overwrite.
    awaitTask(editor::MindmapLocalCacheStore().write(draft, draft, kSpectrumId, 3, {pending}));
    testing_support::CapturedLog log;
    open();
    const auto loaded = awaitLoad();
    EXPECT_EQ(callsTo("spectrum", "findEditSpectrumNodes"), 1u);
    // The server's copy has replaced the draft, so the draft's pending id must not carry over to
    // it.
    EXPECT_TRUE(loaded.pendingNodeIds.empty());
    const auto files = QDir(editor::MindmapLocalCacheStore::directory()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    // In name order spectrum_1001.json comes before the same name with a suffix, so files[1] is
    // the copy kept beside the live file.
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("spectrum_1001.json.replaced-")));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[mindmap-cache] unsynchronised work")).size(), 1);
}

TEST_F(SessionOpenTest, AnUnreadableCacheIsSetAsideAndTheServersCopyLoads) {
    QFile file(editor::MindmapLocalCacheStore::fileFor(kSpectrumId));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text stops inside the savedAt string, so it cannot be parsed, although the id and
    // version before the break match the server's.
    file.write(R"({"schemaVersion":2,"spectrumId":1001,"spectrumVersion":3,"savedAt":"2025-03-04T05:06)");
    file.close();
    open();
    (void)awaitLoad();
    EXPECT_EQ(callsTo("spectrum", "findEditSpectrumNodes"), 1u);
    const auto files = QDir(editor::MindmapLocalCacheStore::directory()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("spectrum_1001.json.corrupt-")));
}

TEST_F(SessionOpenTest, AnUndecodableReplyFailsTheLoadAndLeavesTheCacheUntouched) {
    // Set before open() so that it answers the first fetch. The body is valid JSON but not an edit
    // spectrum.
    server.on(QStringLiteral("spectrum"), QStringLiteral("findEditSpectrumNodes"),
              testing_support::Response::json(platform::json::Json::object({{"displayOrder", "first"}})));
    open();
    EXPECT_ANY_THROW((void)awaitLoad());
    // The reply has to be decoded before the cache is written, or a bad file would be waiting for
    // the next open.
    EXPECT_FALSE(QFile::exists(editor::MindmapLocalCacheStore::fileFor(kSpectrumId)));
}

// The lock on the virtual clock: the heartbeat, the probes, and the lock
// taken away by an unanswered probe.
class SessionLockTest : public SessionIoTest {
protected:
    // The override goes in before any open(), so the timers of a session run on virtualClock.
    void SetUp() override {
        SessionIoTest::SetUp();
        clock = std::make_unique<platform::async::ClockOverride>(virtualClock);
    }
    // The base tears down first, with the virtual clock still in place, so that what it ends does
    // not fall back to real time halfway.
    void TearDown() override {
        SessionIoTest::TearDown();
        clock.reset();
    }
    MindmapLockHeartbeatState heartbeat() { return container->read(editor::mindmapLockHeartbeatProvider); }
    void advance(std::chrono::milliseconds by) { virtualClock.advance(by); }
    // Gives the connection id of the first probe subscription on record, or an empty string while
    // there is none. Callers poll it and also ask isStreamOpen before they push to the stream or
    // close it.
    QString probeStream() {
        for (const auto& open : server.streamOpens())
            if (open.method == QStringLiteral("subscribeEditLockProbe")) return open.connectionId;
        return {};
    }

    // Declared before clock, so it is destroyed after the override built on it.
    platform::async::VirtualClock virtualClock;
    std::unique_ptr<platform::async::ClockOverride> clock;
};

TEST_F(SessionLockTest, TheHeartbeatTouchesEverySixtySecondsAfterTheBuild) {
    open();
    (void)awaitLoad();
    EXPECT_EQ(heartbeat(), MindmapLockHeartbeatState::idle);
    // One second short of the interval: the single touch counted below is the one made by opening.
    // The short real wait lets an early tick's request reach the server, where it would be
    // counted.
    advance(std::chrono::seconds(59));
    QTest::qWait(30);
    EXPECT_EQ(callsTo("spectrum", "touchEditSpectrumLock"), 1u);
    advance(std::chrono::seconds(1));
    // Read with no turn of the event loop in between: the tick sets checking at once, and the
    // reply turns it to healthy later.
    EXPECT_EQ(heartbeat(), MindmapLockHeartbeatState::checking);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heartbeat() == MindmapLockHeartbeatState::healthy; }));
    EXPECT_EQ(callsTo("spectrum", "touchEditSpectrumLock"), 2u);
}

TEST_F(SessionLockTest, AnsweredProbesKeepTheLockAndAnUnansweredOneTakesItAway) {
    open();
    (void)awaitLoad();
    // The subscription opens in the background. A probe sent before it is up would go unanswered
    // and cost this session the lock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probeStream().isEmpty() && server.isStreamOpen(probeStream()); }));
    // The touches below go through the same client; the session id alone makes them another
    // session's.
    const QString other = QStringLiteral("9d9a3d1c-7a43-4f0e-8f0a-1b2c3d4e5f60");
    // Another session's touch is probed; this session answers and keeps the lock.
    try {
        (void)awaitTask(editor::calls::touchEditSpectrumLock(*client, kSpectrumId, other));
        FAIL() << "the other session took an answered lock";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("题谱正在另一个编辑会话中编辑")));
    }
    EXPECT_EQ(callsTo("spectrum", "ackEditSpectrumLockProbe"), 1u);
    EXPECT_EQ(model->lockHolder(kSpectrumId), kSessionId);

    // Without the stream nothing answers: the lock passes on, and the next
    // renewal of this session finds it gone.
    server.closeStream(probeStream(), QStringLiteral("gone"));
    // Real time for the closing to take effect before the next touch is probed.
    QTest::qWait(50);
    EXPECT_TRUE(awaitTask(editor::calls::touchEditSpectrumLock(*client, kSpectrumId, other)));
    advance(std::chrono::seconds(60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heartbeat() == MindmapLockHeartbeatState::conflict; }));
    // A conflict does not stop the heartbeat.
    advance(std::chrono::seconds(60));
    // Five touches in all: one from the open, two from the other session and two heartbeats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return callsTo("spectrum", "touchEditSpectrumLock") == 5; }));
}

TEST_F(SessionLockTest, AnAnswerOlderThanTheNewestTickIsDropped) {
    // The client ends any call after 20 s, so a touch can outlast the next
    // tick only with a shorter interval: ticks every 10 s here.
    std::vector<MindmapLockHeartbeatState> states;
    // Built directly, without open(), so that the interval can be passed in. states is declared
    // first because the callback writes to it for as long as lock lives.
    editor::EditLockSession lock(*client, kSpectrumId, kSessionId, [&](MindmapLockHeartbeatState s) { states.push_back(s); },
                                 [] { return true; }, std::chrono::seconds(10));
    testing_support::TestServer::Reply slow;
    int touches = 0;
    server.onDeferred(QStringLiteral("spectrum"), QStringLiteral("touchEditSpectrumLock"),
                      [&](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          // The first reply is moved out and left unanswered until the test calls
                          // slow; later touches are answered true at once.
                          if (++touches == 1) {
                              slow = std::move(reply);
                              return;
                          }
                          reply(testing_support::Response::json(true));
                      });
    lock.start();
    advance(std::chrono::seconds(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return touches == 1; }));
    advance(std::chrono::seconds(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !states.empty() && states.back() == MindmapLockHeartbeatState::healthy; }));
    // The first touch answers last, with a conflict: it decides nothing.
    slow(testing_support::serverExceptionResponse(400, QStringLiteral("编辑锁不匹配"),
                                                  protocol::models::ErrorType::InvalidOperationError));
    QTest::qWait(100);
    // Two ticks give two checking entries and the second reply gives healthy. The late conflict
    // must not add a fourth entry.
    EXPECT_EQ(states, (std::vector<MindmapLockHeartbeatState>{MindmapLockHeartbeatState::checking,
                                                               MindmapLockHeartbeatState::checking,
                                                               MindmapLockHeartbeatState::healthy}));
    // Disposed while states and the handler's captures still exist. The wait after it lets the
    // release reach the server and does not decide the result.
    lock.dispose();
    (void)QTest::qWaitFor([&] { return callsTo("spectrum", "releaseEditSpectrumLock") == 1; });
}

TEST_F(SessionLockTest, ProbesAreAnsweredWithTheTrimmedIdAndOthersAreIgnored) {
    open();
    (void)awaitLoad();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probeStream().isEmpty() && server.isStreamOpen(probeStream()); }));
    const auto push = [&](std::int64_t spectrumId, const char* probeId) {
        server.pushStreamMessage(probeStream(), testing_support::recordEnvelope(*protocol::models::EditLockProbeEvent::create(
                                                    {.spectrumId = spectrumId, .probeId = QString::fromUtf8(probeId)})));
    };
    // Three probes go out and one may be answered: a blank id trims to nothing, 2002 is another
    // spectrum, and "  probe-7  " is acknowledged as "probe-7". The good one goes last, so an
    // answer to either of the others has had its chance by then.
    push(kSpectrumId, "   ");
    push(2002, "elsewhere");
    push(kSpectrumId, "  probe-7  ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return callsTo("spectrum", "ackEditSpectrumLockProbe") == 1; }));
    QTest::qWait(50);
    const auto acks = server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("ackEditSpectrumLockProbe"));
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0].args["probeId"], "probe-7");
    EXPECT_EQ(acks[0].args["editorSessionId"], kSessionId.toStdString());
}

TEST_F(SessionLockTest, AReleaseAnsweredFalseIsLoggedWithTheShortenedSessionId) {
    open();
    (void)awaitLoad();
    // Replaced after the load and before scope.reset(), which is what sends the release.
    server.on(QStringLiteral("spectrum"), QStringLiteral("releaseEditSpectrumLock"), testing_support::Response::json(false));
    testing_support::CapturedLog log;
    scope.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("[mindmap-lock] release")); }));
    // The session id is cut to its first 16 characters and three dots, and the lock writes no
    // other line while closing.
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[mindmap-lock] ")),
              QStringList{QStringLiteral("[mindmap-lock] release returned false spectrumId=1001 sessionId=5b1c7a0e-2f0d-4c...")});
}

}  // namespace

namespace {

// A pending-media service whose upload run is held open or fails for balance.
class ScriptedPendingMedia final : public editor::PendingMediaService {
public:
    QCoro::Task<> restore(platform::state::Ref, std::int64_t spectrumId) override {
        restored.push_back(spectrumId);
        co_return;
    }
    QCoro::Task<> uploadReady(platform::state::Ref) override {
        // Counted before the run fails or waits, so uploads tells how many runs were started, not
        // how many ended.
        ++uploads;
        if (failsForBalance)
            throw std::runtime_error("媒体上传余额不足（需 3 积分）");
        // The test body does not complete held, so the run stays pending until TearDown().
        co_await held.wait();
    }
    void setProblemIdMapping(const platform::state::Ref&, const app::state::ProblemIdMapping&) override {}
    int markReadyAfterSync(const platform::state::Ref&, const std::vector<std::pair<QString, QString>>&,
                           const std::vector<QString>&, const QSet<QString>&) override {
        return 0;
    }

    std::vector<std::int64_t> restored;
    int uploads = 0;
    bool failsForBalance = false;
    platform::async::Completion held;
};

class SessionPendingMediaTest : public SessionIoTest {
protected:
    // Completing held first lets a waiting upload run end. The service is then unregistered, or it
    // would stay in place for later tests, and the base is torn down last.
    void TearDown() override {
        media->held.complete();
        editor::registerPendingMediaService(nullptr);
        SessionIoTest::TearDown();
    }
    std::shared_ptr<ScriptedPendingMedia> media = std::make_shared<ScriptedPendingMedia>();
};

TEST_F(SessionPendingMediaTest, AnUploadRunHeldOpenOrFailingForBalanceLeavesTheSpectrumOpen) {
    editor::registerPendingMediaService(media);
    open();
    // The state arrives while the upload run is still waiting on held, so opening must not wait
    // for that run.
    const auto state = awaitState();
    EXPECT_EQ(state.snapshot().nodes().size(), 147u);
    EXPECT_EQ(media->restored, std::vector<std::int64_t>{kSpectrumId});
    EXPECT_EQ(media->uploads, 1);

    scope.reset();
    // Lets the first session finish closing before the flag changes what the next upload run does.
    QTest::qWait(50);
    media->failsForBalance = true;
    testing_support::CapturedLog log;
    open();
    // The exception from uploadReady() must end in the log and not travel on to whoever waits for
    // the state.
    EXPECT_NO_THROW((void)awaitState());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("EditMindmapNotifier.uploadReadyPendingMedia")); }));
}

}  // namespace
