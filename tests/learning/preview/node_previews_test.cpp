// The reader's previews where the workspace shows nodes read-only, in the
// loaded editing session of the seeded spectrum: the panel's preview mode,
// the child node page with its "编辑" (saving, or refusing a node that has
// gone), a version of a node read from that version alone, and the
// rollback view's snapshot page.
#include "panel_fixture.h"

#include "learning/preview/edit_previewed_node_button.h"
#include "learning/preview/install_node_previews.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/node_preview_panel.h"
#include "learning/preview/node_snapshot_history_page.h"
#include "learning/preview/preview_content_state.h"
#include "learning/preview/preview_flow_block.h"
#include "learning/preview/preview_problem_state.h"
#include "learning/preview/problem_preview_content.h"
#include "learning/preview/snapshot_node_content_view.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/node_preview_header_view.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_bar.h"
#include "solution_flow/clues/install_flow_clue_tools.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"
#include "spectrum_editor/session/restore/node_snapshot_page.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/clues/readonly_solution_flow_view.h"
#include "solution_flow/clues/solution_flow_panel.h"
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"
#include "spectrum_editor/views/flow_panels/flow_child_node_page.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"
#include "spectrum_editor/views/staging/rich_title_line.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QTest>

#include <algorithm>
#include <QVBoxLayout>

namespace {

using namespace node_panel_testing;
using namespace learning::preview;

// Fixture that adds the installed previews to the editor panel's session. It opens pages as modals
// over the window, waits for their content by polling the event loop, and takes everything down
// again in an order that lets running page tasks finish.
class NodePreviewsTest : public NodeEditorPanelTest {
protected:
    // The base fixture must be set up first, as the server and session used here belong to it.
    // Media signing gets one fixed answer, so any signed picture can be recognised by its URL.
    void SetUp() override {
        NodeEditorPanelTest::SetUp();
        installNodePreviews();
        // The author's previewed problems sign their media again.
        server.on(QStringLiteral("cos"), QStringLiteral("getSpectrumContentSignedUrl"),
                  testing_support::Response::json(kSignedUrl.toStdString()));
    }
    // Closes the pages from the top down, then waits for the opening task, and only then clears
    // the slots and lets the base take the container and window away. Doing it earlier could leave
    // a suspended task resuming on objects that are gone.
    void TearDown() override {
        // The limit of eight rounds keeps a modal that refuses to close from hanging the test run.
        // The guarded pointer tells when the route has really been destroyed, not merely asked to
        // close.
        for (int i = 0; i < 8 && host->topModal(); ++i) {
            const QPointer<platform::ui::ModalRoute> route = host->topModal();
            platform::ui::closeModalOf(route->content());
            (void)QTest::qWaitFor([&] { return route.isNull(); }, 5000);
        }
        if (shown) (void)QTest::qWaitFor([&] { return shown->isReady(); }, 5000);
        QTest::qWait(50);
        // The slots and the pane factory are reached through free functions and outlive the
        // container. Left filled, they would carry these previews into tests that never installed
        // them.
        editor::workspaceViewSlots().childNodeEditorPage = nullptr;
        editor::workspaceViewSlots().previewedNodeEditButton = nullptr;
        editor::workspaceViewSlots().nodeSnapshotPage = nullptr;
        workspace::flowPanelSlots().commitEditedChildNode = nullptr;
        node_editor::nodePreviewPaneFactory() = nullptr;
        NodeEditorPanelTest::TearDown();
    }
    // Needs a loaded session, since it dereferences the spectrum and its id without a check.
    std::int64_t spectrumId() const { return *state().spectrum()->id(); }
    template <class W>
    W* awaitOnTop(const QString& name = {}) {
        // Polls the topmost modal for a W, first among the descendants of its content and then as
        // the content itself. An empty name matches any descendant, and the name is not applied to
        // the content itself. After 20 seconds without a match the result is null, so callers
        // assert on it before use.
        W* found = nullptr;
        (void)QTest::qWaitFor([&] {
            auto* top = host->topModal();
            found = top && top->content() ? top->content()->findChild<W*>(name) : nullptr;
            if (!found && top) found = qobject_cast<W*>(top->content());
            return found != nullptr;
        }, 20000);
        return found;
    }
    // The child node page of a node tapped in a branch preview.
    NodePreviewPage* openChildPage(const NodePtr& node) {
        // The task of opening the page is kept in the fixture so that TearDown can wait for it
        // after closing the page. The page is returned even if its data never arrived in time;
        // tests that need the problems wait for their stems separately.
        shown.emplace(editor::openNodeFromBranchPreview(page, *container, node, state().mindMapIndexPtr(), spectrumId()));
        auto* preview = awaitOnTop<NodePreviewPage>();
        if (preview) (void)QTest::qWaitFor([&] { return preview->findChild<QWidget*>(QStringLiteral("node-preview-data")); }, 20000);
        return preview;
    }
    // The window, or the page on top of it.
    void renderAs(const QString& name, platform::ui::Brightness brightness) {
        // The wait gives the new theme time to be applied and painted before the image is saved. A
        // failed save is reported without ending the test, and the theme set here stays in force
        // afterwards.
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        QTest::qWait(300);
        const auto suffix = brightness == platform::ui::Brightness::light ? "light" : "dark";
        auto* top = host->topModal();
        EXPECT_TRUE(testing_support::saveRender(top ? *top->content() : static_cast<QWidget&>(*window), name + "_" + suffix));
    }
    // Once every previewed problem on show has its stem.
    static bool stemsShown(QWidget* area) {
        // An area without problem widgets counts as not ready. Without that check all_of would be
        // true for the empty list, and a wait would end before the content had been built.
        const auto problems = area->findChildren<ProblemPreviewContent*>();
        return !problems.empty() &&
               std::all_of(problems.begin(), problems.end(), [](auto* problem) { return problem->stemController() != nullptr; });
    }
    // Task of the page a test has opened, empty if it opened none. Emplacing a second task would
    // drop the first from TearDown's wait.
    std::optional<QCoro::Task<>> shown;
    // Serves both as the signing answer and as the value expected on the previewed media.
    inline static const QString kSignedUrl = QStringLiteral("http://127.0.0.1:9/media/signed.png");
};

// Gives an empty string while there is no title line, so polling callers can keep asking during a
// reload instead of having to guard against null.
QString previewTitle(QWidget* preview) {
    auto* title = preview->findChild<workspace::RichTitleLine*>(QStringLiteral("node-preview-title"));
    return title ? title->shownText() : QString();
}

// Goes from edit to preview and back, with an unsaved title change made in between as the trace
// that would be lost if the editor were rebuilt.
TEST_F(NodePreviewsTest, ThePreviewModeShowsEachNodesPreviewOverItsKeptEditor) {
    (void)openLoaded();
    showPanel();
    const auto node = firstProblemNode();
    select(node);
    auto* editPage = awaitPage(node);
    ASSERT_TRUE(editPage);
    typeInto(editPage, QStringLiteral("草"));
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    runFrames();
    auto* preview = panel->previewOf(node->id());
    ASSERT_TRUE(preview);
    // The preview must be the layer in front, not just exist, because the editor page stays alive
    // in the same panel.
    EXPECT_EQ(panel->currentLayer(), preview);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stemsShown(preview); }, 20000));
    renderAs(QStringLiteral("node_panel_preview_mode"), platform::ui::Brightness::light);
    renderAs(QStringLiteral("node_panel_preview_mode"), platform::ui::Brightness::dark);
    // The pencil goes back to the same editor, its draft kept.
    QTest::mouseClick(preview->findChild<platform::ui::Button*>(QStringLiteral("node-preview-leave")), Qt::LeftButton);
    runFrames();
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::edit);
    // Compares pointers: an equal-looking editor built anew would fail here.
    EXPECT_EQ(panel->pageOf(node->id()), editPage);
    EXPECT_TRUE(titleOf(editPage).contains(QStringLiteral("草")));
    // Leaving the mode also drops the node's preview, so a later switch cannot bring back an
    // outdated one.
    EXPECT_FALSE(panel->previewOf(node->id()));
}

// The author's own node: its 途衡 in the flow panel, checked against the
// spectrum in edit, with child-node pages; no editor from a preview.
TEST_F(NodePreviewsTest, AProblemsFlowShowsInTheFlowPanelWithItsWarningsAndChildPages) {
    (void)openLoaded();
    showPanel();
    const auto node = firstProblemNode();
    select(node);
    ASSERT_TRUE(awaitPage(node));
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    runFrames();
    auto* preview = panel->previewOf(node->id());
    ASSERT_TRUE(preview);
    PreviewFlowBlock* block = nullptr;
    // The flow and its panel's preview arrive separately, so both are awaited before the canvas is
    // read. The block is looked up again on each poll and captured by reference, which leaves it
    // set for the lines below.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        block = preview->findChild<PreviewFlowBlock*>();
        return block && block->shownFlow() && block->panel()->preview();
    }, 20000));
    auto* flowPanel = block->panel();
    EXPECT_TRUE(flowPanel->hasWarnings()) << "the seeded flow's child-node claims are incomplete";
    EXPECT_TRUE(flowPanel->fullscreenButton());
    // A preview is read-only: it offers fullscreen but no way into the flow editor.
    EXPECT_FALSE(flowPanel->editorButton());
    const auto& canvas = flowPanel->preview()->canvas()->params();
    EXPECT_TRUE(canvas.onOpenChildNode) << "not an author preview: child-node cards open their page";
    EXPECT_TRUE(canvas.childLookup);
}

// Follows an edit through the whole chain: the preview's button opens the editor over the page,
// confirming closes it, the session holds the new title, and the preview still open beneath picks
// it up.
TEST_F(NodePreviewsTest, TheEditButtonSavesThePreviewedNodeAndThePreviewShowsIt) {
    (void)openLoaded();
    window->show();
    const auto node = firstProblemNode();
    auto* preview = openChildPage(node);
    ASSERT_TRUE(preview);
    auto* edit = preview->findChild<EditPreviewedNodeButton*>(QStringLiteral("edit-previewed-node"));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stemsShown(preview); }, 20000));
    renderAs(QStringLiteral("child_node_page"), platform::ui::Brightness::light);
    renderAs(QStringLiteral("child_node_page"), platform::ui::Brightness::dark);
    QTest::mouseClick(edit, Qt::LeftButton);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    typeInTitle(QStringLiteral("改过的"));
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    // Waiting for the editor to close comes first, because confirming saves asynchronously and the
    // session may not hold the change right after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageOpen(); }, 20000));
    EXPECT_TRUE(state().findNode(node->id())->title().contains(QStringLiteral("改过的")));
    // The preview reloads on its own after the session has changed, so its title is polled rather
    // than read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewTitle(preview->panel()).contains(QStringLiteral("改过的")); }, 20000));
}

// A node edit that reaches the spectrum in edit by another road than the
// preview's own "编辑" reloads the previews of the node still open.
TEST_F(NodePreviewsTest, AnOpenPreviewShowsANodeEditSavedElsewhere) {
    (void)openLoaded();
    window->show();
    const auto node = firstProblemNode();
    auto* preview = openChildPage(node);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stemsShown(preview); }, 20000));
    // A new title and a new stem of its first problem, the content id kept.
    const auto current = state().findNode(node->id());
    // Takes a copy of the problem list and swaps in a changed first problem. The models are edited
    // through copyWith, so the node held by the session stays as it was until the save.
    auto problems = current->problems();
    problems.front() = problems.front()->copyWith(
        {.content = problems.front()->content()->copyWith({.content = QStringLiteral("[{\"insert\":\"别处改过的题干\\n\"}]")})});
    const auto edited = current->copyWith({.title = QStringLiteral("别处保存的标题"), .problems = problems});
    // Saves straight through the session, with no editor page and no preview button involved, so
    // the preview can learn of it only from the session's change.
    testing_support::awaitTask(editor::saveNodeEditSession(*container, edited, {}));
    ASSERT_EQ(state().findNode(node->id())->title(), QStringLiteral("别处保存的标题"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewTitle(preview->panel()) == QStringLiteral("别处保存的标题"); }, 20000));
    // Finds the problem widget anew each time, since a reload may replace it, and yields an empty
    // string while there is no stem. This keeps the wait below from holding on to a stale widget.
    const auto shownStem = [&] {
        auto* problem = preview->findChild<ProblemPreviewContent*>();
        return problem && problem->stemController()
                   ? platform::richtext::plainTextOfSlice(*problem->stemController(), problem->stemController()->document())
                   : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownStem().contains(QStringLiteral("别处改过的题干")); }, 20000))
        << shownStem().toStdString();
}

// The flow editor's child page: "编辑节点" opens the child's editor, whose
// edit is written back through the editor scope; the page beneath shows it.
TEST_F(NodePreviewsTest, AChildEditedFromItsFlowPageShowsItsNewContentOnThatPage) {
    solution_flow::clues::installFlowClueTools();
    (void)openLoaded();
    window->show();
    NodePtr parent;
    NodePtr child;
    // Picks the first child that is a problem node with at least one problem, along with its
    // parent. The loops run to the end, but the check on child keeps later matches from replacing
    // it.
    for (const auto& candidate : state().snapshot().nodes())
        for (const auto& each : state().mindMapIndex().children(candidate->id()))
            if (!child && each->kind() == protocol::models::ServerNodeKind::problem && !each->problems().empty()) {
                parent = candidate;
                child = each;
            }
    ASSERT_TRUE(child);
    shown.emplace(workspace::openFlowChildNodePage(page, *container, spectrumId(), parent, child));
    auto* preview = awaitOnTop<NodePreviewPage>();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stemsShown(preview); }, 20000));
    // This button belongs to the flow page's own header, unlike the edit button of the other child
    // page tests.
    auto* editNode = preview->findChild<workspace::ChildNodeEditorView*>();
    ASSERT_TRUE(editNode) << "the page's header holds \"编辑节点\"";
    QTest::mouseClick(editNode->button(), Qt::LeftButton);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    typeInTitle(QStringLiteral("改过的"));
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageOpen(); }, 20000));
    // The session is checked before the page, so a failure tells a lost write-back from a preview
    // that did not refresh.
    ASSERT_TRUE(state().findNode(child->id())->title().contains(QStringLiteral("改过的")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewTitle(preview->panel()).contains(QStringLiteral("改过的")); }, 20000));
    renderAs(QStringLiteral("flow_child_page_after_edit"), platform::ui::Brightness::light);
    renderAs(QStringLiteral("flow_child_page_after_edit"), platform::ui::Brightness::dark);
}

// Removes the node from under its open editor and then confirms. The save must be refused with a
// message and leave the spectrum untouched, not bring the node back.
TEST_F(NodePreviewsTest, ANodeGoneWhileItsEditorWasOpenIsNotSaved) {
    (void)openLoaded();
    window->show();
    const auto parent = nodesWithTitles(1).front();
    // The copy gets a fresh id and loses its children and problems, so it is a separate leaf and
    // not a second occurrence of the parent.
    const auto child = parent->copyWith({.id = editor::Uuid::v4(),
                                         .childrenIds = std::vector<editor::Uuid>{},
                                         .title = QStringLiteral("临时子节点"),
                                         .kind = protocol::models::ServerNodeKind::section,
                                         .problems = std::vector<editor::ProblemPtr>{}});
    notifier()->insertChildAt(1, child, parent);
    shown.emplace(editor::openNodeFromSyncBadge(page, *container, {},
                                                editor::buildPreviewContentArgs(state(), spectrumId(), child)));
    auto* edit = awaitOnTop<EditPreviewedNodeButton>(QStringLiteral("edit-previewed-node"));
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    auto* editPage = awaitContent();
    ASSERT_TRUE(editPage);
    typeInTitle(QStringLiteral("不会保存"));
    // A single undo takes back the insertion: the typed title is still only in the editor page and
    // has added no step of its own to the session.
    notifier()->undo();
    runFrames();
    ASSERT_FALSE(state().findNode(child->id()));
    // Both baselines are taken after the undo, so that neither the undo's own change nor an
    // earlier toast is mistaken for the effect of confirming.
    const auto before = state().snapshotPtr();
    const auto toasts = toastCount();
    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastCount() > toasts; }, 20000));
    EXPECT_EQ(lastToast().first, QStringLiteral("无法保存该节点"));
    // The same snapshot pointer means that no new state was produced at all, which is stricter
    // than comparing contents.
    EXPECT_EQ(state().snapshotPtr(), before);
    EXPECT_FALSE(state().findNode(child->id()));
}

TEST_F(NodePreviewsTest, AVersionShowsWhatItHoldsAndSaysWhatItLacks) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    ASSERT_TRUE(node->problems().front()->content());
    // The second problem of this version lost its content.
    const auto lost = node->problems().front()->copyWith({.name = QStringLiteral("第二题"), .content = nullptr});
    // The version holds one complete problem and one without content, so both outcomes can be
    // checked within a single view.
    const auto version = node->copyWith({.problems = std::vector{node->problems().front(), lost}});
    auto* layout = new QVBoxLayout(page);
    auto* view = new SnapshotNodeContentView(*container, version, spectrumId(), state().mindMapIndexPtr(), {});
    layout->addWidget(view);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* problem = view->findChild<ProblemPreviewContent*>();
        return problem && problem->stemController();
    }, 20000));
    // Its media were signed again for the preview.
    const auto shownState = container->read(previewProblemProvider(PreviewProblemKey::of(view->args(), version->problems().front())));
    // Read from the same provider key the view uses, so this is the state behind the shown problem
    // and not a second load under other arguments.
    ASSERT_TRUE(shownState.valueOrNull());
    for (const auto& entry : shownState.value().problem->content()->cosIndexes()) EXPECT_EQ(entry->stringUrl(), kSignedUrl);
    // Of the two problems only the complete one gets a content widget; the other is replaced by
    // the notice checked next.
    EXPECT_EQ(view->findChildren<ProblemPreviewContent*>().size(), 1);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("snapshot-problem-missing")));
    renderAs(QStringLiteral("snapshot_node_content"), platform::ui::Brightness::light);
    renderAs(QStringLiteral("snapshot_node_content"), platform::ui::Brightness::dark);
    // Deleting the view directly also takes it out of the layout and off the page, leaving room
    // for the next version.
    delete view;

    const auto empty = node->copyWith({.problems = std::vector<editor::ProblemPtr>{}});
    view = new SnapshotNodeContentView(*container, empty, spectrumId(), state().mindMapIndexPtr(), {});
    layout->addWidget(view);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("snapshot-no-problems")));
}

// Selects another layer on the snapshot page, confirms the dialog, and checks that the callback
// receives exactly that layer once the page has closed.
TEST_F(NodePreviewsTest, TheSnapshotPageInheritsTheSelectedLayerOnceConfirmed) {
    (void)openLoaded();
    window->show();
    const auto node = firstProblemNode();
    // Stays empty until the callback runs, which tells "never called" apart from being called with
    // the wrong layer. The callback holds it by reference, so the page must not outlive the test
    // body in a state where it could still call back.
    std::optional<editor::SnapshotLayer> inherited;
    shown.emplace(editor::openNodeSnapshotPage(
        page, {.index = state().mindMapIndexPtr(),
               .node = node,
               .restoreNode = [&](editor::SnapshotLayer layer) -> QCoro::Task<> {
                   inherited = layer;
                   co_return;
               },
               .spectrumId = spectrumId()}));
    auto* history = awaitOnTop<NodeSnapshotHistoryPage>();
    ASSERT_TRUE(history);
    // The tabs are null until the page has loaded its layers, and the steps below dereference
    // them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->tabs() != nullptr; }, 20000));
    EXPECT_FALSE(history->findChild<QWidget*>(QStringLiteral("snapshot-restore-node"))) << "no branch restore given";
    ASSERT_TRUE(QTest::qWaitFor([&] { return stemsShown(history); }, 20000));
    renderAs(QStringLiteral("node_snapshot_page"), platform::ui::Brightness::light);
    renderAs(QStringLiteral("node_snapshot_page"), platform::ui::Brightness::dark);
    // Emits the tab bar's signal instead of clicking at a position, so the test doesn't depend on
    // how the tabs are laid out. Both the page's choice and the bar's highlight have to follow.
    emit history->tabs()->tabActivated(1);
    EXPECT_EQ(history->selectedTab(), 1);
    EXPECT_EQ(history->tabs()->currentIndex(), 1);
    // The page deletes itself after the confirmation, so a plain pointer could not be tested for
    // that.
    const QPointer<NodeSnapshotHistoryPage> guard(history);
    QTest::mouseClick(history->findChild<platform::ui::Button*>(QStringLiteral("snapshot-inherit")), Qt::LeftButton);
    ASSERT_TRUE(clickDialogButton(QStringLiteral("确定")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 20000));
    // The tab at index 1 stands for the synced layer, so this ties the selected tab to the value
    // handed to the callback.
    EXPECT_EQ(inherited, editor::SnapshotLayer::synced);
}

}  // namespace
