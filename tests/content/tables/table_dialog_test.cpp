/*
 * Drives the table dialogs through real widgets: inserting, editing, cancelling, renaming a merged
 * table, resizing columns and typing into cells. Tests of the whole path open a dialog on a
 * RichTextController, observe the returned task, act on the dialog once it is visible and then
 * compare the outcome and the document. Layout tests build a TableEditDialog directly and read its
 * grid, with no controller behind it. The fixture must have registered the dialogs before
 * content::embeds can open one, and events have to be processed between an action and its check,
 * since results arrive through the event loop.
 */
#include "content/tables/install_content_tables.h"
#include "content/tables/table_cell_runs_editor.h"
#include "content/tables/table_edit_dialog.h"
#include "content/tables/table_edit_grid.h"

#include "app/dialogs/provider_scope.h"
#include "content/format/table_embeds.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/storage/await_task.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "support/records/seeded_tables.h"
#include "support/render_output.h"

#include "program_window.h"
#include "table_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace content::tables;
using content::format::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;

// Holds a task's result once there is one; an empty value means that the task hasn't finished.
template <class T>
struct Observed {
    std::optional<T> value;
};

// Runs the task to its end without blocking the test. The inner coroutine owns a share of the
// slot, so it may finish even after the test has dropped its own pointer. The task and the slot
// are passed as parameters and not captured, because parameters live in the coroutine's frame,
// while the lambda object is gone after this statement, when the coroutine may still be suspended.
template <class T>
std::shared_ptr<Observed<T>> observe(QCoro::Task<T> task) {
    auto observed = std::make_shared<Observed<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<Observed<T>> out) -> QCoro::Task<> { out->value = co_await std::move(t); }(
        std::move(task), observed);
    return observed;
}

// A window like the program's, with the table dialogs registered.
class TableDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<testing_support::ProgramWindow>();
        host = window->host;
        // Opening through content::embeds relies on this registration, so it comes before the body
        // of any test.
        registerTableDialogs();
    }
    void TearDown() override {
        // The registration isn't part of the window, so destroying the window would not undo it;
        // an empty one takes its place first.
        content::embeds::registerTableEditDialogs({});
        window.reset();
    }

    template <class D>
    D* waitForDialog() {
        // Gives up with null after about 100 × 20 ms = 2 s, which is why the tests assert on the
        // pointer before they use it.
        return window->waitFor<D>();
    }
    template <class O>
    void waitFor(const std::shared_ptr<O>& observed) {
        // Waits for at most about 200 × 20 ms = 4 s and doesn't fail by itself; a timeout shows
        // where a test then checks the value.
        for (int i = 0; i < 200 && !observed->value; ++i) QTest::qWait(20);
    }
    void render(const QString& name) { window->render(name); }
    // Looks the button up by object name at any depth below the widget, and gives null if there is
    // none.
    QAbstractButton* button(QWidget* in, const char* key) { return in->findChild<QAbstractButton*>(QString::fromLatin1(key)); }

    std::unique_ptr<testing_support::ProgramWindow> window;
    platform::ui::OverlayHost* host = nullptr;
};

TEST_F(TableDialogTest, InsertingANewTableWritesTheDefaultEmbed) {
    // The caret at 1 stands between the two characters, so the table has to split the text.
    auto controller = RichTextController::create(Delta().insert("题干\n"), {1, 1});
    auto outcome = observe(openTableInsertDialog(host, controller));
    auto* dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("插入表格"));
    EXPECT_EQ(button(dialog, "table-edit-delete-table")->text(), QStringLiteral("放弃插入"));
    render(QStringLiteral("table-insert"));
    QTest::mouseClick(button(dialog, "table-edit-save"), Qt::LeftButton);
    waitFor(outcome);
    EXPECT_EQ(outcome->value, TableEditDialogResult::saved);
    const auto& ops = controller->document().ops();
    // The ops are "题", the table and "干\n". An embed is one character long, so the caret ends
    // behind it at 1 + 1 = 2.
    ASSERT_EQ(ops.size(), 3u);
    const auto table = content::format::TableEmbedData::parse(QString::fromStdString(ops[1].embed()["table"].get<std::string>()));
    ASSERT_TRUE(table);
    // The new table's id can't be known beforehand, so it is read from the parsed embed and put
    // into the expected text; all the rest must match exactly.
    EXPECT_EQ(ops[1].embed()["table"].get<std::string>(),
              R"({"id":")" + table->id.toStdString() +
                  R"(","version":1,"rows":[{"cells":[{"runs":[]},{"runs":[]}]},{"cells":[{"runs":[]},{"runs":[]}]}]})");
    EXPECT_EQ(controller->selection(), platform::richtext::Selection::collapsed(2));
}

TEST_F(TableDialogTest, EditingACellAndSavingWritesTheTableBackInItsForm) {
    auto controller = RichTextController::create(
        Delta().insert("a").insertEmbed(testing_support::seededTableInsert(QStringLiteral("custom"))).insert("\n"));
    // The "a" fills offset 0, which puts the embed at offset 1 and in ops()[1].
    auto outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 1}));
    auto* dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("编辑表格"));
    // Cells are selected by row and column from 0, while the hint shown to the user counts from 1.
    dialog->selectCell(0, 1);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("table-edit-cell-hint"))->text(), QStringLiteral("格 (1, 2) · 可直编"));
    auto* field = dialog->findChild<QPlainTextEdit*>(QStringLiteral("table-edit-cell-text-0"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, "!");
    // Were the field replaced after a key, focus and caret would be lost in the middle of a word.
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("table-edit-cell-text-0")), field);  // kept while typing
    render(QStringLiteral("table-edit-selected"));
    QTest::mouseClick(button(dialog, "table-edit-save"), Qt::LeftButton);
    waitFor(outcome);
    EXPECT_EQ(outcome->value, TableEditDialogResult::saved);
    const auto& embed = controller->document().ops()[1].embed();
    ASSERT_TRUE(embed.contains("custom"));  // still the custom form
    // The custom form wraps the table's JSON, so it is unwrapped first and the cell is checked
    // after parsing.
    const auto saved = content::format::TableEmbedData::parse(*content::format::tableJsonOfEmbedValue(embed));
    EXPECT_EQ(std::get<content::format::TableTextRun>(saved->rows[0].cells[1].runs[0]).text, QStringLiteral("R1C2!"));
}

TEST_F(TableDialogTest, CancelAndBarrierChangeNothing) {
    const auto embed = testing_support::seededTableInsert(QStringLiteral("2x2"));
    auto controller = RichTextController::create(Delta().insertEmbed(embed).insert("\n"));
    // A copy of the document, so later changes in the controller can't alter what it is compared
    // with.
    const auto before = controller->document();
    auto outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    auto* dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    // The caption is changed so that Cancel has an edit to throw away.
    dialog->findChild<platform::ui::TextField*>(QStringLiteral("table-edit-caption"))->setText(QStringLiteral("新"));
    QTest::mouseClick(button(dialog, "table-edit-cancel"), Qt::LeftButton);
    waitFor(outcome);
    EXPECT_EQ(outcome->value, TableEditDialogResult::cancelled);
    EXPECT_EQ(controller->document(), before);

    // The document is unchanged, so the same location opens the table a second time.
    outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    platform::ui::closeModalOf(dialog);  // as the barrier does
    waitFor(outcome);
    // Closing without a result is reported as dismissed, which callers can tell from a press on
    // Cancel.
    EXPECT_EQ(outcome->value, TableEditDialogResult::dismissed);
    EXPECT_EQ(controller->document(), before);
}

TEST_F(TableDialogTest, ASaveThatCannotLocateTheTableKeepsTheDialogOpen) {
    auto controller = RichTextController::create(Delta().insertEmbed(testing_support::seededTableInsert(QStringLiteral("2x2"))).insert("\n"));
    auto outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    auto* dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    // Replaces the embed with a letter while the dialog is open, so the location it was opened for
    // no longer holds a table.
    controller->replace(0, 1, Delta().insert("x"));
    const auto before = controller->document();
    dialog->save();
    QTest::qWait(50);
    // An empty value means that the opening task is still waiting: a save that fails must neither
    // finish it nor hide the dialog, or the user's edits would be lost.
    EXPECT_FALSE(outcome->value);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(controller->document(), before);
    // Closes the dialog by hand, so that the task ends before TearDown destroys the window.
    platform::ui::closeModalOf(dialog);
    waitFor(outcome);
}

// The row's confirmation is still open when the dialog closes; a "删除"
// answered then changes nothing.
TEST_F(TableDialogTest, AConfirmationAnsweredAfterTheDialogClosedChangesNothing) {
    auto controller = RichTextController::create(Delta().insertEmbed(testing_support::seededTableInsert(QStringLiteral("2x2"))).insert("\n"));
    const auto before = controller->document();
    auto outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    // A QPointer becomes null if the dialog is deleted, and this dialog is closed halfway through
    // the test.
    QPointer<TableEditDialog> dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* remove = dialog->findChild<QWidget*>(QStringLiteral("table-edit-delete-row-0"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton, {}, QPoint(8, 8));
    platform::ui::Dialog* confirmation = nullptr;
    for (int i = 0; i < 100 && !confirmation; ++i) {
        // The host can hold more than one dialog at this point, so the confirmation is recognised
        // by its title.
        for (auto* candidate : host->findChildren<platform::ui::Dialog*>())
            if (candidate->titleLabel()->text() == QStringLiteral("确认删除")) confirmation = candidate;
        QTest::qWait(20);
    }
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->descriptionLabel()->text(), QStringLiteral("该行含内容，确定删除？"));
    render(QStringLiteral("table-row-delete-confirm"));
    // The order is the point of the test: the table dialog goes first and gets 50 ms of events,
    // and only then is the confirmation answered with true.
    platform::ui::closeModalOf(dialog, int(TableEditDialogResult::cancelled));
    QTest::qWait(50);
    platform::ui::closeModalOf(confirmation, true);
    waitFor(outcome);
    // Leaves time for whatever waits on the confirmation to run, as a wrong change could otherwise
    // come after the comparison.
    QTest::qWait(50);
    EXPECT_EQ(controller->document(), before);
}

// Every move of a drag lays the grid out again; the handle under the drag
// stays, so the whole drag resizes the pair, and the table keeps its width.
TEST_F(TableDialogTest, ADragAcrossSeveralMovesResizesTheColumnPairByTheWholeDrag) {
    TableEditDialog dialog(std::nullopt, newDefaultTableEmbed(), {}, {}, QSizeF(900, 820));
    const auto before = dialog.grid()->columnWidths();
    ASSERT_EQ(before.size(), 2u);
    // The QPointer turns null when a new layout deletes the handle, which the loop below checks
    // after every move.
    QPointer<QWidget> handle = dialog.grid()->findChild<QWidget*>(QStringLiteral("table-edit-col-resize-0"));
    ASSERT_NE(handle, nullptr);
    const QPointF start = handle->mapToGlobal(QPointF(handle->width() / 2.0, 40));
    // Sends one mouse event at a distance dx from the press. The local position is worked out from
    // the global one each time, because the handle itself moves with the boundary.
    const auto send = [&](QEvent::Type type, double dx) {
        // The pointer moves across the screen; the handle follows the boundary.
        const QPointF global = start + QPointF(dx, 0);
        QMouseEvent event(type, handle->mapFromGlobal(global), global, type == QEvent::MouseButtonRelease ? Qt::LeftButton : Qt::NoButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
        QCoreApplication::processEvents();
        // processEvents doesn't carry out every deleteLater, so pending deletions are forced here;
        // otherwise a replaced handle could linger and the check for null would pass wrongly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    send(QEvent::MouseButtonPress, 0);
    // Each distance counts from the press and not from the last move, so the whole drag is 60 and
    // not 20 + 40 + 60 = 120.
    for (const double dx : {20.0, 40.0, 60.0}) {
        send(QEvent::MouseMove, dx);
        ASSERT_NE(handle, nullptr) << "the handle under the drag was replaced at " << dx;
    }
    send(QEvent::MouseButtonRelease, 60);
    const auto after = dialog.grid()->columnWidths();
    EXPECT_NEAR(after[0], before[0] + 60, 0.5);
    // What the left column gains the right one loses, with half a pixel allowed for rounding.
    EXPECT_NEAR(after[0] + after[1], before[0] + before[1], 0.5);
    // The state keeps shares and not pixels, so the two weights still add up to 1 after the drag.
    EXPECT_NEAR(dialog.state().weights->at(0) + dialog.state().weights->at(1), 1.0, 1e-9);
}

// The selected cell's editor stays while the columns are resized under it:
// it must take its column's new width, not cover the next cell.
TEST_F(TableDialogTest, TheSelectedCellsEditorFollowsItsColumnsWidth) {
    TableEditDialog dialog(std::nullopt, newDefaultTableEmbed(), {}, {}, QSizeF(900, 820));
    dialog.selectCell(0, 0);
    const auto* editor = dialog.grid()->runsEditor();
    ASSERT_NE(editor, nullptr);
    const auto editorWidth = [&] { return double(editor->width()); };
    // The editor fills its cell less the padding on both sides, to within a pixel.
    EXPECT_NEAR(editorWidth(), dialog.grid()->columnWidths()[0] - 2 * kCellPadding, 1.0);
    dialog.setColumnWidths({100, 300});
    ASSERT_EQ(dialog.grid()->runsEditor(), editor) << "a resize keeps the editor";
    // The grid's own widths are read back instead of expecting 100 and 300, as the check concerns
    // the editor's match with its column and not the exact layout.
    const double narrowed = dialog.grid()->columnWidths()[0];
    EXPECT_LT(narrowed, dialog.grid()->columnWidths()[1]);
    EXPECT_NEAR(editorWidth(), narrowed - 2 * kCellPadding, 1.0);
    // The editor's right edge may touch the next cell's left edge but not go past it.
    EXPECT_LE(editor->geometry().right(), dialog.grid()->cellRect(0, 1).left());
}

// The selected cell's row follows its editor's wrapped lines: the first
// letters of an empty cell (a new editor with a new field) and more text in
// the same field. Its painted content is measured when another cell is
// selected, so the row stays as tall.
TEST_F(TableDialogTest, TheSelectedCellsRowGrowsWithItsWrappedTextAndKeepsItWhenLeft) {
    TableEditDialog dialog(std::nullopt, newDefaultTableEmbed(), {}, {}, QSizeF(900, 820));
    // One part in ten leaves the first column so narrow that the text below has to wrap.
    dialog.setColumnWidths({1, 9});
    dialog.show();
    dialog.selectCell(0, 0);
    QCoreApplication::processEvents();
    // Finds the field anew on each call, because the first letters bring a new editor and a
    // pointer kept from before would dangle.
    const auto field = [&] { return dialog.grid()->runsEditor()->findChild<QPlainTextEdit*>(QStringLiteral("table-edit-cell-text-0")); };
    ASSERT_NE(field(), nullptr);
    // The height of the row while its cell is empty, taken as the base for the growth checks.
    const double oneLine = dialog.grid()->rowHeights()[0];
    const QString text = QStringLiteral("一段会在窄列里折成好几行的文字");
    field()->insertPlainText(text);
    QCoreApplication::processEvents();
    // Kept as a second base: the typed words must make the row taller than this, and it must still
    // be taller after the cell is left.
    const double typed = dialog.grid()->rowHeights()[0];
    EXPECT_GT(typed, oneLine) << "a new field is laid out at its cell's width";
    EXPECT_GE(dialog.grid()->runsEditor()->height(), field()->height()) << "the editor shows the whole field";
    QTest::keyClicks(field(), QStringLiteral(" and more words typed key by key"));
    EXPECT_GT(dialog.grid()->rowHeights()[0], typed) << "the kept field grows its row as it is typed into";
    // If the row grew too late, the field would have scrolled to follow the caret and hidden its
    // top.
    EXPECT_EQ(field()->verticalScrollBar()->value(), 0) << "its first line stays in view";
    // Leaving the cell swaps the editor for painted content, which has to measure as tall by
    // itself.
    dialog.selectCell(1, 1);
    EXPECT_GT(dialog.grid()->rowHeights()[0], typed);
}

// A table taller than the canvas brings its vertical scroll bar, which
// narrows the canvas: a two-column grid still fits it without scrolling
// sideways.
TEST_F(TableDialogTest, TheGridIsLaidOutForTheWidthTheCanvasShowsIt) {
    // Thirty rows are meant to overflow the canvas, and two columns are few enough to fit its
    // width.
    const auto table = content::format::TableEmbedData::fromJson(testing_support::plainGridTableJson(30, 2)).value();
    TableEditDialog dialog(std::nullopt, table, {}, {}, QSizeF(900, 820));
    dialog.show();
    QCoreApplication::processEvents();
    // A second pass, because the scroll bar that shows up in the first can post another layout.
    QCoreApplication::processEvents();
    auto* horizontal = dialog.findChild<QScrollArea*>(QStringLiteral("table-edit-horizontal-scroll"));
    auto* vertical = dialog.findChild<QScrollArea*>(QStringLiteral("table-edit-vertical-scroll"));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    // Asserted first, since without the vertical bar nothing narrows the canvas and the checks
    // below would prove nothing.
    ASSERT_TRUE(vertical->verticalScrollBar()->isVisible());
    EXPECT_LE(dialog.grid()->width(), horizontal->viewport()->width());
    // A maximum of 0 means that there is nothing to scroll to sideways.
    EXPECT_EQ(horizontal->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TableDialogTest, TheMergedTableOffersOnlyItsCaption) {
    auto controller = RichTextController::create(Delta().insertEmbed(testing_support::seededTableInsert(QStringLiteral("merged-30"))).insert("\n"));
    // Parsed from the stored embed before the dialog opens, to be compared field by field with the
    // saved table.
    const auto before = content::format::TableEmbedData::parse(
        *content::format::tableJsonOfEmbedValue(controller->document().ops()[0].embed()));
    auto outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    // The same opener brings a different dialog type here, chosen by the table's merged cells.
    auto* dialog = waitForDialog<TableCaptionOnlyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("编辑表题"));
    // The surrounding spaces have to be gone from the caption once it is saved.
    dialog->findChild<platform::ui::TextField*>(QStringLiteral("merge-table-edit-caption"))->setText(QStringLiteral("  新表题 "));
    render(QStringLiteral("table-caption-only"));
    QTest::mouseClick(button(dialog, "table-edit-save"), Qt::LeftButton);
    waitFor(outcome);
    EXPECT_EQ(outcome->value, TableEditDialogResult::saved);
    auto after = content::format::TableEmbedData::parse(
        *content::format::tableJsonOfEmbedValue(controller->document().ops()[0].embed()));
    EXPECT_EQ(after->caption, QStringLiteral("新表题"));
    // Putting the old caption back lets one comparison show that nothing but the caption changed.
    after->caption = before->caption;
    EXPECT_EQ(*after, *before);
}

TEST_F(TableDialogTest, AFormulaChipOpensTheLatexPrompt) {
    auto controller = RichTextController::create(Delta().insertEmbed(testing_support::seededTableInsert(QStringLiteral("formulas"))).insert("\n"));
    auto outcome = observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    auto* dialog = waitForDialog<TableEditDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->selectCell(0, 0);
    auto* chip = dialog->findChild<QWidget*>(QStringLiteral("table-edit-inline-formula-0"));
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    QPlainTextEdit* latex = nullptr;
    // The prompt opens in the host and not inside the table dialog, so the field is searched for
    // from there.
    for (int i = 0; i < 100 && !latex; ++i) {
        latex = host->findChild<QPlainTextEdit*>(QStringLiteral("table-edit-latex-field"));
        QTest::qWait(20);
    }
    ASSERT_NE(latex, nullptr);
    EXPECT_EQ(latex->toPlainText(), QStringLiteral("E_k=\\frac{1}{2}mv^2"));
    render(QStringLiteral("table-latex-prompt"));
    latex->setPlainText(QStringLiteral(" p=mv "));
    // Searches from two levels above the field, which keeps the click within the prompt and away
    // from a button of the same text elsewhere in the host.
    auto* ok = [&]() -> QAbstractButton* {
        for (auto* b : latex->parentWidget()->parentWidget()->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("确定")) return b;
        return nullptr;
    }();
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Gives the prompt time to close and its answer time to reach the cell before the chip is
    // looked up again.
    QTest::qWait(300);
    // The chip shows the answer (untrimmed until saving) and prompts from it next.
    chip = dialog->findChild<QWidget*>(QStringLiteral("table-edit-inline-formula-0"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->accessibleName(), QStringLiteral("行内公式： p=mv "));
    dialog->save();
    waitFor(outcome);
    const auto saved = content::format::TableEmbedData::parse(
        *content::format::tableJsonOfEmbedValue(controller->document().ops()[0].embed()));
    // The formula is run 1 of the cell, and saving has trimmed " p=mv " to "p=mv".
    EXPECT_EQ(std::get<content::format::TableInlineLatexRun>(saved->rows[0].cells[0].runs[1]).latex, QStringLiteral("p=mv"));
}

}  // namespace
