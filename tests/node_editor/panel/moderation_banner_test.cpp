/*
 * Follows moderation findings from the stored spectrum to the banner on the mind map, the list it
 * opens and the field a tapped row leads to. A test writes markers into the stored document first,
 * then opens the route and shows either the panel alone or the wide layout's pane, because the
 * findings are read on opening. One test later swaps the findings through the notifier to see the
 * count follow. The save bar is checked here too, since it shares the pane with the banner.
 */
#include "panel_fixture.h"

#include "content/tables/install_content_tables.h"
#include "library/publish/moderation_dialogs.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/panel/install_node_editor_panel.h"
#include "node_editor/panel/node_save_sync_bar.h"
#include "node_editor/shell/moderation_failure_banner.h"
#include "node_editor/shell/moderation_violation_items.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/state/mindmap_snapshot.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"
#include "spectrum_editor/views/workspace/mindmap_panel.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"
#include "spectrum_editor/views/workspace/workspace_panes.h"
#include "support/render_output.h"

#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace node_panel_testing;
using node_editor::ModerationFailureBanner;
using platform::json::Json;

// The stored spectrum's first problem node with a problem content id.
struct SeededProblem {
    QString nodeId;
    QString contentId;
};

class ModerationBannerTest : public NodeEditorPanelTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the installers run. What they register is shared
        // between tests, which is why TearDown has to empty it again.
        NodeEditorPanelTest::SetUp();
        node_editor::installNodeEditorPanel();
        library::publish::installModerationViews();
        content::tables::installContentTables();
        node_editor::body::installNodeBodyEditors();
    }
    void TearDown() override {
        // Assigning empty values undoes the registrations, so a later test that installs nothing
        // does not find these views. This happens before the base fixture comes down.
        node_editor::registerNodeBodyEditorFactory({});
        node_editor::moderationViewSeams() = {};
        workspace::workspacePageSlots() = {};
        NodeEditorPanelTest::TearDown();
    }

    // Returns a copy, so changing the result does not touch the store. The spectrum has to be in
    // the store already: the lookup is dereferenced unchecked.
    [[nodiscard]] Json storedDoc() const { return model->store().spectrum(kSpectrumId)->doc; }
    // Findings written onto the stored spectrum before the route opens it.
    void seedMarkers(Json markers) {
        // Copies the whole row, replaces only its markers and puts it back, so the nodes stay as
        // seeded. Markers from an earlier call are overwritten, not added to.
        auto row = *model->store().spectrum(kSpectrumId);
        row.doc["violationMarkers"] = std::move(markers);
        model->store().putSpectrum(row);
    }
    [[nodiscard]] SeededProblem seededProblem() const {
        // The named copy keeps the document alive during the loops; iterating straight over the
        // temporary from storedDoc would leave the references dangling.
        const Json doc = storedDoc();
        // Document order decides which problem is found. A problem without a content object, or
        // whose content id is not a string, is passed over; if none fits, both ids come back
        // empty.
        for (const auto& node : doc["spectrum"]["nodes"])
            for (const auto& problem : node.value("problems", Json::array()))
                if (problem.contains("content") && problem["content"].is_object() && problem["content"]["id"].is_string())
                    return {QString::fromStdString(node["id"].get<std::string>()),
                            QString::fromStdString(problem["content"]["id"].get<std::string>())};
        return {};
    }
    // Needs at least one node in the stored document, as index 0 is read unchecked.
    [[nodiscard]] QString firstNodeId() const {
        return QString::fromStdString(storedDoc()["spectrum"]["nodes"][0]["id"].get<std::string>());
    }
    // A node's title finding, a problem's stem finding, one on "tags" and
    // one naming a problem content the spectrum no longer holds.
    Json fourFindings() const {
        // The tests pick findings by position, so the order is part of the contract: 0 is the
        // title, 1 the stem, 2 the tags and 3 the lost problem. The last one gets a random id, so
        // no stored content matches it.
        const auto problem = seededProblem();
        const auto node = firstNodeId().toStdString();
        return Json::array(
            {Json{{"__className__", "ViolationMarker"},
                  {"nodeId", node},
                  {"field", "title"},
                  {"fieldPath", "node.title"},
                  {"label", "人工复核未通过"},
                  {"subLabel", "节点标题含不当表述"},
                  {"keywords", Json::array({"不当表述"})}},
             Json{{"__className__", "ViolationMarker"},
                  {"problemContentId", problem.contentId.toStdString()},
                  {"field", "content"},
                  {"fieldPath", "problem.content"},
                  {"label", "违规词"},
                  {"quote", "“违规”用语"},
                  {"keywords", Json::array({"违规"})}},
             Json{{"__className__", "ViolationMarker"}, {"nodeId", node}, {"field", "tags"}},
             Json{{"__className__", "ViolationMarker"},
                  {"problemContentId", editor::Uuid::v4().toString().toStdString()},
                  {"field", "answer"},
                  {"assetKey", "uploads\\2026\\answer.png"}}});
    }

    // Call it once per test, after openLoaded: it gives the page its layout and sets the pointer
    // banner() searches from.
    workspace::MindmapPanel* showMindmapPanel() {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The 12 on the left and at the bottom is the distance the banner's position is checked
        // against.
        mindmapPanel = new workspace::MindmapPanel(*container, {.padding = QMargins(12, 12, 0, 12)});
        layout->addWidget(mindmapPanel);
        window->show();
        runFrames();
        return mindmapPanel;
    }
    // The wide layout's mind-map pane, once its bar and banner are in.
    workspace::AuthorMindmapPane* showMindmapPane() {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // Leaves mindmapPanel null, so banner() finds nothing in tests that use this pane; they
        // search the pane itself.
        auto* pane = new workspace::AuthorMindmapPane(*container);
        layout->addWidget(pane);
        window->show();
        // The bar and the banner are not expected at once, so frames are run on each poll until
        // both exist. After five seconds without them the result is null, which the callers assert
        // on.
        const bool filled = QTest::qWaitFor(
            [&] {
                runFrames();
                return pane->findChild<ModerationFailureBanner*>() && pane->findChild<node_editor::NodeSaveSyncBar*>();
            },
            5000);
        return filled ? pane : nullptr;
    }
    // Looked up afresh on each call, because the banner can be taken out of the panel while a test
    // runs. Null means either no panel or no banner.
    [[nodiscard]] ModerationFailureBanner* banner() const {
        return mindmapPanel ? mindmapPanel->findChild<ModerationFailureBanner*>() : nullptr;
    }
    // Searches the whole window and not the panel, since the list opens as a modal outside it.
    [[nodiscard]] QList<platform::ui::ListTile*> issueRows() const {
        return window->findChildren<platform::ui::ListTile*>(QStringLiteral("moderation-issue-row"));
    }
    // Built from the current state on each call, so a result kept across a change would be stale.
    [[nodiscard]] workspace::MindmapWorkspaceViewModel viewModel() const {
        return workspace::MindmapWorkspaceViewModel::of(state());
    }

    // Null until showMindmapPanel runs. The page owns the widget through its layout, so nothing
    // here deletes it.
    workspace::MindmapPanel* mindmapPanel = nullptr;
};

TEST_F(ModerationBannerTest, CountsEveryFindingButTagsAndListsThemForLocating) {
    seedMarkers(fourFindings());
    (void)openLoaded();
    showMindmapPanel();
    auto* shown = banner();
    ASSERT_TRUE(shown);
    // Four findings were seeded and the one on tags does not count, which leaves 3.
    EXPECT_EQ(shown->count(), 3);
    EXPECT_EQ(shown->titleText(), QStringLiteral("审核未通过 3 处"));
    EXPECT_TRUE(shown->isVisible());
    // At the bottom left of the panel, 12 in, at most 240 wide.
    EXPECT_EQ(shown->geometry().left(), 12);
    // QRect::bottom() is one less than top plus height, so adding 1 gives the real lower edge. For
    // a panel 600 high that edge must lie at 588.
    EXPECT_EQ(shown->geometry().bottom() + 1, mindmapPanel->height() - 12);
    EXPECT_LE(shown->width(), ModerationFailureBanner::kMaxWidth);

    // The list is worked out from the same state the banner shows, which ties its three items to
    // the count above. With tags left out, the lost problem moves up from position 3 to 2.
    const auto items = node_editor::moderationViolationsOf(viewModel());
    ASSERT_EQ(items.size(), 3u);
    const auto problem = seededProblem();
    const auto problemNode = state().findNode(editor::Uuid::parse(problem.nodeId));
    EXPECT_TRUE(items[0].title.startsWith(QStringLiteral("节点：")));
    EXPECT_EQ(items[1].title, QStringLiteral("节点：") + *node_editor::nodeTitleOrUnnamed(problemNode));
    EXPECT_EQ(items[1].location, QStringLiteral("题目 1 · 题干"));
    EXPECT_EQ(items[1].target->nodeId, problemNode->id());
    // The problem content is gone: a spectrum-level row.
    EXPECT_EQ(items[2].title, QStringLiteral("题谱级审核问题"));

    QTest::mouseClick(shown->locateButton(), Qt::LeftButton);
    // The rows exist only once the list has opened, so wait for all three before indexing the
    // second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return issueRows().size() == 3; }, 3000));
    QTest::mouseClick(issueRows()[1], Qt::LeftButton);
    // The list has to close before the mind map can take over the located target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 0; }, 3000));
    runFrames();
    // The narrow window's mind map takes the target over: it opens the
    // problem's node, lets the target go, and the page shows the stem (the
    // quoted words are not in it, so the toast says so).
    auto* opened = awaitContent();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->inputs().args->node->id(), problemNode->id());
    // A target left behind could be followed again later, so it must be cleared once the node is
    // open.
    EXPECT_FALSE(container->read(editor::issueLocateTargetProvider));
    // Polled with frames, as the toast comes only after the page has reached the field. Its first
    // part names the field, its second says the quote was not found.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        runFrames();
        return lastToast().first == QStringLiteral("已定位到题干");
    }, 3000));
    EXPECT_EQ(lastToast().second, QStringLiteral("未找到原始违规片段，请检查当前字段。"));
}

TEST_F(ModerationBannerTest, FindingsOnTagsAloneLeaveTheBannerEmptyAndAFixFollowsAtOnce) {
    auto findings = fourFindings();
    seedMarkers(Json::array({findings[2]}));
    (void)openLoaded();
    showMindmapPanel();
    auto* shown = banner();
    ASSERT_TRUE(shown);
    // The banner widget stays in the tree with nothing to count and just asks for no room. This
    // differs from the rollback view further down, where it is gone.
    EXPECT_EQ(shown->count(), 0);
    EXPECT_EQ(shown->sizeHint(), QSize(0, 0));

    // Two findings arrive, then one is fixed: the count follows each change.
    const auto reset = [&](const Json& markers) {
        // Turns the JSON findings into model markers and hands them over with the current snapshot
        // as the only history entry. The nodes stay as they are while the findings are replaced as
        // a whole, so each call must list every finding that should remain.
        std::vector<editor::MarkerPtr> list;
        for (const auto& marker : markers) list.push_back(protocol::models::ViolationMarker::fromJson(marker));
        notifier()->resetHistory({std::make_shared<const editor::MindmapSnapshot>(state().snapshot())}, true,
                                 {.violationMarkers = editor::SharedList<editor::MarkerPtr>(list)});
        runFrames();
    };
    // Three go in and tags are left out: 2. Dropping the title finding next leaves the stem and
    // the tags, which makes 1.
    reset(Json::array({findings[0], findings[1], findings[2]}));
    EXPECT_EQ(banner()->titleText(), QStringLiteral("审核未通过 2 处"));
    EXPECT_GT(banner()->height(), 0);
    reset(Json::array({findings[1], findings[2]}));
    EXPECT_EQ(banner()->titleText(), QStringLiteral("审核未通过 1 处"));

    // The rollback view hides it.
    container->read(editor::rollbackProvider.notifier())->toggleRollbackMode();
    runFrames();
    // Here the lookup itself must turn null: hiding or shrinking the banner would not pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !banner(); }, 1000));
}

// The bars of one route: the wide layout's mind-map pane takes the compact
// bar beside the banner, the single-column page the full bar in its header.
TEST_F(ModerationBannerTest, TheWidePaneHoldsTheCompactBarAndTheBannerAndTheSingleColumnPageTheFullBar) {
    seedMarkers(fourFindings());
    (void)openLoaded();
    auto* pane = showMindmapPane();
    ASSERT_TRUE(pane);
    const auto bars = pane->findChildren<node_editor::NodeSaveSyncBar*>();
    // Exactly one bar, and a compact one: it has the save button but no status label. The label is
    // what tells the two forms apart below as well.
    ASSERT_EQ(bars.size(), 1);
    EXPECT_TRUE(bars[0]->findChild<platform::ui::Button*>(QStringLiteral("mindmap-save-button")));
    EXPECT_FALSE(bars[0]->findChild<platform::ui::Label*>(QStringLiteral("mindmap-save-status")));
    EXPECT_EQ(pane->findChild<ModerationFailureBanner*>()->titleText(), QStringLiteral("审核未通过 3 处"));
    EXPECT_FALSE(pane->findChild<QWidget*>(QStringLiteral("save-sync-bar-slot")));
    EXPECT_FALSE(pane->findChild<QWidget*>(QStringLiteral("moderation-banner-slot")));
    // The pane goes, but the page keeps the layout showMindmapPane gave it, and the single-column
    // page is added to that.
    delete pane;

    auto* single = new workspace::EditMindmapPage(*container);
    page->layout()->addWidget(single);
    runFrames();
    const auto headerBars = single->findChildren<node_editor::NodeSaveSyncBar*>();
    // The page may hold more than one bar, so the full one is picked by its status label. The
    // assertion on the end iterator must come before the dereference.
    const auto full = std::find_if(headerBars.begin(), headerBars.end(), [](auto* bar) {
        return bar->template findChild<platform::ui::Label*>(QStringLiteral("mindmap-save-status")) != nullptr;
    });
    ASSERT_NE(full, headerBars.end());
    EXPECT_EQ((*full)->template findChild<platform::ui::Label*>(QStringLiteral("mindmap-save-status"))->text(),
              QStringLiteral("已同步"));
    EXPECT_FALSE(single->findChild<QWidget*>(QStringLiteral("save-sync-bar-slot")));
}

// Adds the brightness parameter to the banner fixture; each rendering test reads it for both the
// theme and the image name.
class ModerationBannerRenderTest : public ModerationBannerTest,
                                   public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(ModerationBannerRenderTest, TheBannerInTheMindmapPanelsCorner) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    window->resize(1000, 700);
    seedMarkers(fourFindings());
    (void)openLoaded();
    showMindmapPanel();
    QTest::qWait(300);
    const auto suffix = GetParam() == platform::ui::Brightness::light ? "light" : "dark";
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("moderation_banner_") + suffix));
    // The same window is saved twice: first with the banner alone, then with the list open and all
    // three rows in it.
    QTest::mouseClick(banner()->locateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return issueRows().size() == 3; }, 3000));
    QTest::qWait(300);
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("moderation_banner_list_") + suffix));
}

TEST_P(ModerationBannerRenderTest, TheWideMindmapPaneWithItsBarAndBanner) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    window->resize(1000, 700);
    seedMarkers(fourFindings());
    (void)openLoaded();
    ASSERT_TRUE(showMindmapPane());
    // Changes a title after loading, so the bar is pictured with an edit in the session and not
    // just after opening.
    notifier()->upsertNode(nodesWithTitles(1).front()->copyWith({.title = QStringLiteral("改过的标题")}),
                           std::nullopt);
    runFrames();
    QTest::qWait(300);
    const auto suffix = GetParam() == platform::ui::Brightness::light ? "light" : "dark";
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("mindmap_pane_bar_and_banner_") + suffix));
}

// Each rendering test above runs once in light and once in dark.
INSTANTIATE_TEST_SUITE_P(Themes, ModerationBannerRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace
