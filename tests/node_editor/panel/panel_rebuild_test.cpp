#include "panel_fixture.h"

#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/node_editor_panel_selection.h"
#include "node_editor/panel/preview_args_cache.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"

namespace {

using namespace node_panel_testing;

// Typing changes the node's session, never the edit state: the panel, its
// pages' inputs and its warning rows stay as they are. Only the first
// keystroke, which makes the node's draft pending, is heard (the pending
// digest changes); the keystrokes after it are not.
TEST_F(NodeEditorPanelTest, TypingInAnEditorRebuildsThePanelOnlyWhenItsDraftStartsPending) {
    (void)openLoaded();
    showPanel();
    const auto nodes = nodesWithTitles(2);
    select(nodes[0]);
    auto* page = awaitPage(nodes[0]);
    ASSERT_TRUE(page);
    const auto* argsBefore = panel->pool().find(nodes[0]->id())->previewArgs.node.get();

    typeInto(page, QStringLiteral("甲"));
    const int afterFirst = panel->buildCount();
    for (const auto* text : {"乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸", "子"})
        typeInto(page, QString::fromUtf8(text));
    EXPECT_EQ(panel->buildCount(), afterFirst) << "ten keystrokes after the first rebuilt the panel";
    EXPECT_EQ(panel->pool().find(nodes[0]->id())->previewArgs.node.get(), argsBefore)
        << "the typing node's editor input was replaced";
    EXPECT_EQ(panel->pageOf(nodes[0]->id()), page);

    // An edit of the map is heard, and the typing node keeps its input.
    const int beforeEdit = panel->buildCount();
    notifier()->upsertNode(nodes[1]->copyWith({.title = QStringLiteral("别处的改动")}), std::nullopt);
    runFrames();
    EXPECT_GT(panel->buildCount(), beforeEdit);
    EXPECT_EQ(panel->pool().find(nodes[0]->id())->previewArgs.node.get(), argsBefore);
    EXPECT_EQ(panel->previewArgsCache().size(), 1u) << "one entry per visited node";
}

// What the projections compare: a one-node edit and a new marker change
// the full projection; the identity hears of nodes and version only; the
// undo history, the staging library and the sync flags outside it are no
// change to either.
TEST_F(NodeEditorPanelTest, TheProjectionsChangeExactlyWithWhatThePanelShows) {
    (void)openLoaded();
    const auto base = state();
    const auto identity = node_editor::NodeEditorPanelIdentitySelection::of(base);
    const auto full = node_editor::NodeEditorPanelSelection::of(base);
    const auto node = base.snapshot().nodes()[0];

    const auto history = base.copyWith({.canUndo = !base.canUndo(), .historyLength = base.historyLength() + 3,
                                        .isBaselineSynced = !base.isBaselineSynced()});
    EXPECT_EQ(node_editor::NodeEditorPanelSelection::of(history), full);
    EXPECT_EQ(node_editor::NodeEditorPanelIdentitySelection::of(history), identity);

    const auto edited = base.copyWith(
        {.snapshot = base.snapshot().copyWith(base.snapshot().pendingNodeIds(),
                                              {.nodes = base.snapshot().nodes().replacedAt(0, 
                                                   node->copyWith({.title = node->title() + QStringLiteral("改")}))})});
    EXPECT_NE(node_editor::NodeEditorPanelSelection::of(edited), full);
    EXPECT_NE(node_editor::NodeEditorPanelIdentitySelection::of(edited), identity);
    EXPECT_NE(node_editor::NodeEditorPanelSelection::of(edited).fingerprint.text(), full.fingerprint.text());

    const auto syncing = base.copyWith({.isSyncing = !base.isSyncing()});
    EXPECT_NE(node_editor::NodeEditorPanelSelection::of(syncing), full);
    EXPECT_EQ(node_editor::NodeEditorPanelIdentitySelection::of(syncing), identity);

    editor::IdSet one = editor::IdSet::of({node->id()});
    EXPECT_EQ(node_editor::PendingDraftIdsDigest::of(one), node_editor::PendingDraftIdsDigest::of(editor::IdSet::of({node->id()})));
    EXPECT_NE(node_editor::PendingDraftIdsDigest::of(one), node_editor::PendingDraftIdsDigest::of(editor::IdSet()));
}

TEST_F(NodeEditorPanelTest, ThePreviewArgumentCacheKeepsOneEntryPerNodeAndDropsANodesKeys) {
    (void)openLoaded();
    const auto s = state();
    const auto nodes = nodesWithTitles(2);
    node_editor::PreviewArgsCache cache;
    const auto& first = cache.previewArgsFor(s, nodes[0], 7, 3, QStringLiteral("f1"));
    EXPECT_EQ(&cache.previewArgsFor(s, nodes[0], 7, 3, QStringLiteral("f1")), &first) << "a hit is the same value";
    (void)cache.previewArgsFor(s, nodes[0], 7, 3, QStringLiteral("f2"));
    (void)cache.previewArgsFor(s, nodes[1], 7, 3, QStringLiteral("f2"));
    EXPECT_EQ(cache.size(), 2u);
    cache.dropPreviewArgsOfNode(nodes[0]->id());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.previewArgsFor(s, nodes[1], 7, 3, QStringLiteral("f2")).node, nodes[1]);
}

}  // namespace

namespace {

// A directory stored without an intro opens on an empty intro field: the
// page's node then carries an empty document where the stored one has
// none, which counted as an edit and marked the node as a draft (保存 and
// 同步 woke up for a node only looked at).
TEST_F(NodeEditorPanelTest, OpeningANodeStoredWithoutAnIntroLeavesNoDraft) {
    const workspace::NodeEditSessionStackPinScope pin(*container, editor::NodeEditSessionStackPinAnchor::authorWorkspace);
    node_editor::body::installNodeBodyEditors();
    const std::shared_ptr<void> bodiesGo(nullptr, [](void*) { node_editor::registerNodeBodyEditorFactory({}); });
    (void)openLoaded();
    showPanel();
    NodePtr bare;
    for (const auto& node : state().snapshot().nodes())
        if (!node->introBody() && node->kind() == protocol::models::ServerNodeKind::directory) bare = node;
    ASSERT_TRUE(bare) << "the seed has a directory without an intro";
    select(bare);
    ASSERT_TRUE(awaitPage(bare));
    runFrames();
    EXPECT_FALSE(editor::DraftDetectionMixin::anySessionHasPendingDraft(*notifier(), state()));
    EXPECT_TRUE(container->read(workspace::pendingDraftNodeIdsProvider()).empty());
}

}  // namespace
