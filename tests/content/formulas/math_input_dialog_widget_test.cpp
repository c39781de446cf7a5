// The formula dialog as a widget, driven offscreen through its buttons and
// fields over real documents: what it inserts, every template from the
// library, a stored matrix edited in place, the code mode's errors, and
// closing by the barrier while the level editor's sync is pending.
#include "content/format/math_embed_data.h"
#include "content/formulas/install_formula_dialog.h"
#include "content/formulas/math_dialog_entry.h"
#include "content/formulas/math_formula_latex.h"
#include "content/formulas/math_formula_views.h"
#include "content/formulas/math_input_dialog.h"
#include "content/formulas/math_visual_editor.h"
#include "content/formulas/formula_actions.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/slider.h"

#include "content/embeds/author_todo.h"
#include "content/format/delta_readers.h"

#include "formulas/formula_fixtures.h"
#include "program_window.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/editor_content_seed.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace content::formulas {
namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using testing_formulas::formulasOf;
using K = MathTemplateKind;

// Every test gets its own window and a short document, and drives the dialog by real mouse and key
// events. The usual order is press, some clicks, then confirm or cancel, then waitClosed before
// the document is read, because the formula is written by the detached task that press started.
class MathInputDialogWidgetTest : public ::testing::Test {
protected:
    // The opener is registered for one test at a time. TearDown puts an empty one in its place, so
    // no test depends on what an earlier one installed.
    void SetUp() override { installFormulaDialog(); }
    void TearDown() override {
        // A dialog still open or closing would keep the formula button's
        // wait alive past the test.
        if (auto* open = window.host->findChild<MathInputDialog*>()) platform::ui::closeModalOf(open);
        // The route has to go first: the press coroutine can only finish, and lower the counter
        // polled below, once its dialog has closed.
        waitClosed();
        // qWait keeps the event loop turning, which the coroutine needs in order to resume. At 500
        // rounds of 20 ms the wait is bounded to about ten seconds.
        for (int i = 0; i < 500 && *pressesRunning > 0; ++i) QTest::qWait(20);
        registerShowMathInputDialog({});
        runFrames();
    }
    // A callback may schedule another one for the following frame, so this loops until the queue
    // is empty instead of running it once.
    static void runFrames() {
        while (platform::async::hasPostFrameCallbacks()) platform::async::runPostFrameCallbacks();
    }

    // Opens the dialog the way the formula buttons do and waits for it.
    MathInputDialog* press(const std::shared_ptr<RichTextController>& controller) {
        // Counted, so that the test ends only once every press's wait is over.
        const auto running = pressesRunning;
        // Raised before the task starts, since startDetached may run the coroutine at once and
        // reach the decrement before it returns.
        ++*running;
        // The lambda captures nothing on purpose. A coroutine copies its parameters into its own
        // frame, while captures would live in the lambda object, a temporary that is gone after
        // this statement although the coroutine still waits for the dialog.
        platform::async::startDetached(
            [](QWidget* host, std::shared_ptr<RichTextController> target, std::shared_ptr<int> count) -> QCoro::Task<> {
                co_await pressFormulaInsertButton(host, std::move(target));
                --*count;
            }(window.host, controller, running));
        // The result is a raw pointer to a widget of the window and is valid only until the dialog
        // closes. After waitClosed a test has to take a new one from press.
        return window.waitFor<MathInputDialog>();
    }
    // Post-frame work is run before returning, so the next expectation sees the settled state. A
    // null button ends only this helper, because ASSERT returns from the function it stands in;
    // the calling test goes on with a recorded failure.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        runFrames();
    }
    // Waits until the dialog's route has gone: under load its closing takes
    // longer than a moment, and a route left open at the end keeps the
    // button's wait alive past the test.
    void waitClosed() {
        // The search is repeated on each round because the dialog is deleted at some point during
        // the wait, so a pointer kept from before could dangle.
        for (int i = 0; i < 500 && window.host->findChild<MathInputDialog*>(); ++i) QTest::qWait(20);
    }

    // Held by a shared pointer so that each running coroutine owns the counter too and can still
    // lower it if it outlives the fixture.
    std::shared_ptr<int> pressesRunning = std::make_shared<int>(0);
    testing_support::ProgramWindow window{{1000, 900}};
    // Two characters and the closing newline. The caret at 2 stands after the text and before the
    // newline, so an inserted formula lands at offset 2.
    std::shared_ptr<RichTextController> document =
        RichTextController::create(Delta().insert("已知\n"), Selection::collapsed(2));
};

// Confirming with nothing entered is allowed in visual mode, unlike in code mode, and still stores
// a complete formula with an id.
TEST_F(MathInputDialogWidgetTest, ConfirmingAnEmptyDialogInsertsTheEmptyVisualFormula) {
    auto* dialog = press(document);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("插入数学公式"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("插入"));
    EXPECT_EQ(dialog->fontSizeButton()->text(), QStringLiteral("18"));
    EXPECT_EQ(dialog->modeButton(MathInputMode::visual)->variant(), platform::ui::ButtonVariant::primary);
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    click(dialog->confirmButton());
    waitClosed();

    const auto& ops = document->document().ops();
    // The embed splits the single text op: the two characters, the formula, the newline.
    ASSERT_EQ(ops.size(), 3u);
    const Json embed = ops[1].embed();
    ASSERT_TRUE(embed.is_object());
    ASSERT_EQ(embed.size(), 1u);
    ASSERT_TRUE(embed.contains("custom"));
    // The payload is JSON inside JSON: "custom" holds a string that parses to an object, whose
    // "math" is again a string to parse. Hence the second parse below.
    const Json payload = platform::json::parse(embed["custom"].get<std::string>());
    ASSERT_EQ(payload.size(), 1u);
    const Json math = platform::json::parse(payload["math"].get<std::string>());
    // An empty slot is written as the LaTeX space \; and not as an empty string.
    EXPECT_EQ(math["latex"], "\\;");
    EXPECT_EQ(math["visual"], Json::parse(R"({"elements": []})"));
    // The button shows 18, yet no size is stored until one is chosen. An absent key and an
    // explicit null both count as no size.
    EXPECT_TRUE(!math.contains("fontSize") || math["fontSize"].is_null());
    ASSERT_TRUE(math.contains("templateId"));
    EXPECT_TRUE(math["templateId"].is_string() && !math["templateId"].get<std::string>().empty());
    // The caret was at 2 and an embed has length 1, so it ends up at 3, just behind the formula.
    EXPECT_EQ(document->selection(), Selection::collapsed(3));
}

TEST_F(MathInputDialogWidgetTest, EveryTemplateOfTheLibraryShowsItsCatalogueLatexInThePreview) {
    // Pins the count, so that a shortened or empty list cannot let the loop below pass while
    // checking less.
    ASSERT_EQ(allMathTemplateKinds().size(), 25u);
    for (const auto kind : allMathTemplateKinds()) {
        SCOPED_TRACE(templateDisplayNameOf(kind).toStdString());
        auto* dialog = press(document);
        ASSERT_NE(dialog, nullptr);
        click(dialog->templateButton(kind));
        // The level editor reaches the tree once its typing pause is over.
        QTest::qWait(int(MathVisualEditor::kSyncDelay.count()) + 50);
        // The expected LaTeX comes from a new element of the same kind, so the dialog's path
        // through the level document and back is compared with the tree's own output.
        const QString expected = latexOfStructuredElement(*newMathElementOfKind(kind));
        EXPECT_EQ(dialog->model().preview().latex, expected);
        EXPECT_EQ(dialog->previewView()->preview().kind, MathFormulaPreview::Kind::formula);
        // Cancelling leaves the document as it was, so the same one serves every round; the check
        // after the loop confirms that nothing got in.
        click(dialog->cancelButton());
        waitClosed();
    }
    EXPECT_TRUE(formulasOf(document->document()).empty());
}

// Covers the whole round trip: build a grid, store it, reopen it from the stored tree, change it
// and write it back over the same formula.
TEST_F(MathInputDialogWidgetTest, AStoredMatrixOpensVisualGainsARowAndKeepsItsTemplateId) {
    // Build a 3 × 3 matrix through the dialog and store it.
    auto* dialog = press(document);
    click(dialog->templateButton(K::matrix));
    auto* level = dialog->levelEditor();
    // The root level was empty, so the new matrix is the embed at offset 0. Its rectangle is used
    // as viewport coordinates, which is why the click goes to the viewport and not to the editor
    // itself.
    const QRect formula = level->embedRect(0).toRect();
    ASSERT_FALSE(formula.isEmpty());
    QTest::mouseClick(level->viewport(), Qt::LeftButton, {}, formula.center());
    QTest::qWait(20);
    runFrames();
    // The grid buttons belong to an opened grid element, so this confirms that the click was taken
    // as a tap on the matrix.
    ASSERT_TRUE(dialog->model().showsGridButtons());
    // Button 0 adds a row, button 1 removes one and button 2 adds a column. The matrix starts as 2
    // × 2, so these two clicks give 3 × 2 and then 3 × 3, nine parts in all.
    click(dialog->gridButton(0));
    click(dialog->gridButton(2));
    EXPECT_EQ(dialog->partChips().size(), 9);
    // Parts run row by row and are labelled from 1: index 5 with three columns is row 5 / 3 + 1 =
    // 2 and column 5 % 3 + 1 = 3.
    EXPECT_EQ(dialog->partChips().at(5)->accessibleName(), QStringLiteral("(2, 3)："));
    EXPECT_EQ(dialog->gridButton(1)->accessibleName(), QStringLiteral("删除一行"));
    EXPECT_NE(dialog->gridButton(0)->text(), dialog->gridButton(2)->text()) << "a row's button and a column's look alike";
    window.render(QStringLiteral("formula-dialog-grid"));
    click(dialog->confirmButton());
    waitClosed();
    auto stored = formulasOf(document->document());
    ASSERT_EQ(stored.size(), 1u);
    const auto templateId = stored[0].data.templateId;
    ASSERT_TRUE(templateId);

    // Reopened on the formula: the edit form, visual, with the tree.
    document->updateSelection(Selection::collapsed(stored[0].offset));
    dialog = press(document);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("编辑数学公式"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("更新"));
    EXPECT_EQ(dialog->model().state().mode, MathInputMode::visual);
    // A new dialog has a new level editor, so the pointer from the first one must not be used
    // again.
    level = dialog->levelEditor();
    QTest::mouseClick(level->viewport(), Qt::LeftButton, {}, level->embedRect(0).toRect().center());
    QTest::qWait(20);
    runFrames();
    click(dialog->gridButton(0));
    // One more row of three columns: 4 × 3 = 12.
    EXPECT_EQ(dialog->partChips().size(), 12);
    click(dialog->confirmButton());
    waitClosed();
    stored = formulasOf(document->document());
    // Still a single formula: the update replaced the stored one instead of inserting a second
    // beside it.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].data.templateId, templateId);
    // Four rows are joined by three LaTeX row breaks. The literal stands for two backslashes.
    EXPECT_TRUE(stored[0].data.latex.count(QStringLiteral("\\\\")) == 3) << stored[0].data.latex.toStdString();
}

// Code mode blocks confirming only while the field is empty. A syntax error shows in the preview
// but does not disable the button.
TEST_F(MathInputDialogWidgetTest, CodeModeRefusesOnlyAnEmptyFormulaAndStoresBrokenLatexAsTyped) {
    auto* dialog = press(document);
    click(dialog->modeButton(MathInputMode::custom));
    EXPECT_TRUE(dialog->codeField()->isVisible());
    EXPECT_EQ(dialog->previewView()->preview().text(), QStringLiteral("请填写公式参数"));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    dialog->codeField()->setFocus();
    // The second argument of \frac is opened and not closed, so the text cannot be parsed.
    QTest::keyClicks(dialog->codeField(), "\\frac{1}{");
    EXPECT_EQ(dialog->previewView()->preview().text(), QStringLiteral("公式语法错误"));
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    window.render(QStringLiteral("formula-dialog-code-error"));
    click(dialog->confirmButton());
    waitClosed();
    const auto stored = formulasOf(document->document());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].data.latex, QStringLiteral("\\frac{1}{"));
    // No tree is stored for a formula written as code, only its LaTeX.
    EXPECT_FALSE(stored[0].data.visual.has_value());
}

// The body is as tall as what the mode shows: code mode has no empty band
// under its font row, and opening the slider there grows the body instead of
// scrolling it.
TEST_F(MathInputDialogWidgetTest, TheBodyFitsTheModeItShows) {
    auto* dialog = press(document);
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The height the viewport has beyond what its content asks for. A positive value is an empty
    // band below the content, a negative one means the content has to scroll; the checks allow 2
    // pixels either way.
    const auto band = [&] { return scroll->viewport()->height() - scroll->widget()->sizeHint().height(); };
    runFrames();
    // Measured after the frames have run, as the reference for both the shrinking here and the
    // return to visual mode at the end.
    const int visualHeight = dialog->height();
    click(dialog->modeButton(MathInputMode::custom));
    QTest::qWait(20);
    EXPECT_LT(dialog->height(), visualHeight - 100);
    EXPECT_LE(std::abs(band()), 2);
    window.render(QStringLiteral("formula-dialog-code-mode"));

    click(dialog->fontSizeButton());
    QTest::qWait(20);
    ASSERT_TRUE(dialog->slider()->isVisible());
    EXPECT_LE(std::abs(band()), 2);
    // A scroll range of zero means that the whole content fits.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    // The slider's rectangle is moved into viewport coordinates, so that containment shows it is
    // fully in view and not merely marked visible.
    const QRect slider(dialog->slider()->mapTo(scroll->viewport(), QPoint(0, 0)), dialog->slider()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(slider));

    // The same button closes the slider again, so the final height is compared under the
    // conditions of the first measurement.
    click(dialog->fontSizeButton());
    click(dialog->modeButton(MathInputMode::visual));
    QTest::qWait(20);
    EXPECT_GE(dialog->height(), visualHeight - 2);
    click(dialog->cancelButton());
    waitClosed();
}

// The counterpart of the empty dialog's test, where the untouched default left no size in the
// formula: here a chosen size must be stored.
TEST_F(MathInputDialogWidgetTest, TheSliderSetsTheSizeOnlyOnceChosen) {
    auto* dialog = press(document);
    click(dialog->fontSizeButton());
    ASSERT_TRUE(dialog->slider()->isVisible());
    dialog->findChild<QScrollArea*>()->ensureWidgetVisible(dialog->slider());
    window.render(QStringLiteral("formula-dialog-slider"));
    // The right end of the track: 48.
    QTest::mouseClick(dialog->slider(), Qt::LeftButton, {}, QPoint(dialog->slider()->width() - 1, dialog->slider()->height() / 2));
    runFrames();
    EXPECT_EQ(dialog->fontSizeButton()->text(), QStringLiteral("48"));
    click(dialog->confirmButton());
    waitClosed();
    EXPECT_EQ(formulasOf(document->document()).at(0).data.fontSize, 48);
}

TEST_F(MathInputDialogWidgetTest, ClosingByTheBarrierWhileTheLevelSyncIsPendingWritesNothing) {
    // The clock is replaced before the dialog opens, so the level editor's timer is started on
    // virtual time. The override is declared after the clock and therefore ends before it.
    platform::async::VirtualClock clock;
    platform::async::ClockOverride clockOverride{clock};
    const Delta before = document->document();
    auto* dialog = press(document);
    ASSERT_NE(dialog, nullptr);
    dialog->levelEditor()->setFocus();
    QTest::keyClicks(dialog->levelEditor(), "x");
    // The precondition of the whole test: without a sync still waiting, closing would have nothing
    // to race against.
    ASSERT_TRUE(dialog->model().visualEditor().hasPendingSync());
    auto* route = platform::ui::ModalRoute::of(dialog);
    ASSERT_NE(route, nullptr);
    // The route covers the area around the dialog, so a point near its corner hits the barrier and
    // not the dialog.
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
    // Lets the sync delay run out while the route is closing. The second advance, after the route
    // has gone, would bring out a timer that outlived the dialog.
    clock.advance(std::chrono::milliseconds(300));
    runFrames();
    waitClosed();
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(document->document(), before);
}

// A template is placed before each exit, so there is an unsaved change that could wrongly be
// written. Both exits are compared with the same snapshot.
TEST_F(MathInputDialogWidgetTest, EscapeAndCancelWriteNothing) {
    const Delta before = document->document();
    auto* dialog = press(document);
    click(dialog->templateButton(K::fraction));
    QTest::keyClick(platform::ui::ModalRoute::of(dialog), Qt::Key_Escape);
    waitClosed();
    dialog = press(document);
    click(dialog->templateButton(K::sqrt));
    click(dialog->cancelButton());
    waitClosed();
    EXPECT_EQ(document->document(), before);
}

TEST_F(MathInputDialogWidgetTest, RendersTheNestedBuilder) {
    auto* dialog = press(document);
    click(dialog->templateButton(K::sqrt));
    auto* level = dialog->levelEditor();
    QTest::mouseClick(level->viewport(), Qt::LeftButton, {}, level->embedRect(0).toRect().center());
    QTest::qWait(20);
    runFrames();
    ASSERT_FALSE(dialog->partChips().isEmpty());
    // Entering the root's first part makes that slot the current level, so the fraction chosen
    // next goes inside it and not beside the root.
    click(dialog->partChips().at(0));
    click(dialog->templateButton(K::fraction));
    QTest::qWait(int(MathVisualEditor::kSyncDelay.count()) + 50);
    window.render(QStringLiteral("formula-dialog-visual"));
    // At least three entries: the main formula, the square root and its slot.
    EXPECT_GE(dialog->breadcrumb().size(), 3);
    click(dialog->cancelButton());
    waitClosed();
}

// The stand-in's seeded formulas open as an author meets them: a stored tree
// in the visual mode with the LaTeX stored beside it, the size 30 on the size
// button, and the LaTeX that does not parse in the code field with its error.
// The same node's other problems and to-dos are what the editor would store.
TEST_F(MathInputDialogWidgetTest, TheSeededFormulasOpenAsStored) {
    const auto& seed = testing_support::editorContentSeed();
    const auto physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(seed.todoAuthorId)});
    const auto seeded = testing_support::withEditorContentSeed(physics.editSpectrum);
    protocol::models::Ptr<protocol::models::ServerNode> node;
    // There is no break, so the last node with the title is taken. If none matches, the pointer
    // stays null and the assertion below stops the test.
    for (const auto& candidate : seeded->spectrum()->nodes())
        if (candidate->title() == seed.nodeTitle) node = candidate;
    ASSERT_TRUE(node);
    ASSERT_EQ(node->problems().size(), 3u);
    EXPECT_FALSE(node->problems()[1]->name().has_value());
    EXPECT_EQ(node->problems()[2]->name()->size(), 35);

    const auto ops = content::format::storedDeltaOpList(node->problems()[0]->content()->content());
    ASSERT_TRUE(ops);
    int openTodos = 0;
    // An op without an insert gives a null JSON value, which is passed on like any other and
    // expected to yield no payload.
    for (const auto& op : *ops)
        if (const auto todo = content::embeds::authorTodoPayloadOfEmbed(op.value("insert", Json()))) {
            const auto view = content::embeds::readAuthorTodoPayload(*todo);
            ASSERT_TRUE(view && view->authorId);
            EXPECT_EQ(*view->authorId, content::embeds::authorNumberOf(seed.todoAuthorId));
            openTodos += view->isResolved ? 0 : 1;
        }
    // Only the first problem is scanned, so the node's stored count must equal the unresolved
    // to-dos found there alone.
    EXPECT_EQ(node->todoCount(), openTodos);

    // Replaces the fixture's document, so each press below opens the dialog over the seeded text.
    document = RichTextController::create(Delta::fromJson(*ops), Selection::collapsed(0));
    const auto stored = formulasOf(document->document());
    struct Case {
        QString id;
        MathInputMode mode;
        QString size;
    };
    // The first three were stored with a tree and open in visual mode; the last two open as code.
    // Only one has a size of its own, the others show the same 18 as a new dialog.
    const std::vector<Case> cases = {{seed.nestedFractionId, MathInputMode::visual, QStringLiteral("18")},
                                     {seed.matrixId, MathInputMode::visual, QStringLiteral("18")},
                                     {seed.casesId, MathInputMode::visual, QStringLiteral("18")},
                                     {seed.largeId, MathInputMode::custom, QStringLiteral("30")},
                                     {seed.brokenId, MathInputMode::custom, QStringLiteral("18")}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.id.toStdString());
        // Found by id and not by position, so the order of the formulas in the seeded text does
        // not matter.
        const auto found = std::find_if(stored.begin(), stored.end(),
                                        [&](const auto& formula) { return formula.data.templateId == expected.id; });
        ASSERT_NE(found, stored.end());
        // The caret at the formula's offset is what makes the button edit that formula instead of
        // inserting a new one.
        document->updateSelection(Selection::collapsed(found->offset));
        auto* dialog = press(document);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("编辑数学公式"));
        EXPECT_EQ(dialog->model().state().mode, expected.mode);
        EXPECT_EQ(dialog->fontSizeButton()->text(), expected.size);
        if (expected.mode == MathInputMode::visual) {
            // The tree gives back exactly the LaTeX stored beside it.
            EXPECT_EQ(dialog->model().preview().latex, found->data.latex);
            EXPECT_EQ(dialog->previewView()->preview().kind, MathFormulaPreview::Kind::formula);
        } else {
            EXPECT_EQ(dialog->codeField()->toPlainText(), found->data.latex);
        }
        if (expected.id == seed.brokenId)
            EXPECT_EQ(dialog->previewView()->preview().text(), QStringLiteral("公式语法错误"));
        // Cancelling changes nothing in the document, so the offsets read before the loop stay
        // right for the following cases.
        click(dialog->cancelButton());
        waitClosed();
    }
}

// The code field and the level editor write in the theme's text colour: in
// the dark theme a style sheet on them had put the application's default
// (black) text on the dark panel.
TEST(MathInputDialogTheme, TheFieldsWriteInTheThemesTextColour) {
    // Set only while the window is built and removed straight after, so that windows made by later
    // tests in this process do not turn dark as well.
    qputenv("LORVAN_RENDER_THEME", "dark");
    testing_support::ProgramWindow dark{{1000, 900}};
    qunsetenv("LORVAN_RENDER_THEME");
    const auto target = RichTextController::create(Delta().insert("\n"), Selection::collapsed(0));
    auto* dialog = new MathInputDialog(*dark.container, target, {.latex = QStringLiteral("x")}, 900);
    // setParent hides a widget, so show has to come after it.
    dialog->setParent(dark.host);
    dialog->show();
    const QColor text = dark.host->palette().color(QPalette::Text);
    ASSERT_LT(text.lightnessF(), 1.01);
    // Light text proves that the dark theme is in force. With dark text the comparisons below
    // could pass even if the fields had fallen back to black.
    ASSERT_GT(text.lightnessF(), 0.5);
    EXPECT_EQ(dialog->codeField()->palette().color(QPalette::Text), text);
    EXPECT_EQ(dialog->levelEditor()->palette().color(QPalette::Text), text);
    // A fully transparent base lets the panel behind the field show through.
    EXPECT_EQ(dialog->codeField()->palette().color(QPalette::Base).alpha(), 0);
    // Deleted by hand while the window still exists; this also takes it out of the host's
    // children, so the window does not delete it again.
    delete dialog;
}

}  // namespace
}  // namespace content::formulas
