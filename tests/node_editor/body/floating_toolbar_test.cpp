// The floating toolbar over a node edit page: the focused stem registers as
// the page's content editor, and once scrolled past the page's content line
// the host's panel shows that stem's rich toolbar, whose buttons format it.
#include "body_fixture.h"

#include "app/dialogs/active_scope.h"
#include "content/editor/editor_overlay_toolbar.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "content/toolbar/rich_formatting_row.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/page/node_editor_overlay_panel.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/ui/card.h"
#include "support/render_output.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace node_body_testing;
using app::dialogs::AppFocusScope;
using node_editor::body::ProblemNodeEditor;
namespace rt = platform::richtext;

class FloatingToolbarTest : public NodeBodyTest {
protected:
    // Scrolls the page's scroll view until the stem's top has passed its
    // top edge, and lets the host place and slide in its panel.
    void scrollPastStem(QScrollArea& scroll, QWidget& stem) {
        for (int step = 0; step < 40; ++step) {
            const int stemTop = stem.mapTo(scroll.viewport(), QPoint(0, 0)).y();
            if (stemTop < -10) break;
            scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->value() + 40);
            QCoreApplication::processEvents();
        }
        runFrames();
        QTest::qWait(400);
        runFrames();
    }
};

TEST_F(FloatingToolbarTest, TheStemScrolledPastTheLineGetsItsRichToolbarPinnedAndItFormatsTheStem) {
    window->resize(900, 420);
    (void)openLoaded();
    auto* body = openBody<ProblemNodeEditor>(firstProblemNode());
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(body->currentIndex())->stemField()->editor();
    auto* host = content::editor::EditorOverlayToolbar::of(stem);
    ASSERT_TRUE(host);
    auto* panel = qobject_cast<node_editor::NodeEditorOverlayPanel*>(host->panel());
    ASSERT_TRUE(panel) << "the node editors register their panel";

    window->activateWindow();
    stem->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stem->hasFocus(); }, 3000));
    runFrames();
    // The focused stem is the page's content editor and the active one.
    const auto active = container->read(app::dialogs::activeScopeProvider);
    EXPECT_EQ(active.scope, AppFocusScope::contentEditor);
    EXPECT_EQ(active.controller.get(), stem->controller().get());
    bool registered = false;
    for (const auto& [key, registration] : host->registry().registrations())
        if (const auto it = registration.fields.find(AppFocusScope::contentEditor); it != registration.fields.end())
            registered = it->second.editor == stem;
    EXPECT_TRUE(registered);
    EXPECT_TRUE(panel->isHidden()) << "the stem's own toolbar is in view";

    auto* scroll = [&]() -> QScrollArea* {
        for (QWidget* view = stem->parentWidget(); view; view = view->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(view)) return area;
        return nullptr;
    }();
    ASSERT_TRUE(scroll);
    // Longer than the window, so that the page can scroll past its top.
    stem->controller()->replace(0, 0, rt::Delta().insert(QStringLiteral("一行题干\n").repeated(30)),
                                rt::Selection{0, 4});
    runFrames();
    scrollPastStem(*scroll, *stem);
    ASSERT_TRUE(stem->hasFocus());
    ASSERT_FALSE(panel->isHidden());
    ASSERT_TRUE(panel->toolbar());
    EXPECT_EQ(panel->toolbar()->inputs().editor, stem);
    EXPECT_GT(panel->card()->height(), 20);
    EXPECT_NEAR(panel->geometry().top(), host->mapFromGlobal(scroll->viewport()->mapToGlobal(QPoint(0, 0))).y(), 2);
    EXPECT_TRUE(testing_support::saveRender(*window, "floating_toolbar_pinned_light"));

    // Its bold button makes the selection bold, and the keyboard stays in the stem.
    auto* bold = panel->toolbar()->formattingRow()->button(QStringLiteral("加粗"));
    ASSERT_TRUE(bold);
    QTest::mouseClick(bold, Qt::LeftButton);
    runFrames();
    const auto first = stem->controller()->document().ops().front();
    EXPECT_EQ(first.attributes().value("bold", false), true);
    EXPECT_TRUE(stem->hasFocus());

    // The toggle collapses it for this stem and leaves itself to open it again.
    auto* toggle = panel->toggle();
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("收起编辑工具栏"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::qWait(400);
    runFrames();
    EXPECT_EQ(host->controllerValue(), 0.0);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(panel->card()->isVisible());
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("展开编辑工具栏"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::qWait(400);
    runFrames();
    EXPECT_EQ(host->controllerValue(), 1.0);
    EXPECT_TRUE(panel->card()->isVisible());
}

}  // namespace
