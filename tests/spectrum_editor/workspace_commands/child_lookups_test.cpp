/*
 * Checks how a node's children are worked out while edit sessions are open: the mind map index
 * gives the stored structure, and the seeds of the sessions on the stack add links that are still
 * pending. The helper pushes such a session, and the lookups by index, by session stack and by
 * draft must then give the same ids in the same order. Removal of a pending link is tried with two
 * sessions stacked. Both tests listen to the stack provider before they push and hold that
 * subscription to their end.
 */
#include "workspace_fixture.h"

#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"

namespace {

using namespace workspace_testing;
using protocol::Uuid;

class ChildLookupsTest : public WorkspaceTest {
protected:
    // An open session of the node whose seed holds the pending links.
    editor::NodeEditSessionPtr openSession(const NodePtr& node, std::vector<Uuid> links,
                                           NodePtr draft = nullptr) {
        auto session = std::make_shared<editor::NodeEditSession>();
        session->node = node;
        // The seed is filled before the push, so whoever hears of the new session already sees its
        // links.
        session->seed->pendingChildLinks = std::move(links);
        if (draft) session->draftNode = [draft] { return draft; };
        session->serial = editor::nextNodeEditSessionSerial();
        container->read(editor::nodeEditSessionStackProvider.notifier())->push(session);
        return session;
    }
    [[nodiscard]] static std::vector<Uuid> idsOf(const std::vector<NodePtr>& nodes) {
        std::vector<Uuid> ids;
        for (const auto& node : nodes) ids.push_back(node->id());
        return ids;
    }
};

TEST_F(ChildLookupsTest, ChildrenAreTheStructureThenTheSessionsPendingLinks) {
    const auto loaded = openLoaded();
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    const auto other = nodeTitled(QStringLiteral("电磁学"));
    const auto& index = loaded.mindMapIndex();
    const auto structure = idsOf(index.children(newton->id()));
    // The later calls of structure.front() need at least one stored child.
    ASSERT_FALSE(structure.empty());

    // No session: the structure alone, and the node is its own draft.
    EXPECT_EQ(editor::childNodeIdsInDraft(index, *newton, *container), structure);
    EXPECT_EQ(editor::currentDraftOf(*container, newton), newton);

    const auto retitled = newton->copyWith({.title = QStringLiteral("牛顿定律（草稿）")});
    // A pending link already in the structure is not listed twice.
    const auto session = openSession(newton, {other->id(), structure.front()}, retitled);
    auto expected = structure;
    // With a structure of {a, b} and pending links {other, a} the result is {a, b, other}: stored
    // order first, then the links not stored yet.
    expected.push_back(other->id());
    EXPECT_EQ(editor::childNodeIdsInDraft(index, *newton, *container), expected);
    // The caller passes no index here, yet the list must agree with the one worked out from the
    // index.
    EXPECT_EQ(editor::childNodeIdsInSessionStack(*container, newton->id()), expected);
    EXPECT_EQ(idsOf(editor::childNodesInDraft(retitled, index, *newton, *container)), expected);
    EXPECT_EQ(editor::currentDraftOf(*container, newton)->title(), QStringLiteral("牛顿定律（草稿）"));
    // A given seed replaces the session's.
    editor::NodeEditSeed empty;
    // The session is still on the stack, so getting the bare structure back shows that its links
    // were left out.
    EXPECT_EQ(editor::childNodeIdsInDraft(index, *newton, *container, &empty), structure);

    EXPECT_TRUE(editor::isPendingChildLink(other->id(), index, *newton, *container));
    // This id is among the session's links too, but as a stored child it doesn't count as pending.
    EXPECT_FALSE(editor::isPendingChildLink(structure.front(), index, *newton, *container));
    EXPECT_EQ(editor::firstParentOf(loaded, newton->id())->title(), QStringLiteral("力学"));
    // A root has no parent to give, which is told by null.
    EXPECT_EQ(editor::firstParentOf(loaded, loaded.snapshot().rootNodeOrder()[0]), nullptr);
}

TEST_F(ChildLookupsTest, RemovingAPendingLinkTakesTheFirstAndRefreshesTheTop) {
    (void)openLoaded();
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    const auto heat = nodeTitled(QStringLiteral("热学"));
    const auto other = nodeTitled(QStringLiteral("电磁学"));
    const auto lower = openSession(newton, {other->id()});
    const auto upper = openSession(heat, {other->id()});

    EXPECT_TRUE(editor::removePendingChildLink(*container, other->id()));
    EXPECT_TRUE(lower->seed->pendingChildLinks.empty());
    // One call takes one occurrence: the session pushed first loses the link and the one above
    // keeps its own.
    EXPECT_EQ(upper->seed->pendingChildLinks, std::vector<Uuid>{other->id()});
    // The top is a copy now, so its watchers hear of the change.
    EXPECT_NE(container->read(editor::nodeEditSessionStackProvider).back(), upper);
    // This call reaches the link of the upper session; the next finds none left and returns false.
    EXPECT_TRUE(editor::removePendingChildLink(*container, other->id()));
    EXPECT_FALSE(editor::removePendingChildLink(*container, other->id()));
}

}  // namespace
