/*
 * Drives two nodes through one panel and reads the per-node pending-draft provider after each
 * step, so that its answer is seen to follow typing rather than opening. Once a draft exists, the
 * workspace-wide id set is read too, which holds both sources to the same answer for that node.
 */
#include "panel_fixture.h"

#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/pending_draft_for_node.h"
#include "platform/state/container.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"

#include <QTest>

namespace {

using namespace node_panel_testing;

TEST_F(NodeEditorPanelTest, APendingDraftIsTheNodesOwnAndAgreesWithTheWorkspacesSet) {
    (void)openLoaded();
    showPanel();
    const auto nodes = nodesWithTitles(2);
    ASSERT_EQ(nodes.size(), 2u);
    const auto& edited = nodes[0];
    const auto& other = nodes[1];
    // Reads the container anew on each call, so one lambda serves the immediate checks and the
    // polling below.
    const auto pendingFor = [&](const NodePtr& node) {
        return container->read(node_editor::pendingDraftForNodeProvider()(node->id()));
    };
    // Nothing open: nothing pending.
    EXPECT_FALSE(pendingFor(edited));

    select(edited);
    auto* page = awaitPage(edited);
    ASSERT_TRUE(page);
    // Opened only: no draft.
    EXPECT_FALSE(pendingFor(edited));
    typeInto(page, QStringLiteral("改"));
    // The draft may appear some time after the keystroke, hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pendingFor(edited); }, 3000));
    EXPECT_FALSE(pendingFor(other));
    EXPECT_TRUE(container->read(workspace::pendingDraftNodeIdsProvider()).contains(edited->id()));

    // Another node's editor opening leaves the first one's answer as it was.
    select(other);
    ASSERT_TRUE(awaitPage(other));
    EXPECT_TRUE(pendingFor(edited));
    EXPECT_FALSE(pendingFor(other));
}

}  // namespace
