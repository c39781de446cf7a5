/*
 * Exercises the whole workspace page over the test server: layout by width, selection, structure
 * edits, menus, drawer, rollback view, leaving, and errata sessions. A test opens a page, acts
 * through a card's callbacks, a button or a provider's notifier, pumps until the effect shows, and
 * then compares the editor state with the widgets. Cards are asked for again after a change,
 * because a card carries the look and callbacks of the moment it was built. The errata tests reuse
 * the same helpers over a published product. Tests that go through both themes by opening a page
 * twice reset the window and the router between rounds.
 */
#include "workspace_page_fixture.h"

#include "app/dialogs/active_scope.h"
#include "content/editor/editor_overlay_toolbar.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/popover.h"
#include "platform/ui/resizable_split.h"
#include "platform/ui/select.h"
#include "platform/ui/switch.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"
#include "spectrum_editor/views/mindmap/cards/node_card_rules.h"
#include "spectrum_editor/session/node_actions/new_node_drafts.h"
#include "spectrum_editor/session/edits/node_placement.h"
#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_rows.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include <QLabel>
#include <QScopeGuard>
#include "platform/ui/label.h"
#include "spectrum_editor/views/staging/add_child_node_kind_menu.h"
#include "platform/async/unawaited.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/workspace/empty_tree_onboarding.h"
#include "spectrum_editor/views/mindmap/workspace/node_context_menu_overlay.h"
#include "spectrum_editor/views/mindmap/workspace/node_panel_sheet.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_edit_buttons.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_pane.h"
#include "spectrum_editor/views/staging/insert_position_select.h"
#include "spectrum_editor/views/staging/node_panel_tiles.h"
#include "spectrum_editor/views/workspace/mindmap_drawer_launcher.h"
#include "spectrum_editor/views/workspace/mindmap_panel.h"
#include "spectrum_editor/views/workspace/workspace_header_views.h"
#include "support/records/record_shapes.h"
#include "spectrum_editor/views/workspace/workspace_panes.h"
#include "support/server/removed_since_sync_seed.h"

namespace workspace_page_testing {
namespace {

using workspace::MindmapEditRoutePage;

// Adds to the base fixture a way into the drawn map. Its openLoaded hides the base one, takes the
// size first and waits for more: the base version is content with loaded data, this one wants a
// canvas.
class WorkspacePage : public WorkspacePageTest {
protected:
    // Opens the physics spectrum and waits until its map is drawn.
    void openLoaded(QSize size = {1400, 900}, platform::ui::Brightness brightness = platform::ui::Brightness::light) {
        showPage(QStringLiteral("/mindmap/%1").arg(session_io_testing::kSpectrumId), size, brightness);
        ASSERT_TRUE(pumpUntil([&] { return page() && page()->isInStep(); }));
        // The pane is looked up again at each try, since it may not exist yet at the first ones.
        // The canvas is asked for last because a pane can be there before its view has one.
        ASSERT_TRUE(pumpUntil([&] {
            auto* pane = find<workspace::WorkspaceMindmapPane>();
            return pane && pane->showsMap() && pane->mapView()->canvas();
        }));
        pump(50);
    }
    // False when there is no pane at all, so it can be polled while a layout change swaps one pane
    // for another.
    [[nodiscard]] bool paneShowsMap() const {
        auto* pane = find<workspace::WorkspaceMindmapPane>();
        return pane && pane->isVisible() && pane->showsMap();
    }
    // Does not check for a missing pane; call it once openLoaded or paneShowsMap has confirmed
    // one.
    [[nodiscard]] mindmap::canvas::MindmapView* mapView() const {
        return find<workspace::WorkspaceMindmapPane>()->mapView();
    }
    // The node's card through the pane's own builder, as the canvas calls it.
    [[nodiscard]] mindmap::cards::MindmapNodeCard cardOf(const editor::NodePtr& node, const editor::NodePtr& parent) {
        // A fresh card is made at each call, so its selected flag and callbacks tell the state of
        // now. A root has no parent and is passed as its own.
        auto* view = mapView();
        return view->config().nodeBuilder(view, node, parent ? parent : node);
    }
    // Roots are kept as edges, so the node is found through the edge's childId. The tree must not
    // be empty.
    [[nodiscard]] editor::NodePtr firstRoot() const {
        return state().mindMapIndex().node(state().mindMapIndex().roots().front().childId);
    }
};

TEST_F(WorkspacePage, MovesIntoStepAfterTheFrameAndPicksTheLayoutByItsWidth) {
    showPage(QStringLiteral("/mindmap/%1").arg(session_io_testing::kSpectrumId));
    ASSERT_NE(page(), nullptr);
    // Nothing is pumped between showPage and these checks, so they see the page as built but
    // before it has written its route values. The provider still being empty shows that the write
    // has not happened early.
    EXPECT_FALSE(page()->isInStep()) << "the route values are written after the frame";
    EXPECT_EQ(container->read(editor::routeSpectrumIdProvider), std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return page()->isInStep(); }));
    EXPECT_EQ(container->read(editor::routeSpectrumIdProvider), session_io_testing::kSpectrumId);
    EXPECT_TRUE(page()->showsWideLayout());
    EXPECT_NE(qobject_cast<workspace::AuthorWorkspaceSplitView*>(page()->workspaceView()), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }));

    // 1100 is wide, one less is not.
    theme->resize(1100, 900);
    pump(20);
    EXPECT_TRUE(page()->showsWideLayout());
    // The focus in the map while the layout changes: the old panel goes
    // with the focus moving out of it.
    theme->activateWindow();
    find<QWidget>(QStringLiteral("mindmap-focus-area"))->setFocus();
    pump(10);
    // Crossing the limit by one pixel is enough to swap the workspace view for the single page.
    theme->resize(1099, 900);
    pump(20);
    EXPECT_FALSE(page()->showsWideLayout());
    // The single page stands inside the floating toolbar's host.
    const auto* host = qobject_cast<content::editor::EditorOverlayToolbar*>(page()->workspaceView());
    ASSERT_NE(host, nullptr);
    EXPECT_NE(qobject_cast<workspace::EditMindmapPage*>(host->child()), nullptr);
    EXPECT_TRUE(host->overlayEnabled());
    // The map has to be shown again by the pane of the narrow layout, which paneShowsMap finds by
    // a new search.
    ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }));
    auto* title = find<QWidget>(QStringLiteral("edit-mindmap-title"));
    ASSERT_NE(title, nullptr);
}

TEST_F(WorkspacePage, StoresTheSharesWhenTheDividerIsLetGoAndStartsFromThem) {
    openLoaded({1200, 800});
    auto* split = find<platform::ui::ResizableSplit>();
    ASSERT_NE(split, nullptr);
    // Extents are lengths, so the share is the first over the sum of both. The tolerance leaves
    // room for whole pixels.
    const auto extents = split->extents();
    EXPECT_NEAR(extents[0] / (extents[0] + extents[1]), 0.42, 0.02);
    // Setting the sizes alone stands for the drag; the signal after it stands for letting go,
    // which is when the shares are stored. 700 of 1191 is about 0.588, far enough from the 0.42 at
    // the start that neither check below could pass on the default.
    split->setSizes({700, 491});
    emit split->resizeEnded(split->extents());
    ASSERT_TRUE(pumpUntil([&] {
        const auto ratios = container->read(editor::workspaceLayoutProvider).splitRatios;
        // The size is tested first, since the list may not hold two shares before the store has
        // run.
        return ratios.size() == 2 && std::abs(ratios[0] - 700.0 / 1191) < 0.01;
    }));
    // A new view of the same layout starts from the stored shares.
    workspace::AuthorWorkspaceSplitView fresh(*container);
    // This view stands outside the page and shares only the container with it, so the shares it
    // starts from can have come only from what was stored.
    fresh.resize(1200, 800);
    fresh.show();
    pump(20);
    const auto restored = fresh.split()->extents();
    EXPECT_NEAR(restored[0] / (restored[0] + restored[1]), 700.0 / 1191, 0.02);
}

// A selection changes two cards' looks only: the shown cards change at
// once and the map is not laid out again, which on a large map would take
// many frames; an edit still lays it out.
TEST_F(WorkspacePage, ASelectionChangesTheShownCardsWithoutLayingTheMapOutAgain) {
    openLoaded();
    auto* canvas = mapView()->canvas();
    ASSERT_NE(canvas, nullptr);
    // Finds a node's card by walking the places in order. A place may have no card, hence the null
    // checks. The first match is returned, and null if the node is not shown.
    const auto shownCardOf = [&](const editor::Uuid& id) -> const mindmap::canvas::CanvasCard* {
        for (int place = 0; place < int(canvas->mapLayout().places().size()); ++place)
            if (const auto* card = canvas->cardOf(place); card && card->card.node && card->card.node->id() == id)
                return card;
        return nullptr;
    };
    const auto& index = state().mindMapIndex();
    const auto first = firstRoot();
    const auto second = index.children(first->id()).front();
    // The address of the places' storage serves as the mark of one layout: while it stays the
    // same, no new list of places has been put in.
    const auto* placesBefore = canvas->mapLayout().places().data();
    auto& selected = *container->read(editor::workspaceSelectedNodeProvider.notifier());
    // Goes there and back: the first round selects the root, the second its child. That way each
    // of the two cards is seen both selected and cleared.
    for (const auto& [chosen, other] : {std::pair{first, second}, std::pair{second, first}}) {
        selected.select(chosen->id());
        pump(50);
        ASSERT_NE(shownCardOf(chosen->id()), nullptr);
        EXPECT_TRUE(shownCardOf(chosen->id())->card.selected);
        EXPECT_FALSE(shownCardOf(other->id())->card.selected);
        // The canvas itself must be the same object too, or the layout address would be compared
        // across two canvases.
        EXPECT_EQ(mapView()->canvas(), canvas);
        EXPECT_EQ(canvas->mapLayout().places().data(), placesBefore) << "a selection laid the map out again";
    }
    // The counter-check: adding a child has to bring a new list of places, which shows that the
    // comparison above is able to notice a layout. The sheet's task is started detached because it
    // is still running while the test chooses in it.
    platform::async::startDetached(editor::openAddChildSheetFor(page(), *container, first), QStringLiteral("test"));
    ASSERT_TRUE(pumpUntil([&] { return find<workspace::InsertPositionSelect>() != nullptr; }));
    find<workspace::InsertPositionSelect>()->kindMenu()->tileFor(protocol::models::ServerNodeKind::section)->clicked();
    // Asks the view for its canvas again instead of using the pointer from above, so the wait
    // holds even if the edit has put in another canvas.
    ASSERT_TRUE(pumpUntil([&] { return mapView()->canvas()->mapLayout().places().data() != placesBefore; }));
}

// A structure edit builds again only the cards and lines it can change and
// takes the rest from the last build; after each edit the map is what a new
// pane builds from scratch over the same state.
TEST_F(WorkspacePage, AStructureEditRebuildsOnlyWhatItChangesAndDrawsWhatAFullBuildDraws) {
    // Warnings that read the node's children, as the node panel's do.
    workspace::nodeWarningSource() = [](platform::state::Container&, const editor::EditMindmapState&,
                                        const std::shared_ptr<const editor::MindMapIndex>& index,
                                        const editor::NodePtr& node) {
        // A node without children gets one warning, a parent gets none. The card's look thus
        // depends on the index and not on the node's record alone, which is a case a rebuild could
        // miss if it compared records only.
        return index && index->children(node->id()).empty() ? QStringList{QStringLiteral("没有子节点")} : QStringList{};
    };
    // The warning source is shared by the whole process, so a guard clears it even when an ASSERT
    // leaves the test early.
    const auto noWarnings = qScopeGuard([] { workspace::nodeWarningSource() = nullptr; });
    openLoaded();
    auto notifier = container->read(editor::editMindmapProvider.notifier());
    // Wraps an edit in the form the notifier takes, a function from the current state to an
    // optional edit. The state is handed in when the edit is applied, so `make` works on the
    // result of the steps before it. The pump afterwards lets the pane build the change.
    const auto edit = [&](const std::function<editor::StructureEdit(const editor::EditMindmapState&)>& make) {
        notifier->applyStructureEdit(
            [&](const editor::EditMindmapState& now) -> std::optional<editor::StructureEdit> { return make(now); });
        pump(30);
    };
    // Swaps in a changed record under the same id and marks that id as changed. Both collections
    // come from the state passed in, so earlier edits and marks are carried along.
    const auto replaced = [](const editor::EditMindmapState& now, const editor::NodePtr& node) {
        editor::StructureEdit change;
        change.nodes = now.snapshot().nodes().replacedOrAppended(node);
        change.changedNodeIds = now.snapshot().changedNodeIds().with(node->id());
        return change;
    };
    const auto root = firstRoot()->id();
    // Read anew at each call, because the insert, move and delete steps below change the order.
    const auto childrenOfRoot = [&] { return state().mindMapIndex().node(root)->childrenIds(); };
    // Three children are the least the steps need. Take A, B, C with B as the renamed one: the
    // move swaps A and C, the delete then drops C from the front, so B is still there for the
    // second rename and A, now last, can serve as the untouched node.
    ASSERT_GE(childrenOfRoot().size(), 3u);
    const auto renamed = childrenOfRoot()[1];

    // Each place: the same node under the same parent, at the same box, with
    // a card that paints and measures alike and the same line.
    const auto expectFullBuildAlike = [&](const char* step) {
        // Puts the step's name on failures, since the same checks run after six different edits.
        SCOPED_TRACE(step);
        // The comparison pane gets its own window and scope over the same container. It therefore
        // sees the same state and selection, but has no earlier build to take anything from.
        platform::ui::ThemeScope window(platform::ui::themePreset(platform::ui::AccentPreset::blue,
                                                                  platform::ui::Brightness::light));
        auto* scope = new app::dialogs::ProviderScope(*container);
        auto* fresh = new workspace::WorkspaceMindmapPane(*container);
        scope->setChild(fresh);
        window.setChild(scope);
        window.resize(700, 900);
        window.show();
        ASSERT_TRUE(pumpUntil([&] { return fresh->showsMap() && fresh->mapView()->canvas(); }));
        // Makes sure the measure is a true full build; a pane that had reused cards could share
        // the very error being looked for.
        EXPECT_EQ(fresh->mapView()->lastReusedCards(), 0);
        const auto& full = fresh->mapView()->canvas()->mapLayout();
        const auto* shown = mapView()->canvas();
        const auto& kept = shown->mapLayout();
        // The sizes are asserted, not just expected, because the loops below use the full build's
        // indexes on the kept layout.
        ASSERT_EQ(kept.places().size(), full.places().size());
        ASSERT_EQ(kept.boxes().size(), full.boxes().size());
        for (int i = 0; i < int(full.boxes().size()); ++i) {
            EXPECT_EQ(kept.box(i).rect(), full.box(i).rect()) << "box " << i;
        }
        ASSERT_EQ(kept.lines().size(), full.lines().size());
        for (std::size_t i = 0; i < full.lines().size(); ++i)
            EXPECT_TRUE(kept.lines()[i].values == full.lines()[i].values) << "line " << i;
        for (int place = 0; place < int(full.places().size()); ++place) {
            EXPECT_EQ(kept.place(place).nodeId(), full.place(place).nodeId());
            EXPECT_EQ(kept.place(place).parentId(), full.place(place).parentId());
            // Both canvases must give a card for every place here, whether or not it is in view.
            const auto* a = shown->cardOf(place);
            const auto* b = fresh->mapView()->canvas()->cardOf(place);
            ASSERT_TRUE(a && b);
            // Compares the node pointers, so a card kept with an outdated record fails even if its
            // text happens to be the same.
            EXPECT_EQ(a->card.node, b->card.node) << "place " << place;
            // Painting and measuring are judged separately: two cards of one size can differ in
            // colour, and two that paint alike still have to be given the same room.
            EXPECT_TRUE(mindmap::cards::cardsPaintAlike(a->card, b->card)) << "place " << place;
            EXPECT_TRUE(mindmap::cards::NodeCardCache::measuresAlike(a->card, b->card)) << "place " << place;
            EXPECT_EQ(a->card.tooltip, b->card.tooltip);
            EXPECT_EQ(a->card.warnings, b->card.warnings);
            // Callbacks cannot be compared with each other, so only their presence is.
            EXPECT_EQ(bool(a->card.onContextMenu), bool(b->card.onContextMenu));
        }
    };

    // Inserts a new section under the first root. No reuse is demanded after this step, unlike
    // after the rename, the delete and the pending mark.
    edit([&](const editor::EditMindmapState& now) {
        return editor::insertChildAtEdit(now, editor::IdSet(), 2, editor::newSectionNodeDraft(),
                                         *now.mindMapIndex().node(root));
    });
    // The first edit after the load leaves the map unsaved: every card's sync look is judged again.
    expectFullBuildAlike("add child");

    // The node to be renamed is also the selected one, so the next build has to bring the new
    // title and keep the selection on the same card.
    container->read(editor::workspaceSelectedNodeProvider.notifier())->select(renamed);
    pump(20);
    // A node may have several places; the first one is measured, here and after the rename.
    const double widthBefore = mapView()->canvas()->mapLayout().cardRectOf(
        mapView()->canvas()->mapLayout().placesOf(renamed.toString()).front()).width();
    edit([&](const editor::EditMindmapState& now) {
        // The title is long enough to change the card's width, so cards that are themselves
        // unchanged may have to be placed elsewhere. Reusing a card must not mean reusing its box.
        return replaced(now, now.mindMapIndex().node(renamed)->copyWith(
                                 {.title = QStringLiteral("一个长得多的新标题，让这张卡片变宽许多")}));
    });
    EXPECT_GT(mapView()->canvas()->mapLayout().cardRectOf(
                  mapView()->canvas()->mapLayout().placesOf(renamed.toString()).front()).width(),
              widthBefore);
    // Without this check a pane that rebuilt everything would pass the comparison as well.
    EXPECT_GT(mapView()->lastReusedCards(), 0) << "the rename built every card again";
    expectFullBuildAlike("rename");

    // Only the root's record changes: its first and last child trade places while their own
    // records stay as they were. A build that looked at the children's records alone would leave
    // them standing.
    edit([&](const editor::EditMindmapState& now) {
        auto order = now.mindMapIndex().node(root)->childrenIds();
        std::swap(order.front(), order.back());
        return replaced(now, now.mindMapIndex().node(root)->copyWith({.childrenIds = order}));
    });
    expectFullBuildAlike("move");

    // The child's id is taken out of the root's order and nothing else; its record remains among
    // the nodes. The map has to follow the links, not the list of records.
    edit([&](const editor::EditMindmapState& now) {
        auto order = now.mindMapIndex().node(root)->childrenIds();
        order.erase(order.begin());
        return replaced(now, now.mindMapIndex().node(root)->copyWith({.childrenIds = order}));
    });
    EXPECT_GT(mapView()->lastReusedCards(), 0) << "the delete built every card again";
    expectFullBuildAlike("delete");

    // Beside a rename, a node whose record stays but which now awaits the
    // server: its card and the line into it look otherwise.
    const auto untouched = childrenOfRoot().back();
    // The two changes go into one edit, so the build meets a node with a new record and another
    // with the old record but a new look. The second is found only by comparing the pending marks.
    edit([&](const editor::EditMindmapState& now) {
        auto change = replaced(now, now.mindMapIndex().node(renamed)->copyWith({.title = QStringLiteral("再改一次")}));
        change.pendingNodeIds = now.snapshot().pendingNodeIds().with(untouched);
        return change;
    });
    EXPECT_GT(mapView()->lastReusedCards(), 0);
    expectFullBuildAlike("pending");

    // Going back brings an earlier state in place of an edit, so cards kept from the pending step
    // have to give way to the looks from before it.
    notifier->undo();
    pump(30);
    expectFullBuildAlike("undo");
}

TEST_F(WorkspacePage, ATapSelectsInTheWideLayoutAndOpensTheSheetInTheNarrowOne) {
    openLoaded();
    const auto root = firstRoot();
    auto card = cardOf(root, nullptr);
    ASSERT_TRUE(card.onTap);
    // The callback is called as the canvas would call it, without aiming a mouse at the card.
    card.onTap(root);
    ASSERT_TRUE(pumpUntil([&] { return container->read(editor::workspaceSelectedNodeProvider).has_value(); }));
    EXPECT_EQ(container->read(editor::workspaceSelectedNodeProvider)->nodeId, root->id());
    // A new card is asked for, since `card` was built before the selection.
    EXPECT_TRUE(cardOf(root, nullptr).selected);

    // 900 lies below the 1100 at which the wide layout begins, so the same tap now has to open the
    // sheet.
    theme->resize(900, 900);
    pump(30);
    ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }));
    // The callback comes from the narrow layout's own pane; the earlier card still belongs to the
    // wide one.
    cardOf(root, nullptr).onTap(root);
    ASSERT_TRUE(pumpUntil([&] { return find<workspace::NodePanelSheet>() != nullptr; }));
    auto* sheet = find<workspace::NodePanelSheet>();
    // The header fills in after the sheet appears. The result of the wait is not looked at,
    // because the next check fails with the text if it stayed empty.
    pumpUntil([&] { return !sheet->headerText().isEmpty(); });
    EXPECT_TRUE(sheet->headerText().startsWith(QStringLiteral("已同步节点")));
    // A root's sheet offers the edit, staging, add-child, add-parent and delete tiles.
    for (const char* name : {"node-panel-edit", "node-panel-paste-board", "node-panel-add-parent", "node-panel-delete"})
        EXPECT_NE(sheet->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    pump(400);  // the sheet has slid in
    renderLightAndDark(QStringLiteral("workspace-node-panel-sheet"));
}

// The narrow sheet's change-order select opened on a node with many
// siblings: the popup is capped and starts with "1" at its top.
TEST_F(WorkspacePage, TheNarrowSheetsChangeOrderSelectOpensWithItsFirstPlaceAtTheTop) {
    // Each round opens a new page in its theme, so the popup is also laid out from the start in
    // both.
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        openLoaded({900, 900}, brightness);
        ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }));
        // The child of the parent with the most children, at its second place.
        const auto& index = state().mindMapIndex();
        editor::NodePtr parent;
        // Keeps the first of several parents with equally many children, as only a larger count
        // replaces it.
        for (const auto& node : state().snapshot().nodes())
            if (!parent || index.children(node->id()).size() > index.children(parent->id()).size()) parent = node;
        ASSERT_GE(index.children(parent->id()).size(), 9u);
        // The node stands second, so its own row is not the first one. That "1" is at the top can
        // then not be owed to the popup opening at the current place.
        const auto node = index.children(parent->id())[1];
        cardOf(node, parent).onTap(node);
        ASSERT_TRUE(pumpUntil([&] { return find<workspace::NodePanelChangeOrderAction>() != nullptr; }));
        auto* change = find<workspace::NodePanelChangeOrderAction>();
        // The action can be there before its select, so the two are waited for separately.
        ASSERT_TRUE(pumpUntil([&] { return change->select() != nullptr; }));
        pump(400);  // the sheet has slid in
        change->select()->open();
        pump(200);
        const auto rows = change->select()->rows();
        // Moving offers one row per sibling, the node itself included: nine children give nine
        // places. Inserting, in contrast, offers one more.
        ASSERT_EQ(std::size_t(rows.size()), index.children(parent->id()).size());
        // The popup's panel is the row's ancestor lying in the overlay layer.
        QWidget* panel = rows.front();
        // Climbs from the first row until the next parent is the overlay layer. If the row does
        // not lie in that layer, the climb ends at null and the check below reports it.
        while (panel && panel->parentWidget() != platform::ui::overlayLayerFor(change->select()))
            panel = panel->parentWidget();
        ASSERT_NE(panel, nullptr);
        // The row's top is taken in the panel's own coordinates, so the result does not depend on
        // where the popup was placed: it has to be 8.
        EXPECT_EQ(rows.front()->mapTo(panel, QPoint(0, 0)).y(), 4 + 4) << "no band above the first place";
        EXPECT_EQ(static_cast<platform::ui::Label*>(rows.front()->findChild<platform::ui::Label*>())->text(),
                  QStringLiteral("1"));
        render(QStringLiteral("workspace-change-order-select-") +
               (brightness == platform::ui::Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        theme.reset();
        router.reset();
        pump(20);
    }
}

TEST_F(WorkspacePage, ARightClickOpensOneMenuWithTheStagingSubmenuAndNoneInTheRollbackView) {
    openLoaded();
    const auto root = firstRoot();
    auto card = cardOf(root, nullptr);
    ASSERT_TRUE(card.onContextMenu);
    // The menu is placed by a screen position, so a point of the window is turned into a global
    // one first.
    const QPoint at = theme->mapToGlobal(QPoint(300, 300));
    // Five requests come in one after the other with no events run between them, so each has to
    // deal with a menu that has only just been asked for.
    for (int i = 0; i < 5; ++i) card.onContextMenu({QPointF(at), QPointF(10, 10)}, root);
    // Closed overlays wait for their deletion; only the open ones count.
    const auto openOverlays = [&] {
        QList<workspace::NodeContextMenuOverlay*> open;
        for (auto* overlay : theme->findChildren<workspace::NodeContextMenuOverlay*>())
            if (!overlay->isClosed()) open << overlay;
        return open;
    };
    // Counts before it takes the front, as the list may still be empty. One open overlay is not
    // enough; its popover must also have come up.
    ASSERT_TRUE(pumpUntil([&] { return openOverlays().size() == 1 && openOverlays().front()->menu()->popover()->isShown(); }));
    pump(200);
    const auto overlays = openOverlays();
    ASSERT_EQ(overlays.size(), 1) << "a right click closes the menu before";
    auto* menu = overlays.front()->menu();
    QStringList labels;
    for (auto* entry : menu->entries()) labels << static_cast<platform::ui::Button*>(entry)->text();
    EXPECT_EQ(labels, (QStringList{"编辑节点", "增加子级", "增加父级", "加入暂存库", "删除节点"}));
    // Entry 3, counted from zero, is 加入暂存库, the one whose submenu is opened by the click below.
    auto* submenu = menu->submenuAt(3);
    ASSERT_NE(submenu, nullptr);
    static_cast<platform::ui::Button*>(menu->entries()[3])->click();
    ASSERT_TRUE(pumpUntil([&] { return submenu->popover()->isShown(); }));
    EXPECT_EQ(submenu->entries().size(), 3);
    renderLightAndDark(QStringLiteral("workspace-context-menu"));
    // The overlay need not be deleted at once; the wait is for it to be closed, which openOverlays
    // leaves out of its count.
    overlays.front()->requestClose();
    ASSERT_TRUE(pumpUntil([&] { return openOverlays().isEmpty(); }));

    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    pumpUntil([&] { return container->read(editor::rollbackProvider).isRollbackMode; });
    pump(30);
    // Needs a new card: the one from the start of the test still has its callback.
    EXPECT_FALSE(cardOf(root, nullptr).onContextMenu) << "the rollback view has no node menu";
}

TEST_F(WorkspacePage, AddsAChildAtTheChosenPositionReordersAndUndoesAndRedoes) {
    openLoaded();
    // A root with at least two children.
    editor::NodePtr parent;
    // The loop runs on after a match, so the last root with two or more children is the one used.
    for (const auto& edge : state().mindMapIndex().roots())
        if (state().mindMapIndex().children(edge.childId).size() >= 2) parent = state().mindMapIndex().node(edge.childId);
    ASSERT_NE(parent, nullptr);
    // Taken before the sheet opens; the option count and the result are both measured against it.
    const auto before = state().mindMapIndex().children(parent->id()).size();
    platform::async::startDetached(editor::openAddChildSheetFor(page(), *container, parent), QStringLiteral("test"));
    ASSERT_TRUE(pumpUntil([&] { return find<workspace::InsertPositionSelect>() != nullptr; }));
    auto* select = find<workspace::InsertPositionSelect>();
    // There is one choice before each child and one after the last. With two children that makes
    // three options, the last of them 末尾.
    EXPECT_EQ(select->select()->options().size(), before + 1);
    EXPECT_EQ(select->select()->options().back().text, QStringLiteral("末尾"));
    select->select()->open();
    pump(50);
    renderLightAndDark(QStringLiteral("workspace-add-child-sheet"));
    // The signal carries an index from zero and position() counts from one: index 1 is position 2,
    // and the new section ends up as children[1].
    emit select->select()->chosen(1);  // "2"
    EXPECT_EQ(select->position(), 2);
    select->kindMenu()->tileFor(protocol::models::ServerNodeKind::section)->clicked();
    ASSERT_TRUE(pumpUntil([&] { return state().mindMapIndex().children(parent->id()).size() == before + 1; }));
    const auto children = state().mindMapIndex().children(parent->id());
    EXPECT_EQ(children[1]->kind(), protocol::models::ServerNodeKind::section);
    pump(100);


    // Moving the first child to the third place is one undoable step.
    const auto order = [&] { return state().mindMapIndex().children(parent->id()); };
    const auto first = order()[0];
    // The action is built by hand, without a sheet around it, and given to the window, so it goes
    // when the window goes.
    auto* change = new workspace::NodePanelChangeOrderAction(*container, first, parent);
    change->setParent(theme.get());
    ASSERT_NE(change->select(), nullptr);
    // Index 2 is the third place, which exists because the insert made at least three children.
    // From A, new, B the order becomes new, B, A.
    emit change->select()->chosen(2);
    ASSERT_TRUE(pumpUntil([&] { return order()[2]->id() == first->id(); }));
    // The moved child itself counts as changed, though it is the order under its parent that is
    // different.
    EXPECT_TRUE(state().snapshot().changedNodeIds().contains(first->id()));

    auto* undo = find<workspace::HistoryStepButton>(QStringLiteral("workspace-undo"));
    ASSERT_NE(undo, nullptr);
    // The button is waited for before it is clicked, since it becomes active only once the new
    // history has reached it.
    ASSERT_TRUE(pumpUntil([&] { return undo->isActive(); }));
    undo->button()->click();
    // One click brings the child back to the front, so the move was recorded as a single step.
    ASSERT_TRUE(pumpUntil([&] { return order()[0]->id() == first->id(); }));
    auto* redo = find<workspace::HistoryStepButton>(QStringLiteral("workspace-redo"));
    ASSERT_TRUE(pumpUntil([&] { return redo->isActive(); }));
    redo->button()->click();
    ASSERT_TRUE(pumpUntil([&] { return order()[2]->id() == first->id(); }));
}

// While a sync runs the panel holds the dialog scope, so the workspace's
// shortcuts and menus are quiet and cannot change what the sync sends.
TEST_F(WorkspacePage, TheSyncingLayerHoldsTheDialogScopeUntilTheSyncEnds) {
    openLoaded();
    auto* panel = find<workspace::MindmapPanel>();
    ASSERT_NE(panel, nullptr);
    auto notifier = container->read(editor::editMindmapProvider.notifier());
    // Applies the history position the session already has, with only the syncing flag changed.
    // The layer can thus be switched without running a real sync or touching the nodes.
    const auto syncing = [&](bool on) {
        notifier->applyHistoryPosition(notifier->history()->position(), {.isSyncing = on});
    };
    syncing(true);
    ASSERT_TRUE(pumpUntil([&] { return panel->syncingLayer()->isSyncing(); }));
    // The scope is read from the container, where the shortcuts and menus find it too; the layer
    // being visible is checked apart from it.
    EXPECT_EQ(container->read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);
    EXPECT_TRUE(panel->syncingLayer()->isVisible());
    renderLightAndDark(QStringLiteral("workspace-syncing"));
    const auto root = firstRoot();
    // Asks for a menu while the layer is up. The checks after it are about the end of the sync:
    // the layer must go and give the scope back.
    cardOf(root, nullptr).onContextMenu({QPointF(theme->mapToGlobal(QPoint(200, 200))), QPointF()}, root);
    pump(100);
    syncing(false);
    ASSERT_TRUE(pumpUntil([&] { return !panel->syncingLayer()->isSyncing(); }));
    EXPECT_NE(container->read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);
}

TEST_F(WorkspacePage, ABackGestureAsksBeforeLeavingUnsavedWork) {
    openLoaded();
    const auto root = firstRoot();
    // Goes through the notifier like an ordinary edit, so the history gains a step the page can
    // recognise as unsaved work.
    container->read(editor::editMindmapProvider.notifier())->upsertNode(root->copyWith({.title = QStringLiteral("改")}),
                                                                         std::nullopt);
    // The opened state is the first entry of the history, so a length of 2 means that the edit has
    // been taken in.
    ASSERT_TRUE(pumpUntil([&] { return state().historyLength() > 1; }));
    // The refusal is immediate and the question follows, which is why the dialog is waited for
    // only after this.
    EXPECT_FALSE(router->maybePop()) << "the page refuses and asks";
    ASSERT_TRUE(pumpUntil([&] { return overlay->topModal() != nullptr; }));
    // The dialog may lie inside the modal's content or be the content itself, and findChild covers
    // only the first case.
    auto* dialog = overlay->topModal()->content()->findChild<platform::ui::Dialog*>();
    if (!dialog) dialog = qobject_cast<platform::ui::Dialog*>(overlay->topModal()->content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->descriptionLabel()->text().startsWith(QStringLiteral("您有节点尚未保存")));
    // The last action is the one that leaves; the router then stands at the home page below the
    // workspace page.
    static_cast<platform::ui::Button*>(dialog->actions().back())->click();
    ASSERT_TRUE(pumpUntil([&] { return router->currentLocation() == QStringLiteral("/"); }));
}

TEST_F(WorkspacePage, TheDrawerHandleOpensOneDrawerAndHidesWhileItIsOpen) {
    // The drawer's body is its owner's; a list of the rows stands in here.
    auto& body = editor::workspaceViewSlots().mindmapDrawerBody;
    // `body` refers to the shared slot, so assigning to it changes what the launcher builds. The
    // earlier value is kept aside and put back at the end.
    const auto kept = body;
    // A label with the row titles is enough, as the test is about opening and closing and not
    // about the content.
    body = [](platform::state::Container&, std::vector<editor::MindmapDrawerRow> rows) -> QWidget* {
        QStringList titles;
        for (const auto& row : rows) titles << row.title;
        return new QLabel(titles.join(QLatin1Char('\n')));
    };
    openLoaded();
    auto* launcher = find<workspace::MindmapDrawerLauncher>();
    ASSERT_NE(launcher, nullptr);
    // The object's name tells whether the handle is on show, so the name is what the test follows
    // through opening and closing.
    EXPECT_EQ(launcher->objectName(), QStringLiteral("mindmap-drawer-visible"));
    // The second press comes before any events have run, when the first drawer may not be up yet.
    // It still must not lead to a second one.
    emit launcher->handle()->pressed();
    emit launcher->handle()->pressed();
    ASSERT_TRUE(pumpUntil([&] { return overlay->modalCount() == 1; }));
    // Gives a late second drawer time to appear before the count is taken again.
    pump(300);
    EXPECT_EQ(overlay->modalCount(), 1) << "a second press while it is open does nothing";
    EXPECT_TRUE(launcher->isDrawerOpen());
    EXPECT_EQ(launcher->objectName(), QStringLiteral("mindmap-drawer-hidden"));
    renderLightAndDark(QStringLiteral("workspace-drawer"));
    // Closes the modal from outside the launcher, which has to notice this and bring its handle
    // back.
    platform::ui::closeModalOf(overlay->topModal()->content());
    ASSERT_TRUE(pumpUntil([&] { return !launcher->isDrawerOpen(); }));
    EXPECT_EQ(launcher->objectName(), QStringLiteral("mindmap-drawer-visible"));
    body = kept;
}

TEST_F(WorkspacePage, TheComparisonSwitchesOfTheRollbackViewChangeTheHighlightsAtOnce) {
    openLoaded();
    auto* panel = find<workspace::MindmapPanel>();
    EXPECT_FALSE(panel->comparisonSwitches()->isVisible());
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    ASSERT_TRUE(pumpUntil([&] { return panel->comparisonSwitches()->isVisible(); }));
    EXPECT_FALSE(panel->toolbar()->isVisible()) << "the rollback view hides the toolbar";
    EXPECT_TRUE(panel->localChangeSwitch()->isChecked());
    // Click and check follow each other without a pump: the provider and the switch have to be
    // right at once.
    panel->localChangeSwitch()->click();
    EXPECT_FALSE(container->read(editor::rollbackProvider).showLocalChanges);
    EXPECT_FALSE(panel->localChangeSwitch()->isChecked());
    const auto rollback = container->read(editor::rollbackProvider);
    // The expected result is merged anew from the two sources the provider keeps, with local
    // changes off. The sync difference is still on, so its highlights have to remain.
    EXPECT_EQ(rollback.highlights, editor::mergeHighlights(rollback.syncDiffHighlights, rollback.localChangeHighlights,
                                                           rollback.showSyncDiff, false));
    // With both comparisons off nothing is left to highlight.
    panel->syncDiffSwitch()->click();
    EXPECT_FALSE(container->read(editor::rollbackProvider).showSyncDiff);
    EXPECT_TRUE(container->read(editor::rollbackProvider).highlights.empty());
}

// The stand-in's physics spectrum, whose last synchronisation removed a
// problem and a section with its problem: the rollback view shows the three
// as ghosts under their former parents, coloured as removed.
TEST_F(WorkspacePage, TheRollbackViewShowsTheNodesTheLastSynchronisationRemovedUnderTheirFormerParents) {
    constexpr std::int64_t kGhostsSpectrum = 1010;
    auto seeded = testing_support::withRemovedSinceSyncSeed(physics.editSpectrum)->toJson();
    // The copy of the physics draft gets ids of its own, 5010 for the draft and 1010 for the
    // spectrum, so that it is stored beside the original. The spectrum's id stands in two places,
    // in the draft and in the spectrum inside it, and both are set.
    seeded["id"] = kGhostsSpectrum + 4000;
    seeded["spectrumId"] = kGhostsSpectrum;
    seeded["spectrum"]["id"] = kGhostsSpectrum;
    model->addSpectrum(session_io_testing::kAuthor, seeded);
    // Worked out from the same source as the seed above, so the ids match the nodes that were
    // taken out.
    const auto ids = testing_support::removedSinceSyncSeedIds(physics.editSpectrum);
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        showPage(QStringLiteral("/mindmap/%1").arg(kGhostsSpectrum), {1400, 900}, brightness);
        ASSERT_TRUE(pumpUntil([&] {
            auto* pane = find<workspace::WorkspaceMindmapPane>();
            return page() && page()->isInStep() && pane && pane->showsMap() && pane->mapView()->canvas();
        }));
        // Looked up in the index the map is drawn from, not in the editor state: the ghosts belong
        // to the rollback view's map.
        EXPECT_FALSE(mapView()->config().index->node(ids.removedProblem)) << "no ghost outside the rollback view";
        container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
        ASSERT_TRUE(pumpUntil([&] { return mapView()->config().index->node(ids.removedProblem) != nullptr; }));
        const auto& shown = *mapView()->config().index;
        // Gives an empty id for a node without parents, so a ghost left at the top fails the
        // comparison instead of breaking the test.
        const auto parentOf = [&](const editor::Uuid& id) {
            const auto parents = shown.parents(id);
            return parents.empty() ? editor::Uuid() : parents.front()->id();
        };
        EXPECT_EQ(parentOf(ids.removedProblem), ids.problemParent);
        EXPECT_EQ(parentOf(ids.removedSection), ids.sectionParent);
        // The section's problem hangs under a parent that is itself a ghost, so the former tree is
        // rebuilt more than one level deep.
        EXPECT_EQ(parentOf(ids.removedSectionProblem), ids.removedSection);
        for (const auto& ghost : {ids.removedProblem, ids.removedSection, ids.removedSectionProblem}) {
            const auto status = mapView()->config().diffStatuses.find(ghost);
            // Asserted before the entry is read, as there is nothing to read at the end of the
            // map.
            ASSERT_NE(status, mapView()->config().diffStatuses.end());
            EXPECT_EQ(status->second, editor::NodeDiffStatus::removedBright);
        }
        pump(100);
        render(QStringLiteral("workspace-rollback-ghosts-") +
               (brightness == platform::ui::Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        theme.reset();
        router.reset();
        pump(20);
    }
}

// The errata route over a published product of the physics spectrum.
class ErrataWorkspacePage : public WorkspacePage {
protected:
    static constexpr std::int64_t kProductId = 7001;
    // The base set-up comes first because the product is added to the server model it prepares.
    // The published tree is a copy of the draft's own spectrum with its version set to 3, the
    // baseline the tests open with.
    void SetUp() override {
        WorkspacePage::SetUp();
        Json published = physics.editSpectrum->spectrum()->toJson();
        published["spectrumVersion"] = 3;
        model->addProduct(kProductId, session_io_testing::kAuthor,
                          Json{{"__className__", "SpectrumProduct"},
                               {"id", kProductId},
                               {"spectrumId", session_io_testing::kSpectrumId},
                               {"sourceSpectrumId", session_io_testing::kSpectrumId},
                               {"spectrum", published},
                               {"name", "已发布的物理题谱"},
                               {"price", 0.0},
                               {"discribtion", "力学与电磁学"},
                               {"moderationStatus", "passed"},
                               {"frozenByOwnerDeletion", false},
                               {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                               {"publishedDisplayOrder", 0}});
    }
    // The version is stored before the page is shown, since the route builder reads it then.
    void openErrata(std::optional<std::int64_t> version) {
        errataRouteVersion = version;
        showPage(QStringLiteral("/errata/%1").arg(kProductId));
        ASSERT_TRUE(pumpUntil([&] { return page() && page()->isInStep(); }));
        // Waits for a value or a failure, whichever comes first. A failed load ends the wait at
        // once and its message is printed by the check below, instead of the test running to the
        // limit.
        ASSERT_TRUE(pumpUntil([&] { return container->read(editor::editMindmapProvider).hasValue() || !loadFailure().isEmpty(); },
                              20000));
        ASSERT_EQ(loadFailure().toStdString(), "");
    }
    // The message of a failed load, else empty.
    [[nodiscard]] QString loadFailure() const {
        const auto value = container->read(editor::editMindmapProvider);
        if (!value.hasError()) return {};
        try {
            // The error is held as an exception pointer, so it has to be thrown again to get at
            // its text.
            std::rethrow_exception(value.error());
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    }
    using Json = platform::json::Json;
};

TEST_F(ErrataWorkspacePage, AnErrataSessionOpensOnThePublishedTree) {
    openErrata(3);
    // A failed ASSERT in openErrata returns only from that helper; without this line the test
    // would go on with no state loaded.
    if (HasFatalFailure()) return;
    const auto loaded = state();
    ASSERT_TRUE(loaded.spectrum());
    // The session works on the source spectrum's id, not on the product's 7001 from the route.
    EXPECT_EQ(loaded.spectrum()->id(), session_io_testing::kSpectrumId);
    EXPECT_EQ(loaded.snapshot().nodes().size(), physics.editSpectrum->spectrum()->nodes().size());
    EXPECT_TRUE(container->read(editor::editorCapabilitiesProvider).isErrata);
    EXPECT_EQ(container->read(editor::mindmapLockHeartbeatProvider), editor::MindmapLockHeartbeatState::idle);
    // The idle heartbeat above could also be one that had stopped, so the server's call count is
    // checked as well: not one touch of the lock.
    EXPECT_EQ(callsTo("spectrum", "touchEditSpectrumLock"), 0u) << "an errata holds no lock";
    ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }, 20000));
    for (auto* label : theme->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("发生错误")));
}

TEST_F(ErrataWorkspacePage, ANewBaselineVersionKeepsTheSessionItStartedFrom) {
    openErrata(3);
    if (HasFatalFailure()) return;
    // Counted after the load has finished, so another load would show as a difference.
    const auto loads = callsTo("spectrumProduct", "findProductSpectrumNodes");
    const auto before = state();
    // As a refresh or a successful errata sets it.
    container->read(editor::routePublishedSpectrumVersionProvider.notifier())->set(4);
    // That nothing happens cannot be waited for, so a reload gets a fixed time in which it would
    // show.
    pump(200);
    EXPECT_TRUE(page()->isInStep());
    EXPECT_EQ(container->read(editor::routePublishedSpectrumVersionProvider), 4)
        << "the page must not write its route's version back";
    EXPECT_EQ(callsTo("spectrumProduct", "findProductSpectrumNodes"), loads);
    // The pointers are compared: the session must hold the very same snapshot, not an equal one
    // loaded again.
    EXPECT_EQ(state().snapshotPtr(), before.snapshotPtr());
}

TEST_F(ErrataWorkspacePage, RendersTheErrataPageAndTheErrataButtonsThreeLooksInBothThemes) {
    openErrata(3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }, 20000));
    renderLightAndDark(QStringLiteral("workspace-errata-wide"));
    theme->resize(900, 900);
    // The narrow layout has a pane of its own, so the map is waited for again before it is
    // rendered.
    ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }));
    renderLightAndDark(QStringLiteral("workspace-errata-narrow"));

    // The button as the header builds it, in the looks its readiness gives:
    // just opened (outline), saved once (primary) and unsaved (disabled).
    // Each at its own size hint, as the panel's top-right column places it.
    auto* strip = new QWidget(theme.get());
    // The three inputs differ only in what readiness looks at: no history length given, a length
    // of 2, and a length of 3 with unsaved changes.
    const std::vector<workspace::PublishErrataButton::Inputs> looks = {
        {.spectrumId = session_io_testing::kSpectrumId},
        {.spectrumId = session_io_testing::kSpectrumId, .historyLength = 2},
        {.spectrumId = session_io_testing::kSpectrumId, .historyLength = 3, .hasUnsavedChanges = true},
    };
    std::vector<workspace::PublishErrataButton*> buttons;
    int left = 16;
    // Places the buttons side by side, 24 apart. If the first, at 16, is 200 wide, the second
    // starts at 16 + 200 + 24 = 240.
    for (const auto& inputs : looks) {
        buttons.push_back(new workspace::PublishErrataButton(*container, inputs, strip));
        buttons.back()->setGeometry(QRect(QPoint(left, 16), buttons.back()->sizeHint()));
        left += buttons.back()->width() + 24;
    }
    strip->setAutoFillBackground(true);
    strip->setGeometry(0, 0, 900, 140);
    strip->show();
    // The strip is a child of the window outside its layout, so it is raised to lie over the page
    // for the render.
    strip->raise();
    pump(50);
    EXPECT_TRUE(buttons[0]->button()->isEnabled());
    EXPECT_EQ(buttons[0]->button()->variant(), platform::ui::ButtonVariant::outline);
    EXPECT_EQ(buttons[1]->button()->variant(), platform::ui::ButtonVariant::primary);
    EXPECT_FALSE(buttons[2]->button()->isEnabled());
    EXPECT_EQ(buttons[2]->caption()->text(), QStringLiteral("题谱有未保存修改，请先确认后再发布勘误"));
    for (auto* button : buttons) {
        const auto* caption = button->caption();
        // A caption that wraps needs more height at a small width, so its height is held against
        // what its text takes at the width it was given.
        EXPECT_GE(caption->height(), caption->heightForWidth(caption->width())) << caption->text().toStdString();
    }
    renderLightAndDark(QStringLiteral("workspace-errata-button-looks"));
}

TEST_F(WorkspacePage, AnEmptyTreeShowsTheOnboardingInPlaceOfTheMap) {
    constexpr std::int64_t kEmptySpectrumId = 1002;
    // Both the nodes and the root order are empty, so the tree has no root that could be drawn.
    const auto empty = editor::models::Spectrum::create({.id = kEmptySpectrumId,
                                                         .spectrumName = QStringLiteral("新建题谱"),
                                                         .description = QString(),
                                                         .nodes = std::vector<editor::NodePtr>{},
                                                         .rootNodeOrder = std::vector<editor::Uuid>{}});
    model->addSpectrum(session_io_testing::kAuthor,
                       editor::models::EditSpectrum::create(testing_support::records::freshDraft(
                                                                5002, kEmptySpectrumId, empty,
                                                                protocol::Uuid::parse(session_io_testing::kAuthor)))
                           ->toJson());
    // showPage is used here and not openLoaded, which would wait for a map that does not come for
    // an empty tree.
    showPage(QStringLiteral("/mindmap/%1").arg(kEmptySpectrumId));
    ASSERT_TRUE(pumpUntil([&] { return page() && page()->isInStep(); }));
    ASSERT_TRUE(pumpUntil([&] { return container->read(editor::editMindmapProvider).valueOrNull() != nullptr; }));
    auto* onboarding = find<workspace::EmptyTreeOnboarding>();
    ASSERT_NE(onboarding, nullptr);
    // The onboarding can be found in the tree before it is shown, so finding it is not enough.
    ASSERT_TRUE(pumpUntil([&] { return onboarding->isVisible(); }));
    EXPECT_FALSE(paneShowsMap());
    // Every line is as tall as its wrapped text, the last hint included.
    for (auto* label : onboarding->findChildren<QLabel*>())
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    renderLightAndDark(QStringLiteral("workspace-empty-tree"));
}

TEST_F(WorkspacePage, RendersTheWideAndNarrowWorkspaceInBothThemes) {
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        const QString suffix = brightness == platform::ui::Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        openLoaded({1400, 900}, brightness);
        const auto root = firstRoot();
        // A node is selected so that the wide render shows the workspace with a selection.
        container->read(editor::workspaceSelectedNodeProvider.notifier())->select(root->id());
        pump(100);
        render(QStringLiteral("workspace-wide-") + suffix);
        theme->resize(900, 900);
        pump(100);
        ASSERT_TRUE(pumpUntil([&] { return paneShowsMap(); }));
        pump(100);
        render(QStringLiteral("workspace-narrow-") + suffix);
        // Rollback is switched on while the page is still narrow and the window widened after
        // that, so the third render shows the rollback view in the wide layout.
        container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
        theme->resize(1400, 900);
        pump(200);
        render(QStringLiteral("workspace-rollback-") + suffix);
        // Switched off again, because the container is kept for the next round, which starts with
        // the ordinary view.
        container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
        // The window goes before the router it hangs on, and both before the next round makes new
        // ones.
        theme.reset();
        router.reset();
        pump(20);
    }
}

}  // namespace
}  // namespace workspace_page_testing
