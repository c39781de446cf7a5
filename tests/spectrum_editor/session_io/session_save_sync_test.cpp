/*
 * Follows edits from the notifier through the local save and the server sync, and checks where
 * they end up: the session's state, the cache file and the server's store. Edits go through
 * notifier(), saving and syncing through service(), and the toasts collected by the fake page show
 * what the user was told. The usual order is open(), an edit, runSaveCommand() and sync(); a test
 * that reopens waits for the lock release first. Further tests cover the rollback view, syncs that
 * cost points, the choices in a version conflict and the guards run at quit.
 */
#include "session_io_fixture.h"

#include "account/pages/fake_page_context.h"
#include "app/startup/quit_guards.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/conflict/version_conflict_resolver.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "support/server/balance_ledger.h"

#include <QDir>

namespace {

using namespace session_io_testing;
using account_pages_testing::FakePageContext;
using testing_support::awaitTask;
namespace models = protocol::models;

class SessionSaveSyncTest : public SessionIoTest {
protected:
    void SetUp() override {
        SessionIoTest::SetUp();
        page = std::make_shared<FakePageContext>();
    }
    // The recharge offer is registered outside the fixture's objects, so it is cleared here for
    // every derived test, including those that set none.
    void TearDown() override {
        editor::registerRechargeOffer(nullptr);
        SessionIoTest::TearDown();
    }
    // Read from the container at each call and not stored, so that after a reopen a test does not
    // go on using an object of the earlier session.
    std::shared_ptr<editor::MindmapSaveService> service() {
        return container->read(editor::mindmapSaveServiceProvider.notifier());
    }
    std::shared_ptr<editor::SessionEditMindmapNotifier> notifier() {
        return container->read(editor::editMindmapProvider.notifier());
    }
    // Renames the first problem and adds a problem whose content has only a temporary id.
    models::Ptr<models::ServerNode> editThroughTheNotifier() {
        // Waiting for the state first makes this callable straight after open(), when the load may
        // still be running.
        const auto state = awaitState();
        const auto& first = state.snapshot().nodes()[0];
        // std::nullopt passes no flows along with the node; the flow test below passes a vector in
        // the same place.
        notifier()->upsertNode(first->copyWith({.title = QStringLiteral("牛顿运动定律 例1（改）")}), std::nullopt);
        // The blanks around the temporary id matter to the tests: the sync request carries them
        // unchanged, while the id mapping is keyed by the trimmed "temp-new-1".
        const auto content = models::ProblemContent::create({.content = QStringLiteral(R"({"ops":[{"insert":"新题\n"}]})"),
                                                             .answer = QStringLiteral(R"({"ops":[{"insert":"\n"}]})"),
                                                             .cosIndexes = std::vector<models::Ptr<models::CosIndex>>{},
                                                             .tempId = QStringLiteral("  temp-new-1 ")});
        const auto added = models::ServerNode::create(
            {.childrenIds = std::vector<protocol::Uuid>{},
             .title = QStringLiteral("新增例题"),
             .problems = {models::Problem::create({.name = QStringLiteral("第1题"), .content = content})}});
        notifier()->insertRootAt(added, 1);
        // The caller gets the node as it was inserted. After a sync its id still finds the node in
        // the state, but the saved content is in the state's node and not in this one.
        return added;
    }

    std::shared_ptr<FakePageContext> page;
};

TEST_F(SessionSaveSyncTest, EditSaveSyncCloseAndReopen) {
    open();
    const auto added = editThroughTheNotifier();
    EXPECT_TRUE(notifier()->currentState()->hasUnsavedChanges());

    awaitTask(service()->runSaveCommand(page));
    EXPECT_EQ(page->toasts, QStringList{QStringLiteral("已保存到本地")});
    const auto saved = platform::json::parse(cacheBytes());
    // A local save leaves the version at 3; the sync is what raises it to 4.
    EXPECT_EQ(saved["spectrumVersion"], 3);
    // 147 loaded nodes and the added one.
    EXPECT_EQ(saved["editSpectrum"]["spectrum"]["nodes"].size(), 148u);
    // The draft holds the edits and the baseline does not, so the file alone shows that there is
    // work left to sync.
    EXPECT_NE(saved["editSpectrum"], saved["remoteBaseline"]);
    auto state = *notifier()->currentState();
    // The save brings the history back to the single entry that a fresh load has.
    EXPECT_EQ(state.historyLength(), 1);
    EXPECT_TRUE(state.isSavedLocally());
    EXPECT_FALSE(state.isSynced());

    awaitTask(service()->sync(false, page));
    EXPECT_EQ(page->toasts.last(), QStringLiteral("同步成功"));
    const auto syncs = server.requestsTo(QStringLiteral("node"), QStringLiteral("sync"));
    ASSERT_EQ(syncs.size(), 1u);
    const auto& sent = syncs[0].args["snapshot"];
    EXPECT_EQ(sent["editSpectrumId"], 5001);
    EXPECT_EQ(sent["clientSpectrumVersion"], 3);
    EXPECT_EQ(sent["editorSessionId"], kSessionId.toStdString());
    EXPECT_EQ(sent["nodes"].size(), 148u);
    // insertRootAt() added one root to the three that were loaded.
    EXPECT_EQ(sent["rootNodeOrder"].size(), 4u);
    // Lists with nothing in them are sent as empty arrays, while problemPaths is left out
    // altogether. A change in either alters the form of the request.
    EXPECT_EQ(sent["pastedNodes"], platform::json::Json::array());
    EXPECT_EQ(sent["removedNodes"], platform::json::Json::array());
    EXPECT_FALSE(sent.contains("problemPaths"));
    EXPECT_EQ(sent["incRefProblemIds"], platform::json::Json::array());
    ASSERT_EQ(sent["newProblemContents"].size(), 1u);
    EXPECT_EQ(sent["newProblemContents"][0]["tempId"], "  temp-new-1 ");

    // The saved id replaced the temporary one in the node and the mapping.
    state = *notifier()->currentState();
    EXPECT_EQ(state.historyLength(), 1);
    EXPECT_TRUE(state.isSynced());
    EXPECT_TRUE(state.isBaselineSynced());
    EXPECT_EQ(state.spectrum()->spectrumVersion(), 4);
    const auto node = state.findNode(added->id());
    ASSERT_TRUE(node);
    const auto& problem = node->problems().front();
    ASSERT_TRUE(problem->contentId());
    EXPECT_FALSE(problem->content()->tempId());
    // The problem refers to its content by id and also holds the content. The sync must put the
    // saved id in both, or the two would name different contents.
    EXPECT_EQ(problem->content()->id(), problem->contentId());
    const auto mapping = container->read(app::state::problemIdMappingProvider);
    ASSERT_EQ(mapping.size(), 1u);
    EXPECT_EQ(mapping[0].first, QStringLiteral("temp-new-1"));
    EXPECT_EQ(mapping[0].second, *problem->contentId());
    const auto cached = platform::json::parse(cacheBytes());
    EXPECT_EQ(cached["spectrumVersion"], 4);
    // With the pending list empty and the version at 4, the reopen below finds a cache that agrees
    // with the server.
    EXPECT_EQ(cached["pendingNodeIds"], platform::json::Json::array());
    EXPECT_EQ(model->store().spectrum(kSpectrumId)->version, 4);

    scope.reset();
    // The release is sent in the background; waiting for it keeps it from crossing with the touch
    // of the next open().
    ASSERT_TRUE(QTest::qWaitFor([&] { return callsTo("spectrum", "releaseEditSpectrumLock") == 1; }));
    open();
    const auto reopened = awaitLoad();
    // Still the fetch of the first open: the reopened spectrum comes from the file that the sync
    // wrote.
    EXPECT_EQ(callsTo("spectrum", "findEditSpectrumNodes"), 1u);
    EXPECT_EQ(reopened.record->spectrum()->spectrumVersion(), 4);
    EXPECT_TRUE(awaitState().isSynced());
}

// A problem's flow is keyed by its content id; the sync gives an edited
// content a new version and a new content its saved id, and the flows must
// follow both, in the answer and in what the server keeps for a reopen.
TEST_F(SessionSaveSyncTest, ProblemFlowsFollowTheContentIdsThatTheSyncAssigns) {
    open();
    // True when the list has a flow of problem scope under exactly this key; flows of other scopes
    // do not count.
    const auto flowKeyed = [](const std::vector<models::Ptr<models::SolutionFlow>>& flows, const QString& key) {
        return editor::findFlowByScope(flows, models::SolutionFlowScopeKind::problem, key) != nullptr;
    };
    auto state = awaitState();
    models::Ptr<models::ServerNode> edited;
    // Picks the first problem node whose first problem already has a flow under its content id.
    // Without such a node the test would show nothing, hence the assertion after the loop.
    for (const auto& node : state.snapshot().nodes())
        if (node->kind() == models::ServerNodeKind::problem && !node->problems().empty() &&
            flowKeyed(state.snapshot().solutionFlows().vector(), node->problems()[0]->contentId()->toString())) {
            edited = node;
            break;
        }
    ASSERT_TRUE(edited);
    const auto& problem = edited->problems()[0];
    const QString oldKey = problem->contentId()->toString();
    const auto stem = problem->content()->copyWith({.content = QStringLiteral(R"({"ops":[{"insert":"改过的题干\n"}]})")});
    // The changed stem goes in together with needUpdate, and the sync then gives the content a new
    // id, as the assertion on oldKey requires.
    notifier()->upsertNode(edited->copyWith({.problems = std::vector{problem->copyWith({.content = stem, .needUpdate = true})}}),
                           std::nullopt);
    const auto added = editThroughTheNotifier();
    // The flow is keyed by the trimmed temporary id while the content carries blanks around it, so
    // the two match only once the content's id is trimmed.
    const auto newFlow = models::SolutionFlow::create({.scopeKind = models::SolutionFlowScopeKind::problem,
                                                       .scopeRefId = QStringLiteral("temp-new-1"),
                                                       .segments = std::vector<models::Ptr<models::SolutionSegment>>{},
                                                       .edges = std::vector<models::Ptr<models::SolutionSegmentEdge>>{},
                                                       .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
    // Takes the node from the current state and hands the flow over in the same edit.
    notifier()->upsertNode(awaitState().findNode(added->id()), std::vector{newFlow});
    awaitTask(service()->runSaveCommand(page));
    awaitTask(service()->sync(false, page));
    ASSERT_EQ(page->toasts.last(), QStringLiteral("同步成功"));

    state = awaitState();
    const auto editedId = state.findNode(edited->id())->problems()[0]->contentId();
    const auto addedId = state.findNode(added->id())->problems()[0]->contentId();
    ASSERT_TRUE(editedId && addedId);
    // The checks below rest on a changed id: with the old one kept, finding the flow and missing
    // oldKey would contradict each other.
    ASSERT_NE(editedId->toString(), oldKey);
    const auto stored = models::EditSpectrum::fromJson(model->store().spectrum(kSpectrumId)->doc);
    // The same four checks run on the session's state and on the server's stored document, since a
    // flow could be rekeyed in one and left behind in the other.
    for (const auto& flows : {state.snapshot().solutionFlows().vector(), stored->spectrum()->solutionFlows().value()}) {
        EXPECT_TRUE(flowKeyed(flows, editedId->toString())) << "the edited problem keeps its flow";
        EXPECT_TRUE(flowKeyed(flows, addedId->toString())) << "the new problem's flow takes its saved id";
        EXPECT_FALSE(flowKeyed(flows, oldKey));
        EXPECT_FALSE(flowKeyed(flows, QStringLiteral("temp-new-1")));
    }

    scope.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return callsTo("spectrum", "releaseEditSpectrumLock") == 1; }));
    // A fresh storage root hides the cache file, so this open has to take the flows from the
    // server.
    platform::storage::AppDirectories::setRootForTesting(path() + QStringLiteral("/fresh"));
    open();
    EXPECT_TRUE(flowKeyed(awaitState().snapshot().solutionFlows().vector(), editedId->toString())) << "a reopen finds it too";
}

TEST_F(SessionSaveSyncTest, TwoSavesAndALifecycleSaveStartedTogetherLeaveOneWholeFileOfTheLastDraft) {
    open();
    (void)editThroughTheNotifier();
    // A second press is refused while the first waits (the busy flag); one
    // that comes after it ended saves again. Either way the writes queue.
    auto first = service()->runSaveCommand(page);
    auto second = service()->runSaveCommand(page);
    auto lifecycle = service()->silentSaveLocalIfDirty();
    // All three were started before the first is awaited, so their writes really overlap.
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    awaitTask(std::move(lifecycle));
    // One or two toasts are both right, depending on whether the second press came while the first
    // was still busy.
    EXPECT_GE(page->toasts.count(QStringLiteral("已保存到本地")), 1);
    // The exact list also rules out a temporary or set-aside file left beside the cache.
    EXPECT_EQ(QDir(editor::MindmapLocalCacheStore::directory()).entryList(QDir::Files),
              QStringList{QStringLiteral("spectrum_1001.json")});
    const auto entry = awaitTask(editor::MindmapLocalCacheStore().read(kSpectrumId));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->editSpectrum->spectrum()->nodes().size(), 148u);
    EXPECT_FALSE(notifier()->currentState()->hasUnsavedChanges());
}

TEST_F(SessionSaveSyncTest, TheRollbackViewKeepsItsSwitchesAcrossEdits) {
    open();
    // keep must live to the end of the test, so that the provider has a listener through all the
    // reads and edits below.
    auto keep = container->listen(editor::rollbackProvider, [](const auto&) {});
    (void)awaitState();
    auto rollback = container->read(editor::rollbackProvider);
    EXPECT_TRUE(rollback.offersRollbackButton());
    EXPECT_FALSE(rollback.isRollbackMode);
    (void)editThroughTheNotifier();
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    // An edit rebuilds the view; the switch stays.
    notifier()->upsertNode(awaitState().snapshot().nodes()[1]->copyWith({.title = QStringLiteral("再改")}), std::nullopt);
    // rollback is a copy from before the edits, so the switch is checked on a new read.
    rollback = container->read(editor::rollbackProvider);
    EXPECT_TRUE(rollback.isRollbackMode);
    EXPECT_FALSE(rollback.highlights.empty());
}

// Outside the rollback view an edit leaves the rollback state as it was (no
// watcher of it wakes, nothing walks the map); entering the view gives the
// local highlights of every edit made before, and an edit inside it
// updates them; leaving it empties them again.
TEST_F(SessionSaveSyncTest, TheLocalHighlightsFollowTheStateOnlyInTheRollbackView) {
    open();
    int changes = 0;
    auto keep = container->listen(editor::rollbackProvider, [&](const auto&) { ++changes; });
    (void)awaitState();
    const auto before = container->read(editor::rollbackProvider);
    // Loading may already have raised the count; starting again at 0 leaves just the edits to be
    // measured.
    changes = 0;
    const auto added = editThroughTheNotifier();
    const auto first = awaitState().snapshot().nodes()[0]->id();
    EXPECT_EQ(container->read(editor::rollbackProvider), before);
    EXPECT_EQ(changes, 0) << "an edit outside the rollback view wakes no watcher of it";
    EXPECT_TRUE(before.localChangeHighlights.empty());

    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    auto rollback = container->read(editor::rollbackProvider);
    ASSERT_TRUE(rollback.isRollbackMode);
    const auto edited = awaitState();
    // The expected value comes from a direct computation on the same state and switches, so edits
    // made while the view was closed must all show up once it opens.
    EXPECT_EQ(rollback.localChangeHighlights,
              editor::computeRollbackState(nullptr, &edited, rollback.switches()).localChangeHighlights);
    EXPECT_EQ(rollback.localChangeHighlights.at(added->id()), editor::NodeDiffStatus::addedDark);
    EXPECT_EQ(rollback.highlights.at(added->id()), editor::NodeDiffStatus::addedDark);

    const auto second = awaitState().snapshot().nodes()[1];
    notifier()->upsertNode(second->copyWith({.title = QStringLiteral("回溯中再改")}), std::nullopt);
    rollback = container->read(editor::rollbackProvider);
    EXPECT_TRUE(rollback.localChangeHighlights.contains(second->id()));
    // The rename made before entering the view must still be marked: an edit inside it adds to the
    // highlights and does not start them afresh.
    EXPECT_TRUE(rollback.localChangeHighlights.contains(first));

    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    rollback = container->read(editor::rollbackProvider);
    EXPECT_FALSE(rollback.isRollbackMode);
    EXPECT_TRUE(rollback.localChangeHighlights.empty());
    // With the view closed and the local part empty, the combined highlights are just those of the
    // sync diff.
    EXPECT_EQ(rollback.highlights, rollback.syncDiffHighlights);
}

TEST_F(SessionSaveSyncTest, AFirstSyncOfASpectrumWithoutAnEarlierLayerKeepsTheServerUp) {
    // A draft as the stand-in seeds it: no earlier layer stored yet.
    auto row = *model->store().spectrum(kSpectrumId);
    for (const char* key : {"previousNodes", "previousRootOrder", "previousSolutionFlows", "syncDiff"}) row.doc.erase(key);
    // row is a copy, so the erased keys take effect only when it is stored again, and that has to
    // happen before open() reads the spectrum.
    model->store().putSpectrum(row);
    const auto before = row.doc["spectrum"]["nodes"];
    open();
    (void)editThroughTheNotifier();
    awaitTask(service()->runSaveCommand(page));
    awaitTask(service()->sync(false, page));
    EXPECT_EQ(page->toasts.last(), QStringLiteral("同步成功"));
    const auto stored = model->store().spectrum(kSpectrumId)->doc;
    // The first sync creates the earlier layer from the nodes as they stood before it: 147 in
    // previousNodes beside 148 in the current list.
    EXPECT_EQ(stored["previousNodes"], before);
    EXPECT_EQ(stored["spectrum"]["nodes"].size(), 148u);
    EXPECT_EQ(stored["spectrum"]["spectrumVersion"], 4);
}

TEST_F(SessionSaveSyncTest, NothingToSyncAndAStaleVersionAreRefusedWithTheirTexts) {
    open();
    (void)awaitState();
    awaitTask(service()->sync(false, page));
    EXPECT_EQ(page->toasts, QStringList{QStringLiteral("暂无需要同步的内容")});
    EXPECT_EQ(callsTo("node", "sync"), 0u);

    // The server moves from 3 to 4 while the open session stays at 3.
    model->bumpCloudVersion(kSpectrumId);
    // With true the sync gets past the check for something to sync, which ended the run above, and
    // reaches the version check. That one stops it before a request is sent, hence the count of 0.
    awaitTask(service()->sync(true, page));
    EXPECT_EQ(callsTo("node", "sync"), 0u);
    EXPECT_EQ(page->toasts.last(),
              QStringLiteral("检测到快照已过期、编辑会话失效，或存在不合法子节点引用（服务端版本 4），请刷新并修复后重试同步"));
    // A refusal must also clear the syncing mark, or the session would go on looking busy.
    EXPECT_FALSE(notifier()->currentState()->isSyncing());
}

TEST_F(SessionSaveSyncTest, AFailedCacheWriteAfterTheServerAcceptedIsReportedAndTheSyncStillSucceeds) {
    open();
    (void)editThroughTheNotifier();
    awaitTask(service()->runSaveCommand(page));
    // The cache folder is a plain file from here on, so every write fails
    // (permissions would not stop a test run as root).
    const QString folder = editor::MindmapLocalCacheStore::directory();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Drops the toast of the local save, so the counts below belong to the sync alone.
    page->toasts.clear();
    EXPECT_NO_THROW(awaitTask(service()->sync(false, page)));
    EXPECT_EQ(callsTo("node", "sync"), 1u);
    EXPECT_EQ(page->toasts.count(QStringLiteral("同步成功")), 1);
    // One toast for the success and one for the cache write. The first must not read as a failed
    // sync, because the server has already taken the changes.
    EXPECT_EQ(page->toasts.size(), 2) << page->toasts.join(u'|').toStdString();
    EXPECT_FALSE(page->toasts.front().startsWith(QStringLiteral("同步失败")));
    EXPECT_TRUE(notifier()->currentState()->isSynced());
    EXPECT_EQ(model->store().spectrum(kSpectrumId)->version, 4);
    // Removes the plain file, so that the cache folder can be created again under this name.
    QFile::remove(folder);
}

// Takes the place of the recharge dialog. The answers used below are true for a completed payment,
// false for one still being confirmed and nullopt for a closed offer.
class ScriptedRecharge final : public editor::RechargeOffer {
public:
    explicit ScriptedRecharge(std::function<std::optional<bool>()> answer) : answer_(std::move(answer)) {}
    QCoro::Task<std::optional<bool>> showRechargeDialogIfAuthor(std::shared_ptr<app::dialogs::PageContext>,
                                                               std::optional<std::int64_t> balance, QString reason,
                                                               std::int64_t requiredPoints) override {
        // Recorded before answer_ runs, so the offer keeps the balance it was made with even when
        // the answer changes the account.
        offers.push_back({balance, reason, requiredPoints});
        co_return answer_();
    }
    struct Offer {
        std::optional<std::int64_t> balance;
        QString reason;
        std::int64_t points;
    };
    std::vector<Offer> offers;

private:
    std::function<std::optional<bool>()> answer_;
};

// The author's balance is 0 with the month's free use spent: the two changed
// nodes cost 2 points.
class SessionBalanceTest : public SessionSaveSyncTest {
protected:
    // Runs one sync that the balance cannot cover and checks what follows the answer. syncs is the
    // number of sync requests expected in all, the refused one included.
    void runWithAnswer(std::optional<bool> answer, const QString& lastToast, std::size_t syncs) {
        model->setBalance(kAuthor, 0, 100);
        open();
        (void)editThroughTheNotifier();
        auto recharge = std::make_shared<ScriptedRecharge>([&, answer] {
            // The points arrive before the answer is given, because the retry follows straight on
            // it and has to find them.
            if (answer && *answer) model->setBalance(kAuthor, 10, 100);
            return answer;
        });
        editor::registerRechargeOffer(recharge);
        // No save command comes first here: the sync starts from edits that are still unsaved.
        awaitTask(service()->sync(false, page));
        EXPECT_EQ(callsTo("node", "sync"), syncs);
        ASSERT_EQ(recharge->offers.size(), 1u);
        EXPECT_EQ(recharge->offers[0].balance, 0);
        EXPECT_EQ(recharge->offers[0].points, 2);
        EXPECT_TRUE(recharge->offers[0].reason.startsWith(QStringLiteral("同步需要消耗制作费。")));
        EXPECT_EQ(page->toasts.last(), lastToast);
        // The session must leave the syncing state after each of the three answers, not just after
        // a success.
        EXPECT_FALSE(notifier()->currentState()->isSyncing());
    }
};

TEST_F(SessionBalanceTest, APaymentRetriesTheSyncWithForce) {
    // Two requests: the one refused for the balance and the retry after the payment.
    runWithAnswer(true, QStringLiteral("同步成功"), 2);
    // 0 at the start, 10 paid in and 2 for the sync leave 8, so the refused first request has cost
    // nothing.
    EXPECT_EQ(model->ledger().account(kAuthor).balance(), 8);
    // The fee is one movement of the ledger, related to the spectrum.
    EXPECT_EQ(model->ledger().transactions(kAuthor).front()->amount(), -2);
}

TEST_F(SessionBalanceTest, APaymentBeingConfirmedAsksToSyncAgainLater) {
    // An unconfirmed payment brings no retry, so the refused request stays the only one.
    runWithAnswer(false, QStringLiteral("支付确认中，到账后请重新同步"), 1);
}

TEST_F(SessionBalanceTest, AClosedOfferShowsTheExhaustedText) {
    // Closing the offer ends the sync as well, but the text names the missing points and does not
    // ask for another try later.
    runWithAnswer(std::nullopt, QStringLiteral("余额不足（需 2 积分），同步已中断"), 1);
}

TEST_F(SessionSaveSyncTest, TheThreeConflictChoicesLeaveTheirCacheFiles) {
    // The blanks in the name tell two uses apart: the conflict's title shows it trimmed, while the
    // cached draft keeps it as written.
    const auto draft = physics.editSpectrum->copyWith(
        {.spectrum = physics.editSpectrum->spectrum()->copyWith({.spectrumName = QStringLiteral("  力学  ")})});
    const auto pending = draft->spectrum()->nodes().front()->id();
    for (const auto choice : {editor::MindmapVersionConflictChoice::keepLocal,
                              editor::MindmapVersionConflictChoice::overwriteCloud,
                              editor::MindmapVersionConflictChoice::keepBoth}) {
        SCOPED_TRACE(protocol::enumText(choice).toStdString());
        // Each round starts from the same draft at version 2 and overwrites the file that the
        // round before left at 3, so the conflict comes up again.
        awaitTask(editor::MindmapLocalCacheStore().write(draft, draft, kSpectrumId, 2, {pending}));
        open();
        (void)awaitState();
        const auto conflict = container->read(editor::mindmapVersionConflictProvider);
        ASSERT_TRUE(conflict);
        EXPECT_EQ(conflict->title, QStringLiteral("力学"));
        auto busy = std::make_shared<bool>(false);
        int closed = 0;
        int done = 0;
        page->toasts.clear();
        auto running = editor::resolveVersionConflictChoice(choice, *conflict, page, [&] { ++closed; },
                                                            [&] { ++done; }, *container, busy);
        // The flag is set before the call first suspends, so it already holds when the task is
        // returned and can turn away a second press.
        EXPECT_TRUE(*busy);
        // A second press while the first runs does nothing.
        awaitTask(editor::resolveVersionConflictChoice(choice, *conflict, page, [&] { ++closed; }, [&] { ++done; },
                                                       *container, busy));
        awaitTask(std::move(running));
        EXPECT_FALSE(*busy);
        // Both counters stay at 1 although two calls were given callbacks: the refused press runs
        // neither.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(container->read(editor::mindmapVersionConflictProvider));
        const auto file = platform::json::parse(cacheBytes());
        // Each choice leaves the file at the cloud's version, so the conflict is settled in the
        // cache too and not only on screen.
        EXPECT_EQ(file["spectrumVersion"], 3);
        // After overwriteCloud the cache holds the cloud's record, with its name and no pending
        // ids. The other two choices keep the draft and its one pending id.
        const bool keepsLocal = choice != editor::MindmapVersionConflictChoice::overwriteCloud;
        EXPECT_EQ(file["pendingNodeIds"].size(), keepsLocal ? 1u : 0u);
        EXPECT_EQ(file["editSpectrum"]["spectrum"]["spectrumName"], keepsLocal ? "  力学  " : "高中物理·力电热综合");
        if (choice == editor::MindmapVersionConflictChoice::keepBoth) {
            ASSERT_EQ(page->toasts.size(), 1);
            EXPECT_TRUE(page->toasts[0].startsWith(QStringLiteral("已归档云端副本：力学 升版前备份 20")));
            EXPECT_TRUE(page->toasts[0].endsWith(QStringLiteral("（id=1002）")));
            const auto copies = server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("copySpectrum"));
            // keepBoth comes last in the loop and the requests of the whole test are counted, so
            // this also shows that the first two choices made no copy.
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].args["newDescription"], draft->spectrum()->description().toStdString());
        }
        // Ends this round's session and lets it settle before the next round rewrites the cache
        // file under it.
        scope.reset();
        QTest::qWait(50);
    }
}

}  // namespace

namespace {

// Work kept over a newer cloud version syncs: the draft, written at the
// version it was based on, takes the cloud version with the cache.
TEST_F(SessionSaveSyncTest, KeptLocalWorkSyncsOnTheCloudVersion) {
    auto nodes = physics.editSpectrum->spectrum()->nodes();
    nodes.front() = nodes.front()->copyWith({.title = QStringLiteral("本地改名")});
    const auto older = physics.editSpectrum->copyWith(
        {.spectrum = physics.editSpectrum->spectrum()->copyWith({.nodes = nodes, .spectrumVersion = 2})});
    const auto base = physics.editSpectrum->copyWith(
        {.spectrum = physics.editSpectrum->spectrum()->copyWith({.spectrumVersion = 2})});
    // No pending ids are given: the renamed node, present in older and missing from base, is what
    // makes this unsynced work.
    awaitTask(editor::MindmapLocalCacheStore().write(older, base, kSpectrumId, 2, {}));
    open();
    (void)awaitState();
    const auto conflict = container->read(editor::mindmapVersionConflictProvider);
    ASSERT_TRUE(conflict);
    awaitTask(editor::resolveVersionConflictChoice(editor::MindmapVersionConflictChoice::keepLocal, *conflict, page,
                                                   {}, {}, *container, std::make_shared<bool>(false)));
    // This is the version inside the draft, not the one of the cache entry. It must move from 2 to
    // 3 as well, since a version behind the server's is refused as stale.
    EXPECT_EQ(platform::json::parse(cacheBytes())["editSpectrum"]["spectrum"]["spectrumVersion"], 3);
    const auto state = awaitState();
    ASSERT_TRUE(state.findNode(nodes.front()->id()));
    EXPECT_EQ(state.findNode(nodes.front()->id())->title(), QStringLiteral("本地改名"));
    awaitTask(service()->sync(false, page));
    EXPECT_EQ(page->toasts.last(), QStringLiteral("同步成功"));
    EXPECT_EQ(model->store().spectrum(kSpectrumId)->version, 4);
}

TEST_F(SessionSaveSyncTest, QuittingSavesTheUnsavedEditsAndReleasesTheLock) {
    open();
    (void)editThroughTheNotifier();
    // No save command is given. The cache write and the lock release must both be finished when
    // this task ends, so the checks below do not poll for them.
    testing_support::awaitTask(app::startup::runQuitGuards());
    const auto cached = platform::json::parse(cacheBytes());
    EXPECT_EQ(cached["editSpectrum"]["spectrum"]["nodes"].size(), 148u);
    EXPECT_FALSE(notifier()->currentState()->hasUnsavedChanges());
    EXPECT_EQ(callsTo("spectrum", "releaseEditSpectrumLock"), 1u);
    EXPECT_FALSE(model->lockHolder(kSpectrumId));
}

TEST(QuitGuardsTest, AGuardThatNeverEndsIsLeftBehindAfterFiveSecondsOnTheClock) {
    // Declared before the override that uses it, so it is destroyed after it.
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    platform::async::Completion never;
    int finished = 0;
    // This guard waits on never, which is completed only after the checks, so it is sure to
    // outlast the limit.
    const int hanging = app::startup::addQuitGuard([&]() -> QCoro::Task<> { co_await never.wait(); });
    // Added after the hanging guard, it must still get its run; finished shows that it did, and
    // exactly once.
    const int quick = app::startup::addQuitGuard([&]() -> QCoro::Task<> {
        ++finished;
        co_return;
    });
    auto run = app::startup::runQuitGuards();
    bool done = false;
    // Kept as an object: the coroutine reads its captures through it.
    const auto watcher = [&]() -> QCoro::Task<> {
        co_await std::move(run);
        done = true;
    };
    auto watch = watcher();
    // The run began before the clock moved, so 4999 ms falls 1 ms short of the limit and the next
    // step reaches 5000.
    clock.advance(std::chrono::milliseconds(4999));
    EXPECT_FALSE(done);
    clock.advance(std::chrono::milliseconds(1));
    // The limit is reached on the virtual clock, but the waiting coroutine may need the event loop
    // to resume, so up to a second of real time is allowed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 1000));
    EXPECT_EQ(finished, 1);
    // Both guards capture locals of this test by reference, so they must be gone before a later
    // run of the guards could call them.
    app::startup::removeQuitGuard(hanging);
    app::startup::removeQuitGuard(quick);
    // The guard left behind ends on its own.
    never.complete();
    // Lets the resumed guard finish while never and the other locals still exist.
    QTest::qWait(20);
}

}  // namespace
