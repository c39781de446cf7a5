/*
 * Tests the header above a node's page: the return button, the title link, the help card and the
 * marks with their memo field. Each test loads the session, shows the panel and then reaches a
 * header by selecting a node and waiting for its page. Edits are typed into the page and observed
 * through the header, which shows that the two stay connected. The render tests save one picture
 * for each node kind in both themes.
 */
#include "panel_fixture.h"

#include "app/shared_views/help_topic_card.h"
#include "content/toolbar/node_editor_header_bar.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/install_node_editor_panel.h"
#include "node_editor/panel/node_editor_panel_header.h"
#include "node_editor/shell/local_node_marks.h"
#include "platform/ui/button.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/theme_presets.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/views/library/content_scope_note.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QAbstractButton>
#include <QTest>

namespace {

using namespace node_panel_testing;
using node_editor::NodeEditorPanelHeaderHost;
namespace models = protocol::models;

class PanelHeaderTest : public NodeEditorPanelTest {
protected:
    void SetUp() override {
        NodeEditorPanelTest::SetUp();
        node_editor::installNodeEditorPanel();
    }
    // Only a titled node that is live in the current state will do, and null means the seed has
    // none of this kind. The title matters because the link test searches for it.
    NodePtr firstOfKind(models::ServerNodeKind kind) const {
        for (const auto& node : state().snapshot().nodes())
            if (node->kind() == kind && !node->title().isEmpty() && editor::isLiveNode(state(), node->id())) return node;
        return nullptr;
    }
    // The node's header once its page shows.
    NodeEditorPanelHeaderHost* headerFor(const NodePtr& node) {
        select(node);
        // The header is asked for after the page has content. A null here means the page did not
        // load, which the callers' asserts turn into a failure.
        if (!awaitPage(node)) return nullptr;
        return panel->headerOf(node->id());
    }
    [[nodiscard]] editor::WorkspaceRightPaneMode pane() const {
        return container->read(editor::workspaceRightPaneProvider);
    }
    void pressReturn(NodeEditorPanelHeaderHost* header) {
        QTest::mouseClick(header->bar()->returnButton(), Qt::LeftButton);
        runFrames();
    }
};

TEST_F(PanelHeaderTest, ReturnToPreviewGoesAtOnceForACleanNodeAndAsksBeforeDroppingChanges) {
    (void)openLoaded();
    showPanel();
    // A section is used, and the expected question names that kind of node, so choosing another
    // kind here means changing the text as well.
    const auto section = firstOfKind(models::ServerNodeKind::section);
    ASSERT_TRUE(section);
    auto* header = headerFor(section);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->leaveText(), QStringLiteral("返回将丢失精讲节点的修改，是否确定？"));

    pressReturn(header);
    EXPECT_EQ(pane(), editor::WorkspaceRightPaneMode::preview);
    // An untouched node has nothing to lose, so no question may be left open after the press.
    EXPECT_EQ(openModalCount(), 0);

    // The first press left the edit pane, so it is opened again before typing. The page then holds
    // a change, and the next press has to ask.
    container->read(editor::workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
    runFrames();
    typeInto(panel->pageOf(section->id()), QStringLiteral("改"));
    pressReturn(header);
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
    // The cancelled dialog must be gone before the next press, or the following click could find
    // the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 0; }, 3000));
    runFrames();
    EXPECT_EQ(pane(), editor::WorkspaceRightPaneMode::edit);
    pressReturn(header);
    ASSERT_TRUE(clickDialogButton(QStringLiteral("确定")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane() == editor::WorkspaceRightPaneMode::preview; }, 3000));
}

TEST_F(PanelHeaderTest, TheTitleLinkFollowsTypingAndEachKindHasItsHelpCard) {
    (void)openLoaded();
    showPanel();
    struct Case {
        models::ServerNodeKind kind;
        const char* title;
        const char* label;
    };
    // Problem and section nodes share one label on the card's tooltip, while directory nodes have
    // a shorter one. The title column is used only to name the failing case.
    const Case cases[] = {
        {models::ServerNodeKind::problem, "题型节点编辑页做什么？", "不熟悉这里？点开看说明"},
        {models::ServerNodeKind::section, "精讲节点编辑页做什么？", "不熟悉这里？点开看说明"},
        {models::ServerNodeKind::directory, "导学节点编辑页做什么？", "查看说明"},
    };
    for (const auto& c : cases) {
        const auto node = firstOfKind(c.kind);
        // Every kind in the table must exist in the seed. A missing one fails the test instead of
        // being skipped.
        ASSERT_TRUE(node) << c.title;
        auto* header = headerFor(node);
        ASSERT_TRUE(header) << c.title;
        ASSERT_TRUE(header->helpCard()) << c.title;
        EXPECT_EQ(header->helpCard()->tooltip()->text(), QString::fromUtf8(c.label)) << c.title;
        ASSERT_TRUE(header->titleLink()->button());
        // The page's title as stored (delta JSON) once its field is there.
        EXPECT_TRUE(header->titleLink()->title().contains(node->title())) << c.title;
    }
    const auto problem = firstOfKind(models::ServerNodeKind::problem);
    auto* header = headerFor(problem);
    // The header was fetched before the typing and is not fetched again, so the link has to follow
    // the page's edits on the same header.
    typeInto(panel->pageOf(problem->id()), QStringLiteral("新"));
    EXPECT_NE(header->titleLink()->title(), problem->title());
    EXPECT_TRUE(header->titleLink()->title().contains(QStringLiteral("新")));
    // What the link opens is the node as edited now.
    EXPECT_EQ(header->titleLink()->pressedArgs().node->id(), problem->id());
}

TEST_F(PanelHeaderTest, TheMarksShowTheScopeNoteWithTheMemoWhichKeepsItsFocusOverARebuild) {
    (void)openLoaded();
    showPanel();
    const auto problem = firstOfKind(models::ServerNodeKind::problem);
    auto* header = headerFor(problem);
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->bar()->marksToggle());
    header->bar()->toggleMarks();
    runFrames();
    // The cast checks the type as well as the presence: the bar hands out its scope note as a
    // general widget, and only this class has the memo field.
    auto* note = qobject_cast<spectrum_editor::views::library::ContentScopeNote*>(header->bar()->scopeNote());
    ASSERT_TRUE(note);
    ASSERT_TRUE(note->memoField());
    auto* memo = note->memoField()->findChild<node_editor::LocalMemoField*>();
    ASSERT_TRUE(memo);
    // The first letter brings the memo's dot and builds the header again; the typing goes on.
    memo->lineEdit()->setFocus();
    // Typed as keys, each to the field that has the keyboard, faster than
    // the store answers: the first one rebuilds the bar (from inside a key
    // event when the store is quick), and no letter may be lost.
    for (const char key : {'a', 'b', 'c'}) {
        // The focused field is looked up for every letter, since a rebuild can replace the line
        // edit between two keys. Sending them all to the first `memo` pointer would miss that, or
        // use a deleted widget.
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(field) << "the memo lost the keyboard before '" << key << "'";
        QTest::keyClick(field, key);
    }
    runFrames();
    // One more letter after the frames have run covers typing into the rebuilt bar, where the loop
    // covers typing during the rebuild.
    QTest::keyClick(QApplication::focusWidget(), 'd');
    runFrames();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The marks panel is searched anew on each poll for the same reason: a pointer kept
            // from before the rebuild may no longer be valid.
            auto* marks = header->bar()->findChild<node_editor::LocalNodeMarksPanel*>();
            return marks && marks->hasMemoDot();
        },
        3000));
    runFrames();
    auto* again = header->bar()->findChild<node_editor::LocalMemoField*>();
    ASSERT_TRUE(again);
    // The full text shows that the letters typed before, during and after the rebuild all arrived,
    // in order.
    EXPECT_EQ(again->text(), QStringLiteral("abcd"));
    EXPECT_TRUE(again->lineEdit()->hasFocus());
    // The rebuild must also keep the marks open, or the user would be typing into a field that has
    // just folded away.
    EXPECT_TRUE(header->bar()->marksExpanded());
}

TEST_F(PanelHeaderTest, ErrataHasNoDeviceLocalMarks) {
    useErrataCapabilities();
    (void)openLoaded();
    showPanel();
    auto* header = headerFor(firstOfKind(models::ServerNodeKind::problem));
    ASSERT_TRUE(header);
    // The toggle is not created at all for errata, while the return button stays, so the rest of
    // the bar is unaffected.
    EXPECT_EQ(header->bar()->marksToggle(), nullptr);
    EXPECT_TRUE(header->bar()->returnButton()->isVisible());
}

class PanelHeaderRenderTest : public PanelHeaderTest, public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(PanelHeaderRenderTest, EachKindAndTheExpandedMarks) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    window->resize(640, 700);
    (void)openLoaded();
    showPanel();
    const QString suffix = GetParam() == platform::ui::Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
    const std::pair<models::ServerNodeKind, const char*> kinds[] = {{models::ServerNodeKind::problem, "problem"},
                                                                    {models::ServerNodeKind::section, "section"},
                                                                    {models::ServerNodeKind::directory, "directory"}};
    for (const auto& [kind, name] : kinds) {
        auto* header = headerFor(firstOfKind(kind));
        ASSERT_TRUE(header);
        // The marks are opened for the problem node only, so the other two pictures show the
        // header with its marks as they start out.
        if (kind == models::ServerNodeKind::problem) header->bar()->toggleMarks();
        // Gives the header time to settle after the switch, so that the picture does not catch it
        // halfway.
        QTest::qWait(350);
        EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("panel_header_") + QString::fromLatin1(name) +
                                                             QStringLiteral("_") + suffix));
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PanelHeaderRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace
