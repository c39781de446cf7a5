/*
 * Exercises the stack of open node editing sessions, the pins that keep it alive, and the test for
 * unsaved drafts in those sessions. Sessions are pushed through the stack's notifier and read back
 * through providers, with the last element as the top. The stack's state goes away once it has
 * neither a listener nor a pin, so tests that need it to last hold a subscription or pin it. The
 * draft tests run against a spectrum opened through the shared fixture, and there sessions that
 * can no longer be judged are closed later from the event loop.
 */
#include "session_io_fixture.h"

#include "platform/state/container.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/node_sessions/node_session_providers.h"
#include "spectrum_editor/session/fixtures.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace editor;
using editor::testing::id;
using Anchor = NodeEditSessionStackPinAnchor;

// Each call makes a new object with the next serial, so two sessions of the same node are still
// different pointers. The tests depend on this to tell a replacement from the session it replaced.
NodeEditSessionPtr sessionFor(int node) {
    auto session = std::make_shared<NodeEditSession>();
    session->node = editor::testing::node(node);
    session->serial = nextNodeEditSessionSerial();
    return session;
}

class NodeEditSessionsTest : public ::testing::Test {
protected:
    void TearDown() override { container.dispose(); }
    std::shared_ptr<NodeEditSessionStackNotifier> stack() { return container.read(nodeEditSessionStackProvider.notifier()); }
    std::shared_ptr<NodeEditSessionStackPinRegistryNotifier> pins() {
        return container.read(nodeEditSessionStackPinRegistryProvider.notifier());
    }
    // Lets auto-dispose states without listeners go.
    static void settle() {
        // The first call runs what is already queued, and the short wait keeps the loop turning
        // for events posted in the meantime.
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }

    platform::state::Container container;
};

TEST_F(NodeEditSessionsTest, APushMovesTheNodesSessionToTheTopAndRefreshTopMakesANewIdentity) {
    // Without a listener the stack could be disposed between two steps and come back empty.
    auto keep = container.listen(nodeEditSessionStackProvider, [](const NodeEditSessionStack&) {});
    auto top = container.listen(nodeEditSessionProvider, [](const NodeEditSessionPtr&) {});
    const auto first = sessionFor(1);
    const auto second = sessionFor(2);
    const auto again = sessionFor(1);
    stack()->push(first);
    stack()->push(second);
    stack()->push(again);

    const auto sessions = container.read(nodeEditSessionStackProvider);
    // The pushes give [1], then [1, 2], then [2, 1 again]: the older session of node 1 is dropped,
    // not kept below the new one.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0], second);
    EXPECT_EQ(sessions[1], again);
    EXPECT_EQ(container.read(nodeEditSessionProvider), again);

    stack()->refreshTop();
    const auto refreshed = container.read(nodeEditSessionProvider);
    // The new pointer is what lets listeners notice a refresh, while node and seed stay the same.
    // The seed is compared as a pointer, so text typed into it before the refresh is not lost.
    EXPECT_NE(refreshed, again);
    EXPECT_EQ(refreshed->nodeId(), id(1));
    EXPECT_EQ(refreshed->seed, again->seed) << "a refreshed copy keeps the seed the editor writes to";

    removeSessionsOfNode(container, id(1));
    // With node 1 gone, the session beneath it becomes the top again.
    EXPECT_EQ(container.read(nodeEditSessionProvider), second);
    stack()->clear();
    EXPECT_EQ(container.read(nodeEditSessionProvider), nullptr);
    stack()->refreshTop();  // nothing on an empty stack
    EXPECT_TRUE(container.read(nodeEditSessionStackProvider).empty());
}

TEST_F(NodeEditSessionsTest, ANodesSessionIsToldOnlyWhenThatNodesSessionChanges) {
    auto keep = container.listen(nodeEditSessionStackProvider, [](const NodeEditSessionStack&) {});
    // Collects each notification, beginning with the immediate one, which is null because node 3
    // has no session yet.
    std::vector<NodeEditSessionPtr> seen;
    auto watch = container.listen(sessionForNodeProvider(id(3)), [&](const NodeEditSessionPtr& next) { seen.push_back(next); },
                                  /*fireImmediately=*/true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], nullptr);

    stack()->push(sessionFor(4));
    stack()->push(sessionFor(5));
    // Another node's sessions move the stack, not the answer for node 3.
    const auto forThree = sessionFor(3);
    stack()->push(forThree);
    stack()->push(sessionFor(6));
    // One immediate null and one call for node 3's own push make two. The pushes for nodes 4, 5
    // and 6 add nothing.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), forThree);
}

TEST_F(NodeEditSessionsTest, PinsKeepTheStackAliveUntilTheLastIsTakenOff) {
    pins()->pin(Anchor::authorWorkspace);
    pins()->pin(Anchor::mindmapEditRoute);
    pins()->unpin(Anchor::mindmapEditRoute);
    pins()->unpin(Anchor::nodeEditPageScaffold);  // never pinned: nothing changes
    // An anchor whose count falls to zero leaves the map: mindmapEditRoute goes from 1 to 0 and is
    // gone, and the anchor that was not pinned gets no entry of 0 or -1.
    EXPECT_EQ(container.read(nodeEditSessionStackPinRegistryProvider).counts,
              (std::map<Anchor, int>{{Anchor::authorWorkspace, 1}}));

    // No listener is held in this test, so the remaining pin alone has to carry the stack through
    // settling.
    stack()->push(sessionFor(1));
    settle();
    ASSERT_TRUE(container.exists(nodeEditSessionStackProvider)) << "pinned with nobody watching";
    EXPECT_EQ(container.read(nodeEditSessionStackProvider).size(), 1u);

    pins()->unpin(Anchor::authorWorkspace);
    settle();
    // Existence has to be asked before the read that follows, because reading builds a fresh
    // state.
    EXPECT_FALSE(container.exists(nodeEditSessionStackProvider));
    EXPECT_TRUE(container.read(nodeEditSessionStackProvider).empty()) << "a new stack starts empty";
    EXPECT_EQ(toText(Anchor::nodeEditPageScaffold), QStringLiteral("NodeEditSessionStackPinAnchor.nodeEditPageScaffold"));
}

TEST(NodeEditSeedTest, FlowsOrChildLinksAreAPendingDraftAndClearEmptiesThem) {
    NodeEditSeed seed;
    EXPECT_FALSE(seedHasPendingDraft(seed));
    // The seed is passed in and changed in place. Setting an empty list later takes the flows
    // back, and the seed then counts as having no draft.
    NodeEditSeed::setSolutionFlows(
        seed, {editor::testing::flow(protocol::models::SolutionFlowScopeKind::problem, QStringLiteral("c1"), 2)});
    EXPECT_TRUE(seedHasPendingDraft(seed));
    NodeEditSeed::setSolutionFlows(seed, {});
    EXPECT_FALSE(seedHasPendingDraft(seed));
    seed.pendingChildLinks.push_back(id(9));
    seed.option = QStringLiteral("o");
    EXPECT_TRUE(seedHasPendingDraft(seed));
    // Clearing covers more than what counts as a draft: the option is reset together with the
    // flows and the child links.
    NodeEditSeed::clear(seed);
    EXPECT_FALSE(seedHasPendingDraft(seed));
    EXPECT_FALSE(seed.option);
}

// Pending drafts of open sessions, against the opened physics spectrum.
class DraftDetectionTest : public session_io_testing::SessionIoTest {
protected:
    // The route is opened first, since the state awaited next belongs to the opened spectrum. The
    // state is a copy taken once; what the tests change afterwards is the notifier and the stack.
    void SetUp() override {
        SessionIoTest::SetUp();
        open();
        state = std::make_unique<EditMindmapState>(testing_support::awaitTask(container->read(editMindmapProvider.future())));
        notifier = container->read(editMindmapProvider.notifier());
        keep = container->listen(nodeEditSessionStackProvider, [](const NodeEditSessionStack&) {});
    }
    void TearDown() override {
        // The subscription is closed while its container still exists, because the base class
        // disposes the container.
        keep.close();
        SessionIoTest::TearDown();
    }
    // The first node of the kind, as the mind map holds it.
    NodePtr firstOf(protocol::models::ServerNodeKind kind) const {
        // Returns null if the spectrum has no node of that kind.
        for (const auto& node : state->snapshot().nodes())
            if (node->kind() == kind) return node;
        return nullptr;
    }
    // Puts a session for the node on the real stack. The draft function is what the check calls to
    // get the editor's current node, and it may be empty. A second call for the same node replaces
    // the earlier session.
    NodeEditSessionPtr openOn(NodePtr node, std::function<NodePtr()> draft) {
        auto session = std::make_shared<NodeEditSession>();
        session->node = node;
        session->draftNode = std::move(draft);
        session->serial = nextNodeEditSessionSerial();
        container->read(nodeEditSessionStackProvider.notifier())->push(session);
        return session;
    }
    bool pending(const NodeEditSessionPtr& session) {
        return DraftDetectionMixin::sessionHasPendingDraft(*notifier, *state, *session);
    }

    std::unique_ptr<EditMindmapState> state;
    std::shared_ptr<EditMindmapNotifier> notifier;
    platform::state::Subscription keep;
};

TEST_F(DraftDetectionTest, ATitleChangeCountsOnlyForANodeEditedSinceTheSaveAndOtherChangesAlways) {
    using protocol::models::ServerNodeKind;
    const auto section = firstOf(ServerNodeKind::section);
    ASSERT_TRUE(section);
    // The draft differs from the stored section in the title alone, so the answer depends on
    // whether the section's id is in nodesEditedSinceSave.
    const auto retitled = openOn(section, [section] { return section->copyWith({.title = QStringLiteral("另一个标题")}); });
    EXPECT_FALSE(pending(retitled)) << "a title the mind map may have changed since the editor opened";
    notifier->nodesEditedSinceSave.insert(section->id());
    EXPECT_TRUE(pending(retitled));
    // Emptied so that the next draft has to count by its changed body and not through the edited
    // mark.
    notifier->nodesEditedSinceSave.clear();

    const auto body = openOn(section, [section] {
        return section->copyWith({.introBody = QStringLiteral("[{\"insert\":\"新的导语\\n\"}]")});
    });
    EXPECT_TRUE(pending(body));
    EXPECT_TRUE(DraftDetectionMixin::anySessionHasPendingDraft(*notifier, *state));

    const auto unchanged = openOn(section, [section] { return section; });
    EXPECT_FALSE(pending(unchanged));
    // All these sessions are for the same section, so the stack holds just the unchanged one by
    // now.
    EXPECT_FALSE(DraftDetectionMixin::anySessionHasPendingDraft(*notifier, *state)) << "the push replaced the other";
    // A null draft makes an empty function, which leaves only the seed to look at. The seed is
    // empty at first, and one flow in it is enough to turn the answer.
    const auto withoutDraft = openOn(section, nullptr);
    EXPECT_FALSE(pending(withoutDraft));
    NodeEditSeed::setSolutionFlows(*withoutDraft->seed, {editor::testing::flow(protocol::models::SolutionFlowScopeKind::section,
                                                                               section->id().toString(), 1)});
    EXPECT_TRUE(pending(withoutDraft)) << "the seed's flows count first";
}

TEST_F(DraftDetectionTest, ASessionOfAGoneNodeOrAFailingDraftIsClosedOnceAfterTheCurrentTask) {
    using protocol::models::ServerNodeKind;
    // Node 777 is not in the opened spectrum. Its draft function works, so the missing node alone
    // must lead to the closing.
    const auto gone = openOn(editor::testing::node(777), [] { return editor::testing::node(777); });
    const auto section = firstOf(ServerNodeKind::section);
    // Here the node exists but asking for its draft throws. The check has to absorb the exception
    // and answer false.
    const auto failing = openOn(section, []() -> NodePtr { throw std::runtime_error("editor state is gone"); });

    EXPECT_FALSE(pending(gone));
    // Asked a second time to show that a repeated check does not report the same session again:
    // the two ids counted below are 777 and the section.
    EXPECT_FALSE(pending(gone));
    EXPECT_FALSE(pending(failing));
    EXPECT_EQ(notifier->reportedMissingSessionNodeIds.size(), 2u);
    EXPECT_EQ(container->read(nodeEditSessionStackProvider).size(), 2u) << "never while a caller walks the stack";
    // Runs the deferred closing, which removes both sessions and forgets the reported ids.
    QCoreApplication::processEvents();
    EXPECT_TRUE(container->read(nodeEditSessionStackProvider).empty());
    EXPECT_TRUE(notifier->reportedMissingSessionNodeIds.empty());
}

}  // namespace
