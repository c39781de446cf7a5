/*
 * Saves pictures of the node bodies to look at, once in the light and once in the dark theme. The
 * page tests load the seeded spectrum, open a node with openBody, bring the page into a state
 * through focus, clicks or edits, and call render. They assert that the expected widgets turn up
 * and that saving succeeds, but compare no pixels. Where one test visits several nodes, it closes
 * the page and waits for its opening to finish before the next. The last test shows a single
 * widget without the page.
 */
#include "body_fixture.h"

#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_flow_panel_host.h"
#include "node_editor/body/problem_tab_actions.h"
#include "node_editor/body/problem_tabs_toolbar.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"

#include <QTest>

namespace {

using namespace node_body_testing;
using platform::ui::Brightness;

// The bodies of the node edit page in both themes, for looking at.
class NodeBodyRenderTest : public NodeBodyTest, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override {
        // The base setup comes first because the theme and size are applied to the window it
        // provides.
        NodeBodyTest::SetUp();
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
        window->resize(1000, 900);
    }
    // Runs the event loop for 300 ms so that changes under way can settle before the window is
    // saved. In the light theme, "problem_one_tab" is saved as "node_body_problem_one_tab_light",
    // so the two themes don't overwrite each other.
    void render(const QString& name) {
        QCoreApplication::processEvents();
        QTest::qWait(300);
        EXPECT_TRUE(testing_support::saveRender(
            *window, "node_body_" + name + "_" + (GetParam() == Brightness::light ? "light" : "dark")));
    }
};

TEST_P(NodeBodyRenderTest, ProblemTabsStemAnswerAndTheSectionBody) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<node_editor::body::ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    // The stem's toolbar shows once the stem is in use.
    body->editorAt(body->currentIndex())->stemField()->editor()->setFocus();
    render("problem_stem_toolbar");
    auto* answer = body->editorAt(body->currentIndex())->answerField();
    answer->editor()->setFocus();
    render("problem_answer_toolbar");
    // The answer sits below a long stem: its field with the compact toolbar alone.
    EXPECT_TRUE(testing_support::saveRender(
        *answer, QStringLiteral("node_body_answer_compact_toolbar_") + (GetParam() == Brightness::light ? "light" : "dark")));
    // Tabs count from 0, so button 1 is the second problem. A node with one problem skips this
    // picture and the test still goes on.
    if (body->tabBar()->count() > 1) {
        QTest::mouseClick(body->tabBar()->tabButton(1), Qt::LeftButton);
        render("problem_second_tab");
    }
    (void)platform::ui::closeModalOf(host->findChild<node_editor::NodeEditPageScaffold*>());
    // Closing the modal and finishing the opening are separate steps. Without this wait the next
    // node could be opened while the previous page is still going away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 3000));
    runFrames();
    for (const auto kind : {models::ServerNodeKind::section, models::ServerNodeKind::directory}) {
        const auto section = nodeOfKind(kind);
        // A kind that the seed lacks is passed over, so its pictures are not written and the test
        // does not fail for it.
        if (!section) continue;
        auto* sectionBody = openBody<node_editor::body::SectionNodeEditor>(section);
        ASSERT_TRUE(sectionBody);
        const auto name = QString(kind == models::ServerNodeKind::section ? "section" : "directory");
        render(name);
        // The same body is rendered twice, before and after its editor takes the focus, to show it
        // without and with the toolbar.
        sectionBody->bodyField()->editor()->setFocus();
        render(name + "_toolbar");
        (void)platform::ui::closeModalOf(host->findChild<node_editor::NodeEditPageScaffold*>());
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 3000));
        runFrames();
    }
}

TEST_P(NodeBodyRenderTest, ThreeQuestionTabsOneNamedOneDirtyAndTheDeleteQuestion) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<node_editor::body::ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    render("problem_one_tab");
    // The key is built from the open page's own arguments, so the additions and the rename below
    // reach the content this page is editing.
    const node_editor::EditContentKey key{host->findChild<node_editor::NodeEditPage*>()->inputs().args};
    node_editor::body::addProblem(*container, key);
    node_editor::body::addProblem(*container, key);
    // The index counts from 0: if the node starts with one problem, this names the first of the
    // two just added and leaves the last unnamed.
    container->read(node_editor::editContentProvider(key).notifier())->setProblemName(1, QStringLiteral("变式训练"));
    const auto content = editor::ProblemSlotIdentity::contentOf(*node->problems()[0]);
    ASSERT_TRUE(content);
    (void)notifier()->applyStructureEdit([&](const editor::EditMindmapState& current) {
        // The edit works on a copy of the current references and returns the whole list with one
        // more, so the existing ones are kept.
        auto refs = current.snapshot().problemContentNodeRefs().vector();
        // The reference hangs from the first problem's content and is flagged dirty, while its
        // target is a fresh random id. This sets up the dirty state without editing the problem's
        // text.
        refs.push_back(models::ProblemContentNodeRef::create(
            {.id = protocol::Uuid::v4(), .refParentId = *content, .refedNodeId = protocol::Uuid::v4(), .dirty = true}));
        return std::optional(editor::StructureEdit{.problemContentNodeRefs = editor::SharedList(refs)});
    });
    body->selectProblem(1);
    runFrames();
    // Problem 1 is selected, but the wait is for index 2, the third problem, so the picture is
    // taken only once its editor exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return body->editorAt(2) != nullptr; }, 3000));
    render("problem_three_tabs");
    QTest::mouseClick(body->toolbar()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<platform::ui::Dialog*>() != nullptr; }, 3000));
    render("problem_delete_question");
    // Cancelling answers the question without confirming the deletion.
    ASSERT_TRUE(clickDialogButton(QStringLiteral("取消")));
}

TEST_P(NodeBodyRenderTest, TheImageMenuOfAStemImage) {
    (void)openLoaded();
    auto* body = openBody<node_editor::body::ProblemNodeEditor>(firstProblemNode());
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(0)->stemField();
    const auto png = pngPicture(QSize(120, 60), QColor(80, 140, 220));
    // The picture goes in at offset 0 as an embed holding base64 text, which is why its view is
    // looked up at 0 after the frames have run.
    stem->controller()->replace(0, 0, platform::richtext::Delta().insertEmbed(
                                          platform::richtext::Json{{"image", png.toBase64().toStdString()}}));
    runFrames();
    auto* view = stem->editor()->embedViewAt(0);
    // The view is checked for null before hasTap is asked, and the tap below is called directly
    // instead of through a mouse event.
    ASSERT_TRUE(view && view->hasTap());
    view->tap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->findChild<platform::ui::Dialog*>() != nullptr; }, 3000));
    render("image_menu");
    // Pressing this button also proves that the menu offers it.
    ASSERT_TRUE(clickDialogButton(QStringLiteral("查看")));
}

INSTANTIATE_TEST_SUITE_P(Themes, NodeBodyRenderTest, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             // The suffix makes test names end in "light" or "dark" instead of a
                             // parameter index.
                             return std::string(info.param == Brightness::light ? "light" : "dark");
                         });

}  // namespace

namespace {

// GoogleTest expands parameterized tests when it initializes, so this one also runs in both themes
// although it is defined after the instantiation.
TEST_P(NodeBodyRenderTest, TheSaveFirstCardOfAProblemWithoutAnyId) {
    // The widget is shown outside the fixture's window, so it needs a theme scope of its own with
    // the same preset.
    platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    // The empty optional stands for a problem that has no id, the case in which the card is shown.
    scope.setChild(new node_editor::body::ProblemFlowPanelHost(std::nullopt, {}));
    scope.resize(640, 90);
    scope.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testing_support::saveRender(
        scope, QStringLiteral("node_body_flow_save_first_") + (GetParam() == Brightness::light ? "light" : "dark")));
}

}  // namespace
