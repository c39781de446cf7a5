#include "body_fixture.h"

#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/theme_presets.h"
#include "support/render_output.h"

#include <QTest>

namespace {

using namespace node_body_testing;
using platform::ui::Brightness;

// The bodies of the node edit page in both themes, for looking at.
class NodeBodyRenderTest : public NodeBodyTest, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override {
        NodeBodyTest::SetUp();
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
        window->resize(1000, 900);
    }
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
    render("problem_stem_toolbar");
    body->editorAt(body->currentIndex())->answerField()->editor()->setFocus();
    render("problem_answer_toolbar");
    if (body->tabBar()->count() > 1) {
        QTest::mouseClick(body->tabBar()->tabButton(1), Qt::LeftButton);
        render("problem_second_tab");
    }
    (void)platform::ui::closeModalOf(host->findChild<node_editor::NodeEditPageScaffold*>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 3000));
    runFrames();
    for (const auto kind : {models::ServerNodeKind::section, models::ServerNodeKind::directory}) {
        const auto section = nodeOfKind(kind);
        if (!section) continue;
        auto* sectionBody = openBody<node_editor::body::SectionNodeEditor>(section);
        ASSERT_TRUE(sectionBody);
        const auto name = QString(kind == models::ServerNodeKind::section ? "section" : "directory");
        render(name);
        sectionBody->bodyField()->editor()->setFocus();
        render(name + "_toolbar");
        (void)platform::ui::closeModalOf(host->findChild<node_editor::NodeEditPageScaffold*>());
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 3000));
        runFrames();
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, NodeBodyRenderTest, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             return std::string(info.param == Brightness::light ? "light" : "dark");
                         });

}  // namespace
