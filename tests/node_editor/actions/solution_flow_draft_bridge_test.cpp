/*
 * Drives the bridge that carries solution flows from an editor into a node draft, on a virtual
 * clock so that no test waits in real time. A change starts a timer for its key and is written 400
 * ms after the last one, whereas a commit or a flush writes without that delay. Jobs run as
 * coroutines that yield, so after a step the tests drain the microtasks before they look at the
 * draft. The draft, the write counter and the lists of handed-on and removed media belong to the
 * fixture and are filled through the callbacks of the config.
 */
#include "node_editor/actions/solution_flow_draft_bridge.h"

#include "platform/async/clock.h"
#include "platform/async/microtask.h"
#include "spectrum_editor/session/flows/default_solution_flow.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace node_editor::actions;
using namespace std::chrono_literals;
using protocol::Uuid;
using protocol::models::CosIndex;
using protocol::models::SolutionFlowScopeKind;

const Uuid kNode = Uuid::parse(QStringLiteral("1b4e28ba-2fa1-41d2-883f-0016d3cca427"));
const QString kProblem = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");

// A problem flow whose head narrates `text` (so flows tell apart) and may
// cite a pending upload.
FlowPtr flowSaying(const QString& text, const QString& ref = kProblem, const QString& embed = {}) {
    auto flow = editor::defaultSolutionFlow(SolutionFlowScopeKind::problem, ref);
    auto head = flow->segments().front();
    // The doubled backslash leaves \n as an escape for the JSON parser, since a raw line break is
    // not allowed inside a JSON string. The text goes in unescaped, so it must not contain quotes
    // or backslashes.
    QString delta = QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text);
    if (!embed.isEmpty()) delta = QStringLiteral("[{\"insert\":{\"custom\":\"%1\"}},{\"insert\":\"%2\\n\"}]").arg(embed, text);
    return flow->copyWith({.segments = std::vector{head->copyWith({.derivationDelta = delta})}});
}

// Returns the raw delta JSON and not the plain text, which is why the tests look for a word with
// contains. A null flow or a missing delta gives an empty string.
QString textOf(const FlowPtr& flow) { return flow ? flow->segments().front()->derivationDelta().value_or(QString()) : QString(); }

content::media::PendingMediaUpload upload(const QString& id) {
    content::media::PendingMediaUpload made;
    made.embedUuid = id;
    made.nodeId = kNode;
    return made;
}

CosIndexList indexOf(std::initializer_list<QString> keys) {
    CosIndexList list;
    for (const auto& key : keys) list.push_back(CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image")}));
    return list;
}

class SolutionFlowDraftBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { platform::async::setClock(&clock); }
    void TearDown() override {
        // Jobs left over from the test are finished while the clock is still installed; after the
        // next line they would no longer find it.
        platform::async::drainMicrotasks();
        platform::async::setClock(nullptr);
    }

    // Every config made here writes to the same draft and reports to the same counters, so a test
    // can use several of them, for different refs, and check one result.
    std::shared_ptr<SolutionFlowPanelConfig> makeConfig(const QString& ref = kProblem) {
        auto config = std::make_shared<SolutionFlowPanelConfig>();
        config->nodeDraft = draft;
        config->nodeId = kNode;
        config->scopeRefId = ref;
        config->onDraftWritten = [this] { ++written; };
        config->onMediaReferenced = [this](const ReferencedMedia& media) {
            for (const auto& item : media.uploads) handedOn.push_back(item.embedUuid);
        };
        config->removePendingUpload = [this](const QString& id) { removedUploads.push_back(id); };
        config->removeMediaIndexes = [this](const QSet<QString>& keys) { removedIndexes.push_back(keys); };
        return config;
    }
    // Runs the clock forward and lets every job that woke up finish.
    void run(std::chrono::milliseconds by) {
        // Advancing the clock wakes the timers that are due, but their jobs go on as microtasks,
        // so without the drain the draft would still look unchanged.
        clock.advance(by);
        platform::async::drainMicrotasks();
    }
    template <class T>
    void finish(QCoro::Task<T>& task) {
        platform::async::drainMicrotasks();
        // ASSERT_TRUE leaves only this helper, not the test that called it; a task that is not
        // ready is reported as a failure and the test carries on.
        ASSERT_TRUE(task.isReady());
    }
    [[nodiscard]] QString key(const QString& ref = kProblem) const {
        return scopedSolutionFlowKey(kNode, SolutionFlowScopeKind::problem, ref);
    }

    platform::async::VirtualClock clock;
    std::shared_ptr<SolutionFlowDraftBridge> bridge = std::make_shared<SolutionFlowDraftBridge>();
    std::shared_ptr<editor::NodeEditSeed> draft = std::make_shared<editor::NodeEditSeed>();
    int written = 0;
    QStringList handedOn;
    QStringList removedUploads;
    std::vector<QSet<QString>> removedIndexes;
};

TEST_F(SolutionFlowDraftBridgeTest, KeysJoinTheNodeTheScopeKindAndTheTrimmedRef) {
    const auto node = kNode.toString();
    // The blanks around the ref are dropped, so "  p1 " and "p1" share one key and with it one
    // timer and one chain of jobs.
    EXPECT_EQ(scopedSolutionFlowKey(kNode, SolutionFlowScopeKind::problem, QStringLiteral("  p1 ")),
              node + QStringLiteral("::problem::p1"));
    EXPECT_EQ(scopedSolutionFlowKey(kNode, SolutionFlowScopeKind::section, node),
              node + QStringLiteral("::section::") + node);
}

TEST_F(SolutionFlowDraftBridgeTest, ABurstOfChangesWritesOnceWithTheLastFlow400MsAfterIt) {
    const auto config = makeConfig();
    for (int i = 0; i < 10; ++i) {
        bridge->scheduleDraftPersist(flowSaying(QString::number(i)), config);
        run(30ms);
    }
    // The changes come at 0, 30, up to 270 ms and the loop ends at 300. The write is due at 270 +
    // 400 = 670, so 369 ms more stops at 669 with the draft still empty, and the next millisecond
    // triggers it.
    run(369ms);
    EXPECT_TRUE(draft->solutionFlows.empty());
    run(1ms);
    ASSERT_EQ(draft->solutionFlows.size(), 1U);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("9")));
    EXPECT_EQ(written, 1);
    // Timer and chain of a key are removed once its work is done, so finished keys do not pile up
    // in the bridge.
    EXPECT_FALSE(bridge->hasTimer(key()));
    EXPECT_FALSE(bridge->hasChain(key()));
}

TEST_F(SolutionFlowDraftBridgeTest, AChangeWhileAJobWaitsForItsYieldStopsThatJob) {
    const auto config = makeConfig();
    auto first = bridge->enqueuePersist(key(), {config, flowSaying(QStringLiteral("old"))});
    // The job has started and is waiting at its yield when the newer change arrives. On resuming
    // it finds itself outdated and ends without writing, so the old flow cannot reach the draft
    // ahead of the new one.
    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("new")), config);
    finish(first);
    EXPECT_TRUE(draft->solutionFlows.empty());
    EXPECT_EQ(written, 0);
    run(400ms);
    ASSERT_EQ(draft->solutionFlows.size(), 1U);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("new")));
    EXPECT_EQ(written, 1);
}

TEST_F(SolutionFlowDraftBridgeTest, ACommitRightAfterAChangeWritesAtOnceAndNoTimerFiresLater) {
    const auto config = makeConfig();
    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("typed")), config);
    // The commit takes the place of the waiting change. Were its timer left running, "typed" would
    // overwrite "committed" 400 ms later; the 2 s run below goes well past that point.
    auto commit = bridge->replaceDraft(flowSaying(QStringLiteral("committed")), key(), config);
    finish(commit);
    ASSERT_EQ(draft->solutionFlows.size(), 1U);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("committed")));
    EXPECT_FALSE(bridge->hasTimer(key()));
    run(2s);
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("committed")));
}

TEST_F(SolutionFlowDraftBridgeTest, FlushAllEndsOnlyOnceATimedAndARunningKeyAreBothWritten) {
    const QString other = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c9");
    const auto timed = makeConfig();
    const auto running = makeConfig(other);
    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("timed")), timed);
    auto job = bridge->enqueuePersist(key(other), {running, flowSaying(QStringLiteral("running"), other)});
    // One key has just a timer and the other a job under way. The clock is not moved, so the timed
    // flow can be written only because the flush does not wait for its 400 ms.
    auto flush = bridge->flushAll();
    finish(flush);
    ASSERT_EQ(draft->solutionFlows.size(), 2U);
    QStringList texts;
    for (const auto& flow : draft->solutionFlows) texts << textOf(flow);
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("timed")));
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("running")));
    EXPECT_TRUE(job.isReady());
}

TEST_F(SolutionFlowDraftBridgeTest, DiscardPutsTheEntryFlowBackAndReleasesOnlyWhatThisOpeningHandedOn) {
    const QString kept = QStringLiteral("11111111-1111-4111-8111-111111111111");
    const QString added = QStringLiteral("22222222-2222-4222-8222-222222222222");
    const auto entryFlow = flowSaying(QStringLiteral("entry"));
    draft->solutionFlows = {entryFlow};
    auto config = makeConfig();
    // Marks the first upload as present before this opening. The discard relies on this set to
    // tell what it may remove.
    config->preexistingUploadKeys = {kept};
    config->entryMediaIndex = indexOf({kept});
    config->mediaState->add(upload(kept), indexOf({kept}).front());
    config->mediaState->add(upload(added), indexOf({added}).front());
    // Has to be captured before the first change is written, because afterwards the draft no
    // longer holds the entry flow.
    const auto snapshot = captureFlowDraftEntry(config->entryMediaIndex, config->preexistingUploadKeys,
                                                SolutionFlowScopeKind::problem, kProblem, nullptr, *draft);
    ASSERT_TRUE(snapshot.hadDraftFlow);
    EXPECT_NE(snapshot.entryFlow, entryFlow);  // a copy, not the draft's record

    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("one"), kProblem, kept), config);
    // Running the full 400 ms after each change gives two separate writes, so each upload is
    // handed on by its own flow instead of the second change replacing the first.
    run(400ms);
    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("two"), kProblem, added), config);
    run(400ms);
    EXPECT_EQ(handedOn, (QStringList{kept, added}));

    const FlowDraftScope scope{kNode, SolutionFlowScopeKind::problem, kProblem, snapshot, draft, config};
    const int writesBefore = written;
    auto discard = bridge->discardToEntrySnapshot(scope);
    finish(discard);
    ASSERT_EQ(draft->solutionFlows.size(), 1U);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("entry")));
    // Both uploads were handed on, but the kept one was there beforehand and may be in use
    // elsewhere in the node, so the added one alone is released, along with its index entry.
    EXPECT_EQ(removedUploads, QStringList{added});
    ASSERT_EQ(removedIndexes.size(), 1U);
    EXPECT_EQ(removedIndexes.front(), QSet<QString>{added});
    EXPECT_TRUE(config->mediaState->handedOn().isEmpty());
    EXPECT_TRUE(config->mediaState->uploads().empty());
    // Putting the entry flow back is itself a write to the draft and is reported once, like any
    // other.
    EXPECT_EQ(written, writesBefore + 1);
}

TEST_F(SolutionFlowDraftBridgeTest, DiscardingAScopeWithoutAnEntryDraftRemovesItWithoutADraftWrittenCall) {
    const QString otherRef = QStringLiteral("other-problem");
    draft->solutionFlows = {flowSaying(QStringLiteral("other"), otherRef)};
    const auto config = makeConfig();
    const auto snapshot = captureFlowDraftEntry({}, {}, SolutionFlowScopeKind::problem, kProblem,
                                                flowSaying(QStringLiteral("saved")), *draft);
    // The draft has no flow for this ref, so the entry flow comes from the saved one passed in.
    // The two facts are kept apart: there is a flow to show, but none to put back into the draft.
    EXPECT_FALSE(snapshot.hadDraftFlow);
    ASSERT_TRUE(snapshot.entryFlow);
    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("edited")), config);
    run(400ms);
    ASSERT_EQ(draft->solutionFlows.size(), 2U);
    written = 0;
    auto discard = bridge->discardToEntrySnapshot({kNode, SolutionFlowScopeKind::problem, kProblem, snapshot, draft, config});
    finish(discard);
    // The scope's flow is removed and the saved one is not written in its place, so the draft is
    // as it was on entry. The flow of the other ref is left alone.
    ASSERT_EQ(draft->solutionFlows.size(), 1U);
    EXPECT_EQ(draft->solutionFlows.front()->scopeRefId(), otherRef);
    EXPECT_EQ(written, 0);
}

TEST_F(SolutionFlowDraftBridgeTest, AProblemWithAliasesReplacesEveryFlowUnderItsIdsAndFilesUnderTheCanonicalId) {
    const QString canonical = QStringLiteral("canonical-id");
    const QString temp = QStringLiteral("temp-id");
    const QString alias = QStringLiteral("alias-id");
    // Three of the four flows belong to the problem, under its canonical, temporary and alias ids,
    // the last with a leading blank that is trimmed before comparing. All three give way to one
    // new flow, so the count goes from 4 to 2.
    draft->solutionFlows = {flowSaying(QStringLiteral("a"), canonical), flowSaying(QStringLiteral("b"), temp),
                            flowSaying(QStringLiteral("keep"), QStringLiteral("unrelated")),
                            flowSaying(QStringLiteral("c"), QStringLiteral(" ") + alias)};
    auto config = makeConfig(temp);
    config->aliases = editor::ProblemContentAliases{.canonicalId = canonical, .tempId = temp, .aliases = {alias}};
    auto commit = bridge->replaceDraft(flowSaying(QStringLiteral("new"), temp), scopedSolutionFlowKey(kNode, SolutionFlowScopeKind::problem, temp), config);
    finish(commit);
    ASSERT_EQ(draft->solutionFlows.size(), 2U);
    EXPECT_EQ(draft->solutionFlows.front()->scopeRefId(), QStringLiteral("unrelated"));
    // The new flow was made under the temporary id and is refiled under the canonical one, then
    // added at the end behind the flow that stayed.
    EXPECT_EQ(draft->solutionFlows.back()->scopeRefId(), canonical);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("new")));
}

TEST_F(SolutionFlowDraftBridgeTest, AfterDisposalNeitherAQueuedJobNorAWaitingTimerWrites) {
    const auto config = makeConfig();
    auto queued = bridge->enqueuePersist(key(), {config, flowSaying(QStringLiteral("queued"))});
    bridge->scheduleDraftPersist(flowSaying(QStringLiteral("timed")), makeConfig(QStringLiteral("second")));
    bridge->dispose();
    // Disposal does not leave the task hanging: the queued job still completes, only without
    // writing, so code that awaits it goes on.
    finish(queued);
    run(1s);
    EXPECT_TRUE(draft->solutionFlows.empty());
    EXPECT_EQ(written, 0);
}

TEST_F(SolutionFlowDraftBridgeTest, AFailingPersistIsLoggedAndTheNextOneOfTheKeyStillWrites) {
    auto failing = makeConfig();
    // The exception is thrown in the middle of the persist. It must not break the chain of the
    // key, because the second job is queued behind the first and would otherwise never run.
    failing->currentMediaIndex = []() -> CosIndexList { throw std::runtime_error("index gone"); };
    auto first = bridge->enqueuePersist(key(), {failing, flowSaying(QStringLiteral("lost"))});
    auto second = bridge->enqueuePersist(key(), {makeConfig(), flowSaying(QStringLiteral("kept"))});
    finish(first);
    finish(second);
    ASSERT_EQ(draft->solutionFlows.size(), 1U);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("kept")));
}

TEST_F(SolutionFlowDraftBridgeTest, TheCallbacksScheduleCommitForgetAndDiscardThroughTheBridge) {
    const auto config = makeConfig();
    config->mediaState->add(upload(QStringLiteral("x")), indexOf({QStringLiteral("x")}).front());
    const auto snapshot = captureFlowDraftEntry({}, {}, SolutionFlowScopeKind::problem, kProblem, nullptr, *draft);
    const auto callbacks =
        buildSolutionFlowDraftCallbacks({kNode, SolutionFlowScopeKind::problem, kProblem, snapshot, draft, config}, bridge);
    callbacks.onFlowChanged(flowSaying(QStringLiteral("typed")));
    EXPECT_TRUE(bridge->hasTimer(key()));
    // The commit comes while the timer of the typed change is still waiting, the same order as
    // when a user types and confirms at once.
    auto commit = callbacks.onCommit(flowSaying(QStringLiteral("done")));
    finish(commit);
    EXPECT_TRUE(textOf(draft->solutionFlows.back()).contains(QStringLiteral("done")));
    // Leaving the editor empties its media state but keeps the committed flow in the draft, so the
    // discard below still has something to remove. The snapshot was taken from an empty draft,
    // hence nothing is left at the end.
    callbacks.onExit();
    EXPECT_TRUE(config->mediaState->uploads().empty());
    auto discard = callbacks.onDiscard();
    finish(discard);
    EXPECT_TRUE(draft->solutionFlows.empty());
}

}  // namespace
