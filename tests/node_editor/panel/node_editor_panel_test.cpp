/*
 * Exercises the panel that edits the selected node: which editors it keeps, when it rebuilds them
 * and how drafts reach the map. A test loads the spectrum, shows the panel, selects a node and
 * waits for its page, then types, saves, synchronises or undoes and compares the session state
 * with what is shown. Editors are bound to a node and a spectrum version, so changing the
 * selection keeps them and a new version replaces them. Two tests install the real body editors,
 * and the themed ones save images.
 */
#include "panel_fixture.h"

#include "content/tables/install_content_tables.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_node_editor.h"
#include "node_editor/page/node_edit_page.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"
#include "spectrum_editor/session/diff/node_diff_ops.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/state/mindmap_snapshot.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace {

using namespace node_panel_testing;

// A section under the node, made for the test.
NodePtr temporaryChildOf(const NodePtr& node) {
    // The new id and the emptied lists matter: copyWith keeps whatever is not named, so the child
    // would otherwise carry its parent's identity, children and problems.
    return node->copyWith({.id = editor::Uuid::v4(),
                           .childrenIds = std::vector<editor::Uuid>{},
                           .title = QStringLiteral("临时子节点"),
                           .kind = protocol::models::ServerNodeKind::section,
                           .problems = std::vector<editor::ProblemPtr>{}});
}

// Gives an empty string when the label is missing or not visible, so text left in a hidden notice
// does not count as shown.
QString noticeText(node_editor::NodeEditorPanel* panel) {
    auto* notice = panel->findChild<platform::ui::Label*>(QStringLiteral("node-editor-panel-notice"));
    return notice && notice->isVisible() ? notice->text() : QString();
}

TEST_F(NodeEditorPanelTest, SwitchingNodesKeepsEveryVisitedEditorWithItsDraftAndScroll) {
    (void)openLoaded();
    // The low height makes the editor taller than its view. Without overflow the scroll maximum
    // would be 0, and the later check on the position would prove nothing.
    window->resize(900, 260);
    showPanel();
    EXPECT_EQ(noticeText(panel), QStringLiteral("请选择一个节点开始编辑"));
    const auto nodes = nodesWithTitles(2);
    ASSERT_EQ(nodes.size(), 2u);
    const auto& a = nodes[0];
    const auto& b = nodes[1];

    select(a);
    auto* pageA = awaitPage(a);
    ASSERT_TRUE(pageA);
    // The layer's name is made from node id and version, with -1 standing in when there is no
    // version yet.
    EXPECT_EQ(panel->currentLayer()->objectName(),
              node_editor::nodeEditorViewKey(a->id(), version().value_or(-1)));
    typeInto(pageA, QStringLiteral("甲"));
    auto* scrollA = qobject_cast<QScrollArea*>(panel->currentLayer());
    ASSERT_TRUE(scrollA);
    scrollA->verticalScrollBar()->setValue(scrollA->verticalScrollBar()->maximum());
    // Read back from the bar, so the later comparison uses the position it really took.
    const int scrolled = scrollA->verticalScrollBar()->value();

    select(b);
    auto* pageB = awaitPage(b);
    ASSERT_TRUE(pageB);
    EXPECT_NE(panel->currentLayer(), scrollA);
    // The first page is hidden behind the second one's layer, not destroyed.
    EXPECT_FALSE(pageA->isVisible());

    select(a);
    EXPECT_EQ(panel->pageOf(a->id()), pageA) << "the same editor, not a new one";
    EXPECT_EQ(panel->currentLayer(), scrollA);
    EXPECT_TRUE(titleOf(pageA).contains(QStringLiteral("甲")));
    EXPECT_EQ(scrollA->verticalScrollBar()->value(), scrolled);
    // Leaving a page with a draft must not ask anything: the draft is kept, so there is nothing to
    // decide.
    EXPECT_EQ(openModalCount(), 0);
    // Going back to the first node adds no entry: two nodes visited, two editors held.
    EXPECT_EQ(panel->pool().entries().size(), 2u);

    // No selection: nothing shown, the editors and their drafts kept.
    container->read(editor::workspaceSelectedNodeProvider.notifier())->clear();
    runFrames();
    EXPECT_EQ(noticeText(panel), QStringLiteral("请选择一个节点开始编辑"));
    select(a);
    EXPECT_EQ(panel->pageOf(a->id()), pageA);
}

TEST_F(NodeEditorPanelTest, ANewSpectrumVersionRestartsTheEditorsOnceTheDraftsAreIn) {
    (void)openLoaded();
    showPanel();
    const auto nodes = nodesWithTitles(2);
    select(nodes[1]);
    ASSERT_TRUE(awaitPage(nodes[1]));
    select(nodes[0]);
    // A QPointer turns null when its widget is destroyed, which is how the end of the test can
    // tell that the old editor is really gone. A plain pointer would dangle there.
    QPointer<node_editor::NodeEditPage> old(awaitPage(nodes[0]));
    ASSERT_TRUE(old);
    const auto before = version();
    ASSERT_EQ(panel->boundVersion(), before);

    // A change saved, then a draft typed and synchronised: the sync's local
    // save takes the draft into the map first, so the new binding loses
    // nothing.
    notifier()->upsertNode(nodes[1]->copyWith({.title = QStringLiteral("新标题")}), std::nullopt);
    runCommand(QStringLiteral("mindmap.save"));
    typeInto(old, QStringLiteral("乙"));
    // Set to preview on purpose, so that finding edit mode at the end shows that the switch was
    // made along the way.
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    runCommand(QStringLiteral("mindmap.sync"));
    // Everything below depends on this: with an unchanged version the editors would not be bound
    // anew.
    ASSERT_NE(version(), before) << "the sync gives a new version";
    EXPECT_TRUE(state().findNode(nodes[0]->id())->title().contains(QStringLiteral("乙")));

    // Fetched again by node, since the page held in old belongs to the previous version.
    auto* fresh = awaitPage(nodes[0]);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(panel->boundVersion(), version());
    EXPECT_EQ(panel->currentLayer()->objectName(), node_editor::nodeEditorViewKey(nodes[0]->id(), *version()));
    EXPECT_TRUE(titleOf(fresh).contains(QStringLiteral("乙")));
    // Two nodes were visited, but only the selected one gets a new editor; the other would be
    // built on its next selection.
    EXPECT_EQ(panel->pool().entries().size(), 1u) << "the other visited node went with the old binding";
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::edit);
    (void)QTest::qWaitFor([&] { return old.isNull(); }, 2000);
    // The old page may outlive the switch for a moment, hence the wait of up to two seconds before
    // this check.
    EXPECT_TRUE(old.isNull());
}

TEST_F(NodeEditorPanelTest, ANodeGoneFromTheSnapshotLocksItsEditorUnderTheNotice) {
    (void)openLoaded();
    showPanel();
    const auto node = nodesWithTitles(1).front();
    select(node);
    ASSERT_TRUE(awaitPage(node));
    EXPECT_FALSE(panel->showsMissingNodeNotice());
    // An added child, selected, then its addition undone.
    const auto child = temporaryChildOf(node);
    // Inserted as a change of its own, so a single undo takes out the child and nothing else.
    notifier()->insertChildAt(1, child, node);
    select(child);
    auto* childPage = awaitPage(child);
    ASSERT_TRUE(childPage);
    // The session drops a selection whose node is gone; the editor stays.
    notifier()->undo();
    runFrames();
    EXPECT_EQ(noticeText(panel), QStringLiteral("请选择一个节点开始编辑"));
    // Selected again while gone (a stale tap or locate): locked under the notice.
    select(child);
    EXPECT_TRUE(panel->showsMissingNodeNotice());
    // Same pointer as before: the notice lies over the existing editor and does not replace it.
    EXPECT_EQ(panel->pageOf(child->id()), childPage);
    EXPECT_FALSE(childPage->isEnabled());
    // A save of the gone node writes nothing and says why.
    const auto toasts = toastCount();
    // Calls the page's save callback directly, because a disabled page takes no clicks. This is
    // the path a save already under way would follow.
    testing_support::awaitTask(childPage->inputs().onSave(child, std::make_shared<editor::NodeEditSeed>()));
    EXPECT_EQ(toastCount(), toasts + 1);
    EXPECT_EQ(lastToast().first, QStringLiteral("无法保存该节点"));
    // The refused save must not bring the node back into the map.
    EXPECT_FALSE(state().findNode(child->id()));
    // Redo restores the node under the same id, so the editor kept for it is unlocked in place.
    notifier()->redo();
    runFrames();
    EXPECT_FALSE(panel->showsMissingNodeNotice());
    EXPECT_TRUE(childPage->isEnabled());
}

TEST_F(NodeEditorPanelTest, ConfirmingSavesTheNodeAndKeepsItSelectedForEditing) {
    (void)openLoaded();
    showPanel();
    const auto node = nodesWithTitles(1).front();
    select(node);
    auto* page = awaitPage(node);
    ASSERT_TRUE(page);
    typeInto(page, QStringLiteral("改"));
    // Starts from preview, so the edit mode expected below must come from the confirmation.
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    testing_support::awaitTask(page->confirmNodeEdit());
    runFrames();
    EXPECT_TRUE(state().findNode(node->id())->title().contains(QStringLiteral("改")));
    // A confirmed save keeps the selection, so the author can go on typing in the same page.
    EXPECT_EQ(container->read(editor::workspaceSelectedNodeProvider)->nodeId, node->id());
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::edit);
    EXPECT_EQ(panel->pageOf(node->id()), page) << "switching pages is not what a save does";
}

// The workspace's save while the panel's editor holds a typed title: the
// title goes into the map and the local cache, as the bar's button promises.
TEST_F(NodeEditorPanelTest, TheWorkspaceSaveTakesATitleTypedInThePanelIntoTheMap) {
    // The split view holds the session stack while it shows.
    const workspace::NodeEditSessionStackPinScope pin(*container, editor::NodeEditSessionStackPinAnchor::authorWorkspace);
    // The real body editors, so that the stem is the field the author sees.
    content::tables::installContentTables();
    // Replaces the body editor factory for the whole process, so it has to be undone when the test
    // ends.
    node_editor::body::installNodeBodyEditors();
    // A scope guard: shared_ptr runs its deleter even for a null pointer. The factory is therefore
    // cleared on every way out, including the early return of a failed ASSERT.
    const std::shared_ptr<void> bodiesGo(nullptr, [](void*) { node_editor::registerNodeBodyEditorFactory({}); });
    (void)openLoaded();
    showPanel();
    const auto node = nodesWithTitles(1).front();
    select(node);
    auto* page = awaitPage(node);
    ASSERT_TRUE(page);
    // One less than the length puts the insertion ahead of the last character. With a length of 8
    // the text goes in at offset 7, and the 0 passed to replace means nothing is removed.
    const auto length = static_cast<int>(page->titleController()->length()) - 1;
    page->titleController()->replace(length, 0, platform::richtext::Delta().insert(QStringLiteral(" v3")));
    runFrames();
    // And text typed into the stem shown below it.
    auto* body = page->findChild<node_editor::body::ProblemNodeEditor*>();
    // Both checks are needed: the body may be missing, or may have no editor for its first
    // problem.
    ASSERT_TRUE(body && body->editorAt(0));
    body->editorAt(0)->stemField()->controller()->replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("题干补充")));
    runFrames();
    runCommand(QStringLiteral("mindmap.save"));
    // Fetched after the save, because the node held from before is the old value and would not
    // show the edits.
    const auto saved = state().findNode(node->id());
    EXPECT_TRUE(saved->title().contains(QStringLiteral(" v3")));
    ASSERT_FALSE(saved->problems().empty());
    ASSERT_TRUE(saved->problems().front()->content());
    EXPECT_TRUE(saved->problems().front()->content()->content().contains(QStringLiteral("题干补充")));
    // The save stays local: the node is in the map but still listed as changed, as no sync has
    // run.
    EXPECT_TRUE(state().snapshot().changedNodeIds().contains(node->id()));
}

// Opening a node leaves nothing pending when nothing was typed: a stored
// stem that ends on a table (例3) and a node of several problems (例6, its
// first stem ends on a table too) read as they were stored.
TEST_F(NodeEditorPanelTest, OpeningANodeWhoseStemEndsOnATableLeavesNoDraft) {
    // Holds the session stack while the test runs, as the split view would; the sessions are read
    // from it below.
    const workspace::NodeEditSessionStackPinScope pin(*container, editor::NodeEditSessionStackPinAnchor::authorWorkspace);
    content::tables::installContentTables();
    node_editor::body::installNodeBodyEditors();
    const std::shared_ptr<void> bodiesGo(nullptr, [](void*) { node_editor::registerNodeBodyEditorFactory({}); });
    (void)openLoaded();
    showPanel();
    for (const auto* title : {"牛顿运动定律 例3", "牛顿运动定律 例6"}) {
        SCOPED_TRACE(title);
        NodePtr node;
        for (const auto& candidate : state().snapshot().nodes())
            if (candidate->title().contains(QString::fromUtf8(title))) node = candidate;
        ASSERT_TRUE(node);
        select(node);
        ASSERT_TRUE(awaitPage(node));
        runFrames();
        const auto sessions = container->read(editor::nodeEditSessionStackProvider);
        ASSERT_FALSE(sessions.empty());
        // Goes through all sessions on the stack, so a draft left by a node opened earlier would
        // be caught too.
        for (const auto& session : sessions) {
            // A session may have no draft callback; then there is nothing to compare.
            if (!session->draftNode) continue;
            // The base is built from the map's node and the session's own, and the draft is
            // compared with it in normalised form. On a mismatch the message names the path of the
            // first differing field.
            const auto base = editor::hydrateBaseFromSession(state().findNode(session->nodeId()), session->node);
            const auto edited = session->draftNode();
            EXPECT_TRUE(editor::nodesEqualNormalised(*edited, *base)) << editor::firstMismatchPath(*edited, *base).toStdString();
        }
        // Asks the same question through the shared draft detection, which has to agree with the
        // comparison above.
        EXPECT_FALSE(editor::DraftDetectionMixin::anySessionHasPendingDraft(*notifier(), state()));
    }
}

// The panel's screens in both themes, for looking at.
class NodeEditorPanelRenderTest : public NodeEditorPanelTest,
                                  public testing::WithParamInterface<platform::ui::Brightness> {
protected:
    // Waits for the screen to settle, then saves it under a name with the theme in it: "editing"
    // in dark becomes node_panel_editing_dark.
    void render(const QString& name) {
        QTest::qWait(300);
        const auto suffix = GetParam() == platform::ui::Brightness::light ? "light" : "dark";
        EXPECT_TRUE(testing_support::saveRender(*window, "node_panel_" + name + "_" + suffix));
    }
};

TEST_P(NodeEditorPanelRenderTest, NothingSelectedEditingAndTheMissingNode) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    (void)openLoaded();
    showPanel();
    render("nothing_selected");
    const auto node = nodesWithTitles(1).front();
    select(node);
    ASSERT_TRUE(awaitPage(node));
    render("editing");
    const auto child = temporaryChildOf(node);
    notifier()->insertChildAt(1, child, node);
    select(child);
    ASSERT_TRUE(awaitPage(child));
    // Undo drops the selection along with the node, so the child is selected again to bring up the
    // notice for a missing node.
    notifier()->undo();
    select(child);
    render("missing_node");
}

TEST_P(NodeEditorPanelRenderTest, LoadingThenASpectrumWithoutItsId) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    // A node chosen while the spectrum still loads.
    open();
    // A random id will do, since no nodes are loaded yet to look it up in. The panel must show its
    // loading view and not report the node as missing.
    container->read(editor::workspaceSelectedNodeProvider.notifier())->select(editor::Uuid::v4());
    showPanel();
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("node-editor-panel-loading-empty"))->isVisible());
    render("loading");
    (void)awaitLoad();
    (void)awaitState();
    const auto node = nodesWithTitles(1).front();
    select(node);
    ASSERT_TRUE(awaitPage(node));
    // Removes the id by way of JSON and parses the rest again. The current snapshot goes back in
    // unchanged, so the selected node still exists and only the spectrum's id is lacking.
    auto json = state().spectrum()->toJson();
    json.erase("id");
    notifier()->resetHistory({std::make_shared<const editor::MindmapSnapshot>(state().snapshot())}, true,
                             {.spectrum = protocol::models::Spectrum::fromJson(json)});
    runFrames();
    const auto notices = panel->findChildren<platform::ui::Label*>();
    // Searches all labels by text, because this message need not be in the label noticeText looks
    // up. It must also be visible, not merely present.
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](auto* label) {
        return label->isVisible() && label->text() == QStringLiteral("题谱信息缺失");
    }));
    render("no_spectrum_id");
}

// Runs each rendering test once per brightness, and render adds the matching suffix to the image
// names.
INSTANTIATE_TEST_SUITE_P(Themes, NodeEditorPanelRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace
