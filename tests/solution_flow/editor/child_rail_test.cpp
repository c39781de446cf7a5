/*
 * Exercises the flow editor's child rail from the outside: the rules behind its tooltip and
 * vertical place, the sheet its handle opens, and the child editing reached from that sheet. The
 * fixture seeds a spectrum, installs the flow model, clue tools and editor, and swaps the child
 * page for a small widget that records its route. A test opens the editor page through a detached
 * task, then pumps frames until the rail exists, because the first frame has none. Expected counts
 * and flows are read from the session state, so what the views show is compared with what the
 * session holds.
 */
#include "workspace_fixture.h"

#include "support/frame_pump.h"

#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tooltip.h"
#include "solution_flow/clues/install_flow_clue_tools.h"
#include "solution_flow/editor/install_flow_editor.h"
#include "solution_flow/editor/solution_flow_editor_page.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "node_editor/children/child_node_manager_view.h"
#include "solution_flow/segments/child_reference_handle.h"
#include "solution_flow/segments/child_reference_rail.h"
#include "solution_flow/segments/flow_editor_side_pane.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "spectrum_editor/session/flows/child_node_commit.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"
#include "spectrum_editor/views/flow_panels/child_node_sheet_panel.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"
#include "support/render_output.h"
#include "support/server/await_task.h"
#include "support/server/flow_clue_seed.h"
#include "support/solution_flow/showcase_flow_builder.h"

#include <QHBoxLayout>
#include <QTest>

namespace workspace_testing {
namespace {

using testing_support::pump;
using testing_support::pumpUntil;

namespace ui = platform::ui;
namespace segments = solution_flow::segments;
using solution_flow::flow_editor::SolutionFlowEditorPage;

// The 途衡 editor of the seeded 例1 over the workspace's editing session, as
// its problem editor opens it; a small child page lays out the header items
// it is given.
class FlowEditorChildRailTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // The ids and the seeded spectrum come from separate calls, so lookups such as
        // findNode(ids.child) rely on the two agreeing.
        ids = testing_support::flowClueSeedIds();
        model->addSpectrum(kAuthor, testing_support::withFlowClueSeed(physics.editSpectrum)->toJson());
        solution_flow::model::installSolutionFlowModel();
        solution_flow::clues::installFlowClueTools();
        solution_flow::flow_editor::installFlowEditor();
        // The factory captures the fixture, so each SetUp installs one bound to its own
        // childRoutes.
        editor::workspaceViewSlots().childNodeEditorPage = [this](platform::state::Container& c,
                                                                  const editor::NodeEditorRoute& route) -> QWidget* {
            childRoutes.push_back(route);
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("test-child-page"));
            auto* row = new QHBoxLayout(page);
            row->addWidget(new QLabel(route.args.node ? route.args.node->title() : QString()));
            // Adding the items to the layout makes the page their parent, which is how
            // host->findChild() can later reach the "编辑节点" item. A route without header items
            // gives a page with just its title.
            if (route.headerItems)
                for (auto* item : route.headerItems(c, {})) row->addWidget(item);
            return page;
        };
    }
    void TearDown() override {
        // Closes from the top down, and pumps after each close so that the modal has left the
        // count before the next pass looks at it.
        while (host->modalCount() > 0) {
            ui::closeModalOf(host->topModal()->content());
            pump(300);
        }
        pump(50);
        WorkspaceTest::TearDown();
    }
    // Null when no flow has the content as its scope. The result is the session's own pointer, so
    // two calls give equal results only while the stored flow has not been replaced.
    [[nodiscard]] editor::FlowPtr flowOfContent(const protocol::Uuid& contentId) const {
        for (const auto& flow : state().snapshot().solutionFlows())
            if (flow->scopeRefId() == contentId.toString()) return flow;
        return nullptr;
    }
    // Opens the holder's 途衡 editor; the page without its frames run.
    SolutionFlowEditorPage* openFlowEditor() {
        (void)openLoaded();
        // Taking the parent of the seeded child guarantees an editor whose node has a child to
        // list.
        holder = parentOf(state().findNode(ids.child));
        const auto contentId = *holder->problems().front()->contentId();
        node_editor::actions::FlowEditorLaunch launch{.context = page, .container = container.get(),
                                                      .nodeId = holder->id()};
        // Not awaited, so that the test can go on while the page is open. Both callbacks drop the
        // flow they get, so nothing edited in this page reaches the session through them.
        platform::async::startDetached(
            solution_flow::flow_editor::openSolutionFlowEditor(
                {.onFlowChanged = [](editor::FlowPtr) {},
                 .onCommit = [](editor::FlowPtr) -> QCoro::Task<> { co_return; }},
                {.flow = flowOfContent(contentId)}, models::SolutionFlowScopeKind::problem, contentId.toString(),
                launch),
            QStringLiteral("test"));
        // One pass over the event queue instead of pump(), which keeps the state before the first
        // frames observable. The page is null if it was not built, so callers assert it.
        QCoreApplication::processEvents();
        return host->findChild<SolutionFlowEditorPage*>();
    }
    [[nodiscard]] int childrenInIndex() const { return int(state().mindMapIndex().children(holder->id()).size()); }

    testing_support::FlowClueSeedIds ids;
    // Set by openFlowEditor(); childrenInIndex() dereferences it and so must come after that call.
    NodePtr holder;
    std::vector<editor::NodeEditorRoute> childRoutes;
};

TEST(ChildRailRules, TheTooltipTellsTheCountAndTheSidePaneMovesOnlyPastHalfAPixel) {
    EXPECT_EQ(segments::childReferenceRailTooltip(0), QStringLiteral("管理当前节点的子节点结构（即时记入题谱） · 暂无子节点"));
    EXPECT_EQ(segments::childReferenceRailTooltip(3), QStringLiteral("管理当前节点的子节点结构（即时记入题谱） · 3 个子节点"));
    // (window height − 138) / 2 − the stack's top.
    EXPECT_DOUBLE_EQ(segments::centredSideTop(1000, 0, 138), 431);
    // In the window the place is 862 / 2 = 431; a stack that itself begins 60 down needs 60 less,
    // 371.
    EXPECT_DOUBLE_EQ(segments::centredSideTop(1000, 60, 138), 371);
    struct Case {
        // Empty before the first placing, when any measurement counts as a move.
        std::optional<double> kept;
        double measured;
        bool moves;
    };
    // A difference of exactly 0.5 stays put in both directions, while 0.51 down and 0.6 up move.
    // 10.5 and 9.5 are exact in binary, so the two boundary cases do not hang on rounding.
    for (const auto& c : {Case{std::nullopt, 10, true}, Case{10, 10.5, false}, Case{10, 9.5, false},
                          Case{10, 10.51, true}, Case{10, 9.4, true}})
        EXPECT_EQ(segments::sideTopMoved(c.kept, c.measured), c.moves) << c.measured;
}

TEST_F(FlowEditorChildRailTest, TheRailShowsFromTheSecondFrameCentredWithTheChildCount) {
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage);
    auto* pane = editorPage->sidePane();
    ASSERT_TRUE(pane) << "a problem's flow has the rail";
    // In the first frame nothing shows and the rail is not built.
    EXPECT_FALSE(pane->child());
    EXPECT_FALSE(pane->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return editorPage->childRail() != nullptr; }));
    auto* rail = editorPage->childRail();
    const auto* top = editorPage->window();
    const double expected = (top->height() - 138) / 2.0 - editorPage->mapTo(top, QPoint(0, 0)).y();
    EXPECT_NEAR(*pane->top(), expected, 0.01);
    // top() keeps the fraction but a widget sits on whole pixels. With the page at the window's
    // top, a height of 901 would give 381.5 and a pane at y = 382.
    EXPECT_EQ(pane->geometry().topLeft(), QPoint(0, int(std::lround(expected))));
    EXPECT_EQ(pane->size(), QSize(36, 138));
    // Without a child the count checks below would also pass on a rail that never read the index.
    ASSERT_GE(childrenInIndex(), 1) << "the seeded child below 例1";
    EXPECT_EQ(rail->childCount(), childrenInIndex());
    EXPECT_EQ(rail->handle()->count(), childrenInIndex());
    EXPECT_EQ(rail->tooltipText(), segments::childReferenceRailTooltip(childrenInIndex()));
    // The window grows: the rail is centred in it again after the frame.
    window->resize(1000, 900);
    // Measured anew on each call, since the resize may shift the page inside its window as well.
    const auto centred = [&] {
        return (editorPage->window()->height() - 138) / 2.0 - editorPage->mapTo(editorPage->window(), QPoint(0, 0)).y();
    };
    // Both conditions are needed: the height can change a frame before the rail follows, and the
    // rail is already centred for the old height.
    ASSERT_TRUE(pumpUntil([&] { return editorPage->window()->height() == 900 && std::abs(*pane->top() - centred()) < 0.01; }));
    // (900 − 138) / 2 = 381, and half the handle's 138 is 69, which makes 450. Mapping to the
    // window adds back the page offset that top() leaves out.
    EXPECT_EQ(pane->mapTo(editorPage->window(), QPoint(0, 0)).y() + 69, 450) << "the handle's middle at the window's";
    for (const auto brightness : {ui::Brightness::light, ui::Brightness::dark}) {
        window->setTheme(ui::themePreset(ui::AccentPreset::blue, brightness));
        pump(30);
        ASSERT_TRUE(testing_support::saveRender(*editorPage->window(),
                                                QStringLiteral("flow-editor-child-rail-") +
                                                    (brightness == ui::Brightness::light ? "light" : "dark")));
    }
}

TEST_F(FlowEditorChildRailTest, TheSheetOpensOnceListsTheChildrenAndClosesBeforeThePageLeaves) {
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage);
    ASSERT_TRUE(pumpUntil([&] { return editorPage->childRail() != nullptr; }));
    auto* rail = editorPage->childRail();
    // Counted with the editor already open, so later checks are relative to it.
    const int before = host->modalCount();
    // Two quick taps open one sheet.
    rail->handle()->tap();
    // No frame runs between the taps, so the second one meets a sheet that has only just begun to
    // open.
    rail->handle()->tap();
    EXPECT_EQ(host->modalCount(), before + 1);
    ASSERT_TRUE(rail->isSheetOpen());
    EXPECT_FALSE(rail->handle()->isVisible()) << "only the sheet's own handle shows";
    auto* sheetContent = rail->sheet()->content();
    EXPECT_EQ(sheetContent->objectName(), QStringLiteral("solution-flow-child-reference-sheet"));
    pump(300);
    // 72 % of the window, within 280..420.
    EXPECT_EQ(sheetContent->width(), 420);
    auto* panel = sheetContent->findChild<workspace::ChildNodeSheetPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isReady());
    EXPECT_EQ(panel->childCount(), childrenInIndex());
    auto* manager = sheetContent->findChild<node_editor::children::ChildNodeManagerView*>();
    ASSERT_TRUE(manager) << "the manager fills the panel's slot";
    // Tiles are named by node id, so this shows that the seeded child itself is listed, which a
    // matching count would not.
    EXPECT_TRUE(manager->findChild<QWidget*>(QStringLiteral("child-node-tile-") + ids.child.toString()));
    EXPECT_TRUE(manager->findChild<QWidget*>(QStringLiteral("child-node-add")));
    for (const auto brightness : {ui::Brightness::light, ui::Brightness::dark}) {
        window->setTheme(ui::themePreset(ui::AccentPreset::blue, brightness));
        pump(30);
        ASSERT_TRUE(testing_support::saveRender(*window, QStringLiteral("flow-editor-child-sheet-") +
                                                             (brightness == ui::Brightness::light ? "light" : "dark")));
    }
    // Escape twice while it closes: one close.
    QTest::keyClick(sheetContent, Qt::Key_Escape);
    QTest::keyClick(sheetContent, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !rail->isSheetOpen(); }));
    // Had the second Escape gone on to the modal underneath, the count would be below its starting
    // value.
    EXPECT_EQ(host->modalCount(), before);
    EXPECT_TRUE(rail->handle()->isVisible());
    // Open again, then leave the page: the sheet is gone before the page.
    rail->handle()->tap();
    ASSERT_TRUE(rail->isSheetOpen());
    // A QPointer turns null when its object is destroyed, so both can be tested after the page has
    // gone.
    QPointer<ui::ModalRoute> sheet = rail->sheet();
    QPointer<SolutionFlowEditorPage> guard(editorPage);
    // back() finishes only after the closing has run, which takes frames that this test has to
    // pump.
    platform::async::startDetached(editorPage->back(), QStringLiteral("test"));
    pump(20);
    EXPECT_TRUE(guard) << "the page waits for the sheet's closing animation";
    ASSERT_TRUE(pumpUntil([&] { return !guard; }));
    EXPECT_FALSE(sheet);
}

TEST_F(FlowEditorChildRailTest, AChildEditedThroughEditNodeKeepsItsFlowsWhenTheyMustBeFixed) {
    auto* editorPage = openFlowEditor();
    ASSERT_TRUE(editorPage);
    ASSERT_TRUE(pumpUntil([&] { return editorPage->childRail() != nullptr; }));
    editorPage->childRail()->handle()->tap();
    auto* manager = editorPage->childRail()->sheet()->content()->findChild<node_editor::children::ChildNodeManagerView*>();
    ASSERT_TRUE(manager);
    // Matched by the node shown, so the order of the rows does not matter.
    mindmap::cards::MindmapNodeRow* row = nullptr;
    for (auto* candidate : manager->findChildren<mindmap::cards::MindmapNodeRow*>())
        if (candidate->inputs().node->id() == ids.child) row = candidate;
    ASSERT_TRUE(row);
    // A tap on the child opens its page, "编辑节点" in its header.
    row->inputs().onTap(row->inputs().node);
    ASSERT_TRUE(pumpUntil([&] { return !childRoutes.empty(); }));
    auto* editNode = host->findChild<workspace::ChildNodeEditorView*>(QStringLiteral("child-node-edit-node-") +
                                                                      ids.child.toString());
    ASSERT_TRUE(editNode);
    QTest::mouseClick(editNode->button(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !editorRoutes.empty(); }));
    const auto route = editorRoutes.back();
    EXPECT_EQ(route.args.node->id(), ids.child);
    // The pointer form of any_cast gives null for another type instead of throwing.
    ASSERT_TRUE(std::any_cast<editor::NewChildNodeRequest>(&route.extra)) << "the child's editor extends a seed";

    // The editor saves the child with a flow citing a clue its step does not
    // introduce: the node is taken over, the flows are not.
    const auto storedFlow = flowOfContent(ids.childContent);
    ASSERT_TRUE(storedFlow);
    auto edited = state().findNode(ids.child)->copyWith({.title = QStringLiteral("例1 变式：粗糙轨道（改）")});
    const int toastsBefore = toastCount();
    // copyWith({}) makes a new object with unchanged content. If the commit stored it, the pointer
    // comparison below would notice, even though the two flows read the same.
    testing_support::awaitTask(route.onCommit({.node = edited, .solutionFlows = {storedFlow->copyWith({})}}));
    pump(20);
    EXPECT_EQ(state().findNode(ids.child)->title(), QStringLiteral("例1 变式：粗糙轨道（改）"));
    ASSERT_GT(toastCount(), toastsBefore);
    EXPECT_TRUE(lastToast().first.startsWith(editor::kFlowMustFixPrefix)) << lastToast().first.toStdString();
    EXPECT_EQ(flowOfContent(ids.childContent), storedFlow) << "the previous flows stay";

    // The same flow with its clue introduced goes through.
    const auto mended = testing_support::introduceCitedClues(storedFlow);
    testing_support::awaitTask(route.onCommit({.node = edited, .solutionFlows = {mended}}));
    pump(20);
    // Checked first because a missing flow would also differ from storedFlow.
    ASSERT_TRUE(flowOfContent(ids.childContent));
    EXPECT_NE(flowOfContent(ids.childContent), storedFlow);
}

}  // namespace
}  // namespace workspace_testing
