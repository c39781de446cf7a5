#include "platform/state/container.h"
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
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }

    platform::state::Container container;
};

TEST_F(NodeEditSessionsTest, APushMovesTheNodesSessionToTheTopAndRefreshTopMakesANewIdentity) {
    auto keep = container.listen(nodeEditSessionStackProvider, [](const NodeEditSessionStack&) {});
    auto top = container.listen(nodeEditSessionProvider, [](const NodeEditSessionPtr&) {});
    const auto first = sessionFor(1);
    const auto second = sessionFor(2);
    const auto again = sessionFor(1);
    stack()->push(first);
    stack()->push(second);
    stack()->push(again);

    const auto sessions = container.read(nodeEditSessionStackProvider);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0], second);
    EXPECT_EQ(sessions[1], again);
    EXPECT_EQ(container.read(nodeEditSessionProvider), again);

    stack()->refreshTop();
    const auto refreshed = container.read(nodeEditSessionProvider);
    EXPECT_NE(refreshed, again);
    EXPECT_EQ(refreshed->nodeId(), id(1));
    EXPECT_EQ(refreshed->seed, again->seed) << "a refreshed copy keeps the seed the editor writes to";

    removeSessionsOfNode(container, id(1));
    EXPECT_EQ(container.read(nodeEditSessionProvider), second);
    stack()->clear();
    EXPECT_EQ(container.read(nodeEditSessionProvider), nullptr);
    stack()->refreshTop();  // nothing on an empty stack
    EXPECT_TRUE(container.read(nodeEditSessionStackProvider).empty());
}

TEST_F(NodeEditSessionsTest, ANodesSessionIsToldOnlyWhenThatNodesSessionChanges) {
    auto keep = container.listen(nodeEditSessionStackProvider, [](const NodeEditSessionStack&) {});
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
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), forThree);
}

TEST_F(NodeEditSessionsTest, PinsKeepTheStackAliveUntilTheLastIsTakenOff) {
    pins()->pin(Anchor::authorWorkspace);
    pins()->pin(Anchor::mindmapEditRoute);
    pins()->unpin(Anchor::mindmapEditRoute);
    pins()->unpin(Anchor::nodeEditPageScaffold);  // never pinned: nothing changes
    EXPECT_EQ(container.read(nodeEditSessionStackPinRegistryProvider).counts,
              (std::map<Anchor, int>{{Anchor::authorWorkspace, 1}}));

    stack()->push(sessionFor(1));
    settle();
    ASSERT_TRUE(container.exists(nodeEditSessionStackProvider)) << "pinned with nobody watching";
    EXPECT_EQ(container.read(nodeEditSessionStackProvider).size(), 1u);

    pins()->unpin(Anchor::authorWorkspace);
    settle();
    EXPECT_FALSE(container.exists(nodeEditSessionStackProvider));
    EXPECT_TRUE(container.read(nodeEditSessionStackProvider).empty()) << "a new stack starts empty";
    EXPECT_EQ(toText(Anchor::nodeEditPageScaffold), QStringLiteral("NodeEditSessionStackPinAnchor.nodeEditPageScaffold"));
}

TEST(NodeEditSeedTest, FlowsOrChildLinksAreAPendingDraftAndClearEmptiesThem) {
    NodeEditSeed seed;
    EXPECT_FALSE(seedHasPendingDraft(seed));
    NodeEditSeed::setSolutionFlows(
        seed, {editor::testing::flow(protocol::models::SolutionFlowScopeKind::problem, QStringLiteral("c1"), 2)});
    EXPECT_TRUE(seedHasPendingDraft(seed));
    NodeEditSeed::setSolutionFlows(seed, {});
    EXPECT_FALSE(seedHasPendingDraft(seed));
    seed.pendingChildLinks.push_back(id(9));
    seed.option = QStringLiteral("o");
    EXPECT_TRUE(seedHasPendingDraft(seed));
    NodeEditSeed::clear(seed);
    EXPECT_FALSE(seedHasPendingDraft(seed));
    EXPECT_FALSE(seed.option);
}

}  // namespace
