/*
 * Tests how an issue leads to its place in the editor. Two table tests cover the pure rules: which
 * requests the page answers itself, and which issue rows can be clicked. The panel tests post a
 * target to the provider, or click a row, and follow it through the layout, the selection, the
 * edit pane and the node's page, which hands the request back when it is done. The warnings listed
 * above the editor are also compared with those of the node's card, since both must show the same
 * texts.
 */
#include "panel_fixture.h"

#include "content/tables/install_content_tables.h"
#include "content/toolbar/pending_issue_row.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/panel/install_node_editor_panel.h"
#include "node_editor/panel/issue_navigation.h"
#include "node_editor/panel/node_issue_list_view.h"
#include "node_editor/panel/node_warnings.h"
#include "node_editor/validation/node_validation.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QTest>

namespace {

using namespace node_panel_testing;
using editor::IssueFieldLocator;
using editor::IssueLocateTarget;
using editor::IssueNavigationRequest;

TEST(IssueNavigation, TheToastUnlessThePageShowsThePlaceItself) {
    struct Case {
        const char* name;
        IssueNavigationRequest request;
        bool shown;
        QString toast;
    };
    // The toast counts problems from 1 while the request counts from 0, so problemIndex 1 reads 题目
    // 2. Without an index the text names the node. A place counts as shown by the page for the
    // stem, the title, a flow step or a part of the flow, but not for a field such as "tags".
    const std::vector<Case> cases = {
        {"a node alone", {.requestId = 1}, false, "已定位到节点"},
        {"a problem", {.requestId = 1, .problemIndex = 1}, false, "已定位到题目 2"},
        {"the stem", {.requestId = 1, .problemIndex = 0, .locator = IssueFieldLocator{.fieldPath = "problem.content"}},
         true, "已定位到题目 1"},
        {"the title by its path alone", {.requestId = 1, .fieldPath = "title"}, true, "已定位到节点"},
        {"a flow step", {.requestId = 1, .flowFocus = editor::SolutionFlowFocusRequest{.segmentId = editor::Uuid::v4()}},
         true, "已定位到节点"},
        {"the flow's part", {.requestId = 1, .fieldPath = "solutionFlow.derivation"}, true, "已定位到节点"},
        {"a field no editor shows", {.requestId = 1, .locator = IssueFieldLocator{.fieldPath = "tags"}}, false,
         "已定位到节点"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(node_editor::pageShowsLocatedPlace(c.request), c.shown) << c.name;
        EXPECT_EQ(node_editor::locatedToastText(c.request), c.toast) << c.name;
    }
}

TEST(IssueNavigation, ARowLocatesAProblemAFlowPlaceOrAnotherNode) {
    const auto self = editor::Uuid::v4();
    const auto other = editor::Uuid::v4();
    struct Case {
        const char* name;
        std::optional<IssueLocateTarget> target;
        bool locatable;
    };
    // A target on the open node needs a problem or a flow step to be worth a jump. The node
    // itself, or just one of its fields, leads nowhere new, whereas any other node does.
    const std::vector<Case> cases = {
        {"none", std::nullopt, false},
        {"this node", IssueLocateTarget{.spectrumId = 1, .nodeId = self}, false},
        {"this node's field", IssueLocateTarget{.spectrumId = 1, .nodeId = self, .fieldPath = "childrenIds"}, false},
        {"another node", IssueLocateTarget{.spectrumId = 1, .nodeId = other}, true},
        {"a problem", IssueLocateTarget{.spectrumId = 1, .nodeId = self, .problemContentId = other}, true},
        {"a flow step", IssueLocateTarget{.spectrumId = 1, .nodeId = self, .segmentId = other}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(node_editor::canLocateIssueTarget(c.target, self), c.locatable) << c.name;
}

// Registers the real tables, body editors and panel for each test, so that a located place has an
// actual editor to open.
class PanelLocateTest : public NodeEditorPanelTest {
protected:
    void SetUp() override {
        NodeEditorPanelTest::SetUp();
        content::tables::installContentTables();
        node_editor::body::installNodeBodyEditors();
        node_editor::installNodeEditorPanel();
    }
    void TearDown() override {
        // These registrations are reached through free functions and not through the fixture, so
        // they outlast it. They are emptied here so that a later test in the same process does not
        // meet them.
        node_editor::registerNodeBodyEditorFactory({});
        workspace::workspacePageSlots() = {};
        workspace::nodeWarningSource() = {};
        NodeEditorPanelTest::TearDown();
    }

    // Runs the frames' work until `done` holds (at most 3 s).
    bool framesUntil(const std::function<bool()>& done) {
        // The frames run inside the condition, before every check, because the state under test
        // moves on with them. The result is false on a timeout and needs an assert.
        return QTest::qWaitFor([&] {
            runFrames();
            return done();
        }, 3000);
    }
    // From the single layout, as a first visit is.
    void startSingle() {
        // Toggles only when the layout is dual, as a toggle from single would do the opposite. The
        // assert below ends just this helper, not the calling test.
        if (dual()) (void)testing_support::awaitTask(container->read(editor::workspaceLayoutProvider.notifier())->toggleLayout());
        ASSERT_FALSE(dual());
    }
    // Runs the frames after setting the target, so the caller can check at once whether it was
    // taken or left in the provider.
    void post(IssueLocateTarget target) {
        container->read(editor::issueLocateTargetProvider.notifier())->set(std::move(target));
        runFrames();
    }
    [[nodiscard]] std::optional<editor::Uuid> selectedId() const {
        const auto selected = container->read(editor::workspaceSelectedNodeProvider);
        return selected ? std::optional(selected->nodeId) : std::nullopt;
    }
    [[nodiscard]] bool dual() const {
        return container->read(editor::workspaceLayoutProvider).layout == editor::WorkspaceLayout::dual;
    }
    // The first problem with an id decides. Its own content id is preferred, and the id of its
    // content object is the fallback.
    [[nodiscard]] std::optional<editor::Uuid> contentIdOf(const NodePtr& node) const {
        for (const auto& problem : node->problems()) {
            if (problem->contentId()) return problem->contentId();
            if (problem->content() && problem->content()->id()) return problem->content()->id();
        }
        return std::nullopt;
    }
    // A problem node of the seed whose warnings name its problem.
    [[nodiscard]] NodePtr problemNodeWithWarnings() const {
        // One state is held for the whole search, so the nodes, the index and the warnings all
        // describe the same moment.
        const auto current = state();
        for (const auto& node : current.snapshot().nodes()) {
            // A node without a content id is passed over, because nothing could then name its
            // problem.
            if (node->kind() != protocol::models::ServerNodeKind::problem || !contentIdOf(node)) continue;
            for (const auto& issue : node_editor::nodeWarningsIn(*container, current, current.mindMapIndex(), *node))
                if (issue.locator.problem) return node;
        }
        return nullptr;
    }
    // The panel open on such a node, its page shown; none when it fails.
    NodePtr showNodeWithWarnings() {
        (void)openLoaded();
        showPanel();
        // The search needs the loaded session, so it comes after openLoaded. A null result covers
        // both a seed without such a node and a page that never showed.
        const auto node = problemNodeWithWarnings();
        if (!node) return nullptr;
        select(node);
        return awaitPage(node) ? node : nullptr;
    }
    [[nodiscard]] QList<content::toolbar::PendingIssueRow*> issueRows(const NodePtr& node) const {
        // A node without warnings has no list widget, and this gives an empty list of rows instead
        // of following a null pointer.
        auto* list = panel->issueListOf(node->id());
        return list ? list->findChildren<content::toolbar::PendingIssueRow*>(QStringLiteral("node-issue-row"))
                    : QList<content::toolbar::PendingIssueRow*>{};
    }
};

TEST_F(PanelLocateTest, APostedTargetOpensTheDualLayoutAndEditsTheNodeThenConfirmsWithAToast) {
    (void)openLoaded();
    showPanel();
    const auto nodes = nodesWithTitles(2);
    select(nodes[0]);
    ASSERT_TRUE(awaitPage(nodes[0]));
    startSingle();
    // Starts from the opposite of what is expected: single layout, preview pane and another node
    // selected. Each of the three checks after the post therefore proves a change.
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    runFrames();

    post({.spectrumId = kSpectrumId, .nodeId = nodes[1]->id()});
    EXPECT_TRUE(dual());
    EXPECT_EQ(selectedId(), nodes[1]->id());
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::edit);
    // The target is taken out of the provider once handled. Left there, it could be handled again
    // on a later build.
    EXPECT_FALSE(container->read(editor::issueLocateTargetProvider));
    ASSERT_TRUE(awaitPage(nodes[1]));
    ASSERT_TRUE(framesUntil([&] { return lastToast().first == QStringLiteral("已定位到节点"); }));
    // The page has handed its request back by now, so nothing is pending for the node. Selecting
    // away and back must then add no toast.
    EXPECT_FALSE(panel->pendingRequestOf(nodes[1]->id()));
    // Handled once: the same page is not told again on the next build.
    const int toasts = toastCount();
    select(nodes[0]);
    select(nodes[1]);
    runFrames();
    EXPECT_EQ(toastCount(), toasts);
}

TEST_F(PanelLocateTest, AStemFindingOpensItsProblemAndShowsTheStemInsteadOfTheToast) {
    (void)openLoaded();
    showPanel();
    const auto node = firstProblemNode();
    ASSERT_TRUE(node && contentIdOf(node));
    // The target names no node, only the problem's content id, so the check on the selection shows
    // that the node was found through its problem.
    post({.spectrumId = kSpectrumId,
          .problemContentId = contentIdOf(node),
          .fieldPath = QStringLiteral("problem.content"),
          .locator = IssueFieldLocator{.fieldPath = QStringLiteral("problem.content"), .quote = QStringLiteral("不在题干里的话")}});
    EXPECT_EQ(selectedId(), node->id());
    ASSERT_TRUE(awaitPage(node));
    ASSERT_TRUE(framesUntil([&] { return lastToast().first == QStringLiteral("已定位到题干"); }));
    // The quote is deliberately not part of the stem. The field is still located, and the second
    // line of the toast says that the passage was not found.
    EXPECT_EQ(lastToast().second, QStringLiteral("未找到原始违规片段，请检查当前字段。"));
    // Looks through all the toasts and not just the last one, since the general message about the
    // problem could have come earlier and been covered.
    for (const auto& toast : toaster->toasts()) EXPECT_FALSE(toast->toast().title.startsWith(QStringLiteral("已定位到题目")));
}

TEST_F(PanelLocateTest, AGoneNodeShowsTheSaveFailureAndAnotherSpectrumsTargetWaits) {
    (void)openLoaded();
    showPanel();
    startSingle();
    // A fresh random id matches no node in the session. The failure is reported, the target is
    // used up and the selection stays empty.
    post({.spectrumId = kSpectrumId, .nodeId = editor::Uuid::v4()});
    EXPECT_EQ(lastToast().first, QStringLiteral("无法保存该节点"));
    EXPECT_FALSE(container->read(editor::issueLocateTargetProvider));
    EXPECT_FALSE(selectedId());

    // The node id is real and only the spectrum differs, so the spectrum alone must hold the
    // target back. It stays in the provider unchanged, and neither the selection nor the layout
    // moves.
    const IssueLocateTarget elsewhere{.spectrumId = kSpectrumId + 1, .nodeId = nodesWithTitles(1).front()->id()};
    post(elsewhere);
    EXPECT_EQ(container->read(editor::issueLocateTargetProvider), elsewhere);
    EXPECT_FALSE(selectedId());
    EXPECT_FALSE(dual());
}

TEST_F(PanelLocateTest, TheNodesWarningsShowAboveItsEditorAsOnItsCardAndARowLocatesItsProblem) {
    (void)openLoaded();
    showPanel();
    const auto node = problemNodeWithWarnings();
    ASSERT_TRUE(node);
    // The list, the card and the expected warnings are all worked out from this one state, so
    // their order and number can be compared directly.
    const auto current = state();
    const auto warnings = node_editor::nodeWarningsIn(*container, current, current.mindMapIndex(), *node);
    select(node);
    ASSERT_TRUE(awaitPage(node));
    auto* list = panel->issueListOf(node->id());
    ASSERT_TRUE(list);
    auto* title = list->findChild<platform::ui::Label*>(QStringLiteral("node-issue-list-title"));
    EXPECT_EQ(title->text(), QStringLiteral("此节点有 ") + QString::number(warnings.size()) + QStringLiteral(" 项待处理问题"));
    const auto rows = issueRows(node);
    // Must be an assert: the loop below uses a row's index for the warnings too, and a shorter
    // list would be read past its end.
    ASSERT_EQ(static_cast<std::size_t>(rows.size()), warnings.size());
    // The card shows the same texts, through the registered source.
    const auto cardWarnings =
        workspace::nodeWarningSource()(*container, current, std::make_shared<const editor::MindMapIndex>(current.mindMapIndex()), node);
    ASSERT_EQ(cardWarnings.size(), static_cast<qsizetype>(warnings.size()));
    // The prefixes come from the node's own problems and go into the shown message, so the raw
    // warning text alone would not be the right thing to compare with.
    const auto prefixes = node_editor::problemTitlePrefixesOf(*node);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->label(), node_editor::shownIssueMessage(warnings[static_cast<std::size_t>(i)], prefixes));
        EXPECT_EQ(cardWarnings[i], rows[i]->label());
    }

    // A row naming the problem locates it: the node's page gets the request
    // and hands it back.
    qsizetype locatable = rows.size();
    // `locatable` starts at the number of rows, which stands for none found. The loop keeps the
    // last match, and the assert after it stops the test before that value is used as an index.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i]->isLocatable()) locatable = i;
    ASSERT_LT(locatable, rows.size());
    QTest::mouseClick(rows[locatable], Qt::LeftButton);
    runFrames();
    EXPECT_TRUE(dual());
    // The request is pending until the page has dealt with it, which takes some frames, so its
    // disappearance is polled for and not checked once.
    ASSERT_TRUE(framesUntil([&] { return !panel->pendingRequestOf(node->id()); }));

    // A node without warnings shows no list.
    for (const auto& other : current.snapshot().nodes()) {
        // Only the first node without warnings is tried, as every further one would cost another
        // page load. The list must be absent, not merely empty.
        if (!node_editor::nodeWarningsIn(*container, current, current.mindMapIndex(), *other).empty()) continue;
        select(other);
        ASSERT_TRUE(awaitPage(other));
        EXPECT_FALSE(panel->issueListOf(other->id()));
        break;
    }
}

TEST_F(PanelLocateTest, AnIssueRowIsAnnouncedAsAJumpAndEnterLocatesItsProblem) {
    const auto node = showNodeWithWarnings();
    ASSERT_TRUE(node);
    content::toolbar::PendingIssueRow* row = nullptr;
    // Not every row leads somewhere, so the last one that does is taken. The assert after the loop
    // fails when there is none.
    for (auto* candidate : issueRows(node))
        if (candidate->isLocatable()) row = candidate;
    ASSERT_TRUE(row);
    // The spoken name is built from the visible label by the same function the toolbar offers, so
    // the check follows any change in its wording.
    EXPECT_EQ(row->accessibleName(), content::toolbar::issueSemanticsLabel(row->label()));
    // Focus is given with the Tab reason, as a keyboard user would arrive. Return must then do
    // what the click does in the test above.
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Return);
    runFrames();
    EXPECT_TRUE(dual());
    ASSERT_TRUE(framesUntil([&] { return !panel->pendingRequestOf(node->id()); }));
}

class PanelLocateRenderTest : public PanelLocateTest, public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(PanelLocateRenderTest, EditingWithTheIssueList) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    const auto node = showNodeWithWarnings();
    // Without a node that has warnings there would be no list in the picture, so the test stops
    // before saving one.
    ASSERT_TRUE(node);
    QTest::qWait(300);
    const auto suffix = GetParam() == platform::ui::Brightness::light ? "light" : "dark";
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("node_panel_issue_list_") + suffix));
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelLocateRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace
