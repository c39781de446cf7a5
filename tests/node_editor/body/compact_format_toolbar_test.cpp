/*
 * Drives the compact toolbar of a problem's answer field with real mouse clicks and key presses,
 * then reads the effect back from the field's rich text controller. The helper that opens the
 * toolbar has to run first in a test, because it also fills in the answer field that the later
 * checks use. Button variants are compared with the styles under the selection, so both directions
 * between document and toolbar are covered.
 */
#include "body_fixture.h"

#include "content/formulas/math_dialog_entry.h"
#include "content/formulas/symbol_insert_button.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/fields/compact_format_toolbar.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"

#include <QTest>

namespace {

using namespace node_body_testing;
using node_editor::fields::CompactFormatToolbar;
namespace rt = platform::richtext;
namespace ui = platform::ui;

// Takes both the text and the accessible name, so a button that shows only an icon can be found by
// its label too.
QStringList labelsOf(QWidget* toolbar) {
    QStringList labels;
    for (auto* button : toolbar->findChildren<ui::Button*>()) labels << button->text() << button->accessibleName();
    return labels;
}

// The answer of the first problem with its compact toolbar showing.
class CompactToolbarTest : public NodeBodyTest {
protected:
    // Returns null when the problem's body did not open, and answer then stays null as well, so
    // callers assert the result before touching either.
    CompactFormatToolbar* openAnswerToolbar() {
        (void)openLoaded();
        auto* body = openBody<node_editor::body::ProblemNodeEditor>(firstProblemNode());
        if (!body) return nullptr;
        answer = body->editorAt(body->currentIndex())->answerField();
        answer->editor()->setFocus();
        // Lets the events that the focus change queued run before the toolbar is fetched.
        QCoreApplication::processEvents();
        return answer->compactToolbar();
    }
    node_editor::body::BodyRichField* answer = nullptr;
};

TEST_F(CompactToolbarTest, TheAnswerOffersStylesFormulaAndSymbolsButNoTodo) {
    auto* toolbar = openAnswerToolbar();
    ASSERT_TRUE(toolbar);
    const auto labels = labelsOf(toolbar);
    for (const auto* wanted : {"粗体", "斜体", "下划线", "删除线", "清除行内样式", "插入公式"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(wanted))) << wanted;
    ASSERT_TRUE(toolbar->symbolButton());
    EXPECT_FALSE(labels.contains(QStringLiteral("待办")));
    EXPECT_FALSE(labels.contains(QStringLiteral("插入图片")));
}

TEST_F(CompactToolbarTest, AStyleShowsSelectedOverStyledTextAndItsPressTogglesIt) {
    auto* toolbar = openAnswerToolbar();
    ASSERT_TRUE(toolbar);
    const auto& controller = answer->controller();
    // Stopping at length() - 1 leaves the closing line break in place. The new text is a bold "ab"
    // followed by a plain "cd", and the selection 0 to 2 covers just the bold part.
    controller->replace(0, controller->length() - 1,
                        rt::Delta().insert(QStringLiteral("ab"), rt::Json{{"bold", true}}).insert(QStringLiteral("cd")),
                        rt::Selection{0, 2});
    QCoreApplication::processEvents();
    auto* bold = toolbar->styleButtons()[0];
    auto* italic = toolbar->styleButtons()[1];
    EXPECT_EQ(bold->variant(), ui::ButtonVariant::primary);
    EXPECT_EQ(italic->variant(), ui::ButtonVariant::ghost);
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_FALSE(controller->document().ops().front().attributes().contains("bold"));
    EXPECT_EQ(bold->variant(), ui::ButtonVariant::ghost);
    // The selection still covers "ab", so italic lands on the first op, where bold has just been
    // removed.
    QTest::mouseClick(italic, Qt::LeftButton);
    EXPECT_EQ(controller->document().ops().front().attributes().value("italic", false), true);
    EXPECT_EQ(italic->variant(), ui::ButtonVariant::primary);

    // Clearing styles over a collapsed caret leaves the text as it is.
    const auto before = controller->document();
    controller->updateSelection(rt::Selection::collapsed(1));
    QTest::mouseClick(toolbar->clearButton(), Qt::LeftButton);
    EXPECT_EQ(controller->document(), before);
    // Over the selection it removes all four.
    controller->updateSelection(rt::Selection{0, 4});
    QTest::mouseClick(toolbar->clearButton(), Qt::LeftButton);
    for (const auto& op : controller->document().ops())
        for (const char* key : {"bold", "italic", "underline", "strike"})
            EXPECT_FALSE(op.attributes().is_object() && op.attributes().contains(key)) << key;
}

TEST_F(CompactToolbarTest, CtrlMAndTheFormulaButtonOpenTheFormulaDialogForTheAnswer) {
    std::vector<std::shared_ptr<rt::RichTextController>> asked;
    // Records which controller the dialog is requested for and finishes at once, so no modal
    // window blocks the test.
    content::formulas::registerShowMathInputDialog(
        [&asked](QWidget*, content::formulas::RichTextControllerPtr controller,
                 content::formulas::MathInputDialogRequest) -> QCoro::Task<> {
            asked.push_back(controller);
            co_return;
        });
    auto* toolbar = openAnswerToolbar();
    ASSERT_TRUE(toolbar);
    QTest::keyClick(answer->editor(), Qt::Key_M, Qt::ControlModifier);
    // Waiting for exactly one request, and later for exactly two, shows that the shortcut and the
    // button each ask once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }, 2000));
    QTest::mouseClick(toolbar->formulaButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }, 2000));
    for (const auto& controller : asked) EXPECT_EQ(controller, answer->controller());
    // The recorder refers to a local of this test, so an empty function takes its place at the
    // end.
    content::formulas::registerShowMathInputDialog({});
}

}  // namespace
