/*
 * Checks what an open node edit page can reach through its editor scope. A page is opened on a
 * node, and the resolver read from that page is then used as the page would use it: to write nodes
 * and flows back into the workspace state, to resolve referenced nodes and to open a further page.
 * Edits go through the state's history, while a referenced node with a live edit session resolves
 * to that session's draft. Each test leaves its first page open, and the teardown closes it and
 * waits for the opening task.
 */
#include "workspace_fixture.h"

#include "platform/core/failure.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/session/scope/node_embed_resolver.h"

#include <algorithm>

namespace {

using namespace workspace_testing;
using testing_support::awaitTask;

class EditorScopeHostTest : public WorkspaceTest {
protected:
    // The node edit page open on the node; the test view stands in for it.
    editor::NodeEmbedResolver* openPageOn(const NodePtr& node) {
        opening = editor::openNodeEditorForNode(page, *container, node, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editorPages.empty(); }, 2000));
        return editor::EditorScope::readNodeEmbedResolver(editorPages.back());
    }
    void TearDown() override {
        // The pages close before the task is awaited, since the task runs until its page closes.
        // The base teardown comes last because the task still uses the container. A page the test
        // closed itself may already be gone, hence the null check.
        for (const auto& view : editorPages)
            if (view) platform::ui::closeModalOf(view);
        if (opening) awaitTask(std::move(*opening));
        WorkspaceTest::TearDown();
    }
    // Kept as a member so that the page's task outlives openPageOn and can be finished in
    // TearDown.
    std::optional<QCoro::Task<>> opening;
};

TEST_F(EditorScopeHostTest, ThePageReachesTheSpectrumInEditThroughItsScope) {
    (void)openLoaded();
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    auto* host = openPageOn(newton);
    ASSERT_NE(host, nullptr);
    // Compares pointers: the scope hands out the very node the state holds, not a copy.
    EXPECT_EQ(editor::EditorScope::of(editorPages.back())->lookup()->nodeById(newton->id()), state().findNode(newton->id()));

    // A written-back node is one undoable step.
    const auto steps = state().historyLength();
    host->nodeChanged(newton->copyWith({.title = QStringLiteral("牛顿定律")}));
    EXPECT_EQ(state().findNode(newton->id())->title(), QStringLiteral("牛顿定律"));
    EXPECT_EQ(state().historyLength(), steps + 1);
    EXPECT_TRUE(state().snapshot().changedNodeIds().contains(newton->id()));

    // Flows merge by their scope key, under the held flow's id.
    const auto& held = state().snapshot().solutionFlows().vector();
    // A flow that has refs is picked so that merging one without refs makes a visible change. It
    // is copied out of the list, as the merge below replaces the snapshot the list belongs to.
    const auto flow = *std::find_if(held.begin(), held.end(), [](const auto& flow) { return !flow->refs().empty(); });
    // The incoming flow has a fresh id and no refs but the same scope key. After the merge the
    // entry found by that key keeps the old id and has the new, empty refs.
    host->mergeFlows(newton, {flow->copyWith({.id = protocol::Uuid::v4(),
                                              .refs = std::vector<protocol::models::Ptr<
                                                  protocol::models::SolutionFlowNodeRef>>{}})});
    // Read again from the state, because the earlier reference shows the flows before the merge.
    const auto& flows = state().snapshot().solutionFlows().vector();
    const auto merged = *std::find_if(flows.begin(), flows.end(),
                                      [&](const auto& each) { return each->scopeRefId() == flow->scopeRefId(); });
    EXPECT_EQ(merged->id(), flow->id());
    EXPECT_TRUE(merged->refs().empty());

    // No edit leaves child links pending: a list is refused, not dropped.
    EXPECT_NO_THROW(host->pendingChildLinksChanged({}));
    EXPECT_THROW(host->pendingChildLinksChanged({newton->id()}), platform::ArgumentError);
    // An unchanged snapshot pointer means that neither call made an edit, not even one with equal
    // content.
    const auto before = state().snapshotPtr();
    awaitTask(host->nodeListChanged({newton}, 0));
    awaitTask(host->editorClosed());
    EXPECT_EQ(state().snapshotPtr(), before);
}

TEST_F(EditorScopeHostTest, AReferencedNodeResolvesThroughItsSessionAndOpensWithItsCommit) {
    (void)openLoaded();
    // Keeps a subscription on the session stack for the whole test, so the pushed session is still
    // there when the resolver looks; the callback has nothing to do.
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    const auto newton = nodeTitled(QStringLiteral("牛顿运动定律"));
    const auto heat = nodeTitled(QStringLiteral("热学"));
    auto* host = openPageOn(newton);
    ASSERT_NE(host, nullptr);
    // Refers into the recorded routes, so it is used only until the second page adds its own
    // entry.
    const auto& args = editorRoutes.back().args;

    auto session = std::make_shared<editor::NodeEditSession>();
    session->node = heat;
    const auto drafted = heat->copyWith({.title = QStringLiteral("热学（草稿）")});
    // The session's node keeps the saved title while its draft has another, so the title that
    // comes back tells which of the two was resolved.
    session->draftNode = [drafted] { return drafted; };
    container->read(editor::nodeEditSessionStackProvider.notifier())->push(session);
    const auto resolved = host->resolve(args, heat->id());
    EXPECT_EQ(resolved.node->title(), QStringLiteral("热学（草稿）"));
    EXPECT_EQ(resolved.session, session);
    EXPECT_FALSE(resolved.placeholder);
    // An id that neither the spectrum nor a session knows yields a placeholder instead of an
    // error.
    const auto gone = host->resolve(args, protocol::Uuid::v4());
    EXPECT_TRUE(gone.placeholder);
    EXPECT_EQ(host->nodeById(heat->id())->title(), QStringLiteral("热学（草稿）"));

    std::optional<editor::NodeEditResult> committed;
    const auto open = [&]() -> QCoro::Task<> {
        co_await host->openNode(editorPages.back(), editor::buildPreviewContentArgs(state(), kSpectrumId, heat),
                                std::any(QStringLiteral("额外")),
                                [&](editor::NodeEditResult result) -> QCoro::Task<> {
                                    committed = std::move(result);
                                    co_return;
                                });
    };
    // Runs until the second page closes, so it is kept and awaited at the end; the routes are
    // polled meanwhile.
    auto opened = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorRoutes.size() == 2; }, 2000));
    EXPECT_EQ(std::any_cast<QString>(editorRoutes.back().extra), QStringLiteral("额外"));
    // Committing from the second page reaches the callback given to openNode while that page is
    // still open; closing is a separate step.
    awaitTask(editorRoutes.back().onCommit({.node = drafted}));
    ASSERT_TRUE(committed);
    EXPECT_EQ(committed->node, drafted);
    platform::ui::closeModalOf(editorPages.back());
    awaitTask(std::move(opened));
}

}  // namespace
