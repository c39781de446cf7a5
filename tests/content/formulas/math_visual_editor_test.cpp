// The nested builder over the level editor, under the virtual clock: set-up,
// the 300 ms sync, entering and leaving elements and slots, grids, focus
// after the frame, and closing.
#include "content/clipboard/paste_embed_policy.h"
#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_formula_latex.h"
#include "content/formulas/math_level_document.h"
#include "content/formulas/math_visual_editor.h"
#include "formulas/formula_fixtures.h"

#include <gtest/gtest.h>

namespace content::formulas {
namespace {

using content::format::MathEmbedData;
using platform::json::Json;
using testing_formulas::parse;
using platform::richtext::Delta;
using platform::richtext::Selection;
using testing_formulas::filledElement;
using testing_formulas::formulasOf;
using testing_formulas::typeText;
using K = MathTemplateKind;

// Drives the editor without any widget: typing goes into the level's controller, time moves only
// through advance, and frames run only through runFrames. All editors made in one test share the
// code controller and the focus recorder, so a later make also changes what the code field holds.
class MathVisualEditorTest : public testing_formulas::FormulaTimeTest {
protected:
    std::shared_ptr<MathVisualEditor> make(std::optional<QString> latex = std::nullopt,
                                           std::optional<Json> visual = std::nullopt) {
        // With neither argument the editor starts blank. The LaTeX and the tree are passed
        // separately because the first fills the code field and the second the elements.
        auto editor = createMathVisualEditor(code, latex, visual, focus);
        // The subscription is kept for the whole test, so the counter covers each editor made
        // through this helper.
        listening.push_back(editor->addVersionListener([this] { ++versionCalls; }));
        return editor;
    }
    // Inserts a template at the caret and lets the sync run.
    MathStructuredElementPtr insertSynced(MathVisualEditor& editor, K kind) {
        // The template first exists only in the level document and reaches the slot when the 300
        // ms sync runs. The last element is the new one only if the caret stood at the end of the
        // level, which is how the tests here use it.
        editor.insertTemplate(kind);
        advance(300);
        return structuredOf(editor.currentSlot()->elements.back());
    }
    // Read from the tree, not from the level document or the code field, so it shows only what has
    // been synced or committed.
    QString rootLatex(const MathVisualEditor& editor) { return latexOfSlot(*editor.root()); }

    std::shared_ptr<LatexCodeController> code = std::make_shared<LatexCodeController>();
    std::shared_ptr<testing_formulas::RecordingFocus> focus = std::make_shared<testing_formulas::RecordingFocus>();
    int versionCalls = 0;
    std::vector<platform::state::Subscription> listening;
};

TEST_F(MathVisualEditorTest, SetUpTakesTheStoredTreeAndTheLatex) {
    const auto blank = make();
    EXPECT_TRUE(blank->root()->elements.empty());
    EXPECT_EQ(blank->levelController()->document(), Delta().insert("\n"));
    EXPECT_EQ(blank->pathLabels(), QStringList{"主公式"});
    EXPECT_EQ(code->text(), "");
    // Of all embeds, a level accepts only formulas when something is pasted.
    EXPECT_EQ(content::clipboard::pasteEmbedPolicyOf(*blank->levelController()),
              (content::clipboard::PasteEmbedPolicy{QSet<QString>{"math"}}));

    // A LaTeX alone is not parsed into elements; the code field holds it.
    const auto latexOnly = make(R"(\frac{a}{b})");
    EXPECT_TRUE(latexOnly->root()->elements.empty());
    EXPECT_EQ(code->text(), R"(\frac{a}{b})");

    auto fraction = filledElement(K::fraction, {"1", "2"});
    const Json visual = mathSlotToJson(MathSlot{{MathTextElement{"y="}, fraction}});
    // The LaTeX deliberately disagrees with the tree: the root must come from the tree alone,
    // while the code field keeps the given text as it is.
    const auto stored = make("stored", visual);
    EXPECT_EQ(rootLatex(*stored), R"(y=\frac{1}{2})");
    EXPECT_EQ(code->text(), "stored");
    const auto& document = stored->levelController()->document();
    // The text, the formula and the closing newline that ends a level document.
    ASSERT_EQ(document.ops().size(), 3u);
    EXPECT_EQ(document.ops()[0].text(), "y=");
    const auto formulas = formulasOf(document);
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].offset, 2);
    EXPECT_EQ(formulas[0].data.latex, R"(\frac{1}{2})");
    // The embed carries the element's id. This is the link by which a tap or a sync finds the
    // element in the tree again.
    EXPECT_EQ(formulas[0].data.templateId, fraction->id);
    EXPECT_EQ(formulas[0].data.fontSize, std::nullopt);
    // Two characters and one embed put the caret at 3, at the end of the level and before the
    // newline.
    EXPECT_EQ(stored->levelController()->selection(), Selection::collapsed(3));
    // Loading is no edit: nothing is waiting to be synced.
    EXPECT_FALSE(stored->hasPendingSync());
}

// Each change restarts the delay. Typing at 0 and at 200 ms must sync at 500 ms; a timer counted
// from the first change would have fired at 300 and filled the slot before the check at 499.
TEST_F(MathVisualEditorTest, TypingReachesTheSlot300msAfterTheLastChange) {
    const auto editor = make();
    auto& level = *editor->levelController();
    typeText(level, "x");
    advance(200);
    typeText(level, "+1");
    advance(299);
    EXPECT_TRUE(editor->root()->elements.empty());
    const int before = editor->version();
    advance(1);
    EXPECT_EQ(rootLatex(*editor), "x+1");
    // The whole burst of typing counts as one step of the version, and the listener has been
    // called once for each step.
    EXPECT_EQ(editor->version(), before + 1);
    EXPECT_EQ(versionCalls, before + 1);
}

TEST_F(MathVisualEditorTest, CaretMovesAloneStartNoSync) {
    const auto editor = make();
    auto& level = *editor->levelController();
    typeText(level, "abc");
    advance(300);
    const int version = editor->version();
    level.updateSelection(Selection::collapsed(1));
    // Selects all three letters. Neither a caret move nor a range changes the document, so the
    // timer stays unset.
    level.updateSelection({0, 3});
    EXPECT_FALSE(editor->hasPendingSync());
    advance(1000);
    EXPECT_EQ(editor->version(), version);
}

// The level document stores only a formula's LaTeX and id, so the element itself must be found
// again in the tree. If a sync built a new one, what was typed into its slots would be lost.
TEST_F(MathVisualEditorTest, AFilledPartSurvivesGoingBackBecauseTheElementIsReusedById) {
    const auto editor = make();
    typeText(*editor->levelController(), "y=");
    const auto fraction = insertSynced(*editor, K::fraction);
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(editor->levelController()->selection(), Selection::collapsed(3));

    // The tap describes the formula as the level shows it: offset 2, behind "y=", with its LaTeX
    // and the id of the element.
    editor->openTappedElement({2, MathEmbedData{latexOfElement(fraction), std::nullopt, std::nullopt, fraction->id}});
    ASSERT_EQ(editor->currentElement(), fraction);
    editor->enterSlot(fraction, 0);
    EXPECT_EQ(editor->pathLabels(), (QStringList{"主公式", "分式", "分子"}));
    typeText(*editor->levelController(), "1");
    // Going back commits at once, without waiting for the timer.
    editor->goUpOneLevel();
    // The first step led from the numerator to the fraction, this one from the fraction to the
    // root. The denominator is still empty and therefore appears as \; below.
    editor->goUpOneLevel();
    EXPECT_EQ(rootLatex(*editor), R"(y=\frac{1}{\;})");
    // Compares pointers: it has to be the very same element, not an equal copy.
    EXPECT_EQ(structuredOf(editor->root()->elements[1]), fraction);
    // The root's document shows the filled fraction again.
    const auto formulas = formulasOf(editor->levelController()->document());
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].data.latex, R"(\frac{1}{\;})");
    // And a sync of the root (its document changed while loading) keeps it.
    typeText(*editor->levelController(), "+z");
    advance(300);
    EXPECT_EQ(rootLatex(*editor), R"(y=\frac{1}{\;}+z)");
    EXPECT_EQ(structuredOf(editor->root()->elements[1]), fraction);
}

// The two roots have the same LaTeX and differ only in their ids, so the tests below can tell a
// match by id from a match by LaTeX.
TEST_F(MathVisualEditorTest, ATapOpensTheElementWithTheFormulasIdElseItsLatex) {
    const Json visual = parse(R"({"elements": [
        {"type": "template", "id": "first", "kind": "sqrt", "slots": [{"elements": [{"type": "text", "text": "x"}]}]},
        {"type": "template", "id": "second", "kind": "sqrt", "slots": [{"elements": [{"type": "text", "text": "x"}]}]}]})");
    const auto editor = make("", visual);
    const auto second = structuredOf(editor->root()->elements[1]);
    // Matching by LaTeX would give the first root, so landing on the second shows that the id is
    // tried first.
    editor->openTappedElement({1, MathEmbedData{R"(\sqrt{x})", std::nullopt, std::nullopt, QString("second")}});
    EXPECT_EQ(editor->currentElement(), second);

    // Taps are taken only while a slot is the current entry, so the path goes back to the root
    // before each new one.
    editor->goUpOneLevel();
    // With an unknown id the LaTeX decides, and the first of the two equal elements wins.
    editor->openTappedElement({1, MathEmbedData{R"(\sqrt{x})", std::nullopt, std::nullopt, QString("unknown")}});
    EXPECT_EQ(editor->currentElement(), structuredOf(editor->root()->elements[0]));

    editor->goUpOneLevel();
    // Neither the id nor the LaTeX matches, so the path stays at the root.
    editor->openTappedElement({1, MathEmbedData{R"(\sqrt{y})", std::nullopt, std::nullopt, QString("unknown")}});
    EXPECT_EQ(editor->currentSlot(), editor->root());
    // Only from a slot.
    editor->openTappedElement({0, MathEmbedData{R"(\sqrt{x})", std::nullopt, std::nullopt, QString("first")}});
    // The current entry is an element by now, so this second tap is ignored and the path keeps its
    // two entries: root and element.
    editor->openTappedElement({0, MathEmbedData{R"(\sqrt{x})", std::nullopt, std::nullopt, QString("second")}});
    EXPECT_EQ(editor->path().size(), 2u);
}

// An element has no text to edit, so entering one gives up the focus, while entering a slot asks
// for it. Both wait for the end of the frame; only going up from a slot to its element acts
// immediately.
TEST_F(MathVisualEditorTest, FocusFollowsTheCurrentEntryAfterTheFrame) {
    const auto editor = make();
    focus->focused = true;
    const auto matrix = insertSynced(*editor, K::matrix);
    editor->enterElement(matrix);
    EXPECT_TRUE(focus->calls.empty());
    runFrames();
    EXPECT_EQ(focus->calls, std::vector<std::string>{"release"});

    editor->enterSlot(matrix, 2);
    // Slot 2 of a grid with two columns is row 2 / 2 + 1 = 2, column 2 % 2 + 1 = 1.
    EXPECT_EQ(editor->pathLabels(), (QStringList{"主公式", "矩阵", "(2, 1)"}));
    runFrames();
    EXPECT_EQ(focus->calls, (std::vector<std::string>{"release", "request"}));

    // Leaving for the element drops the focus at once.
    editor->goUpOneLevel();
    EXPECT_EQ(focus->calls.back(), "release");

    // Work after the frame checks where the path is by then.
    editor->enterSlot(matrix, 0);
    editor->goUpOneLevel();
    // Counted after going up, so the immediate release is already included. The request left over
    // from entering the slot then finds an element as the current entry and must add nothing.
    const auto calls = focus->calls.size();
    runFrames();
    EXPECT_EQ(focus->calls.size(), calls);
}

// At the root the path has one entry, so 0 is the only valid index. Steps outside it must not even
// raise the version, since nothing has changed.
TEST_F(MathVisualEditorTest, PathStepsOutsideThePathDoNothing) {
    const auto editor = make();
    const int version = editor->version();
    editor->goUpOneLevel();
    editor->goToPathIndex(1);
    editor->goToPathIndex(-1);
    EXPECT_EQ(editor->version(), version);
    EXPECT_EQ(editor->path().size(), 1u);

    const auto sum = insertSynced(*editor, K::sum);
    editor->enterElement(sum);
    editor->enterSlot(sum, 2);
    // Root, sum and slot have the indexes 0 to 2, so 3 is just past the end.
    editor->goToPathIndex(3);
    EXPECT_EQ(editor->path().size(), 3u);
    // A jump may skip levels: from the slot straight to the root, without stopping at the sum.
    editor->goToPathIndex(0);
    EXPECT_EQ(editor->currentSlot(), editor->root());
    EXPECT_EQ(editor->pathLabels(), QStringList{"主公式"});
}

// Starts each test with the grid a b / c d, opened as the current element. The cells are written
// directly into the tree, so no sync is waiting when a test begins.
class GridEditTest : public MathVisualEditorTest {
protected:
    void SetUp() override {
        editor = make();
        grid = insertSynced(*editor, K::matrix);
        for (int cell = 0; cell < 4; ++cell) grid->slotList[std::size_t(cell)] = testing_formulas::textSlot(QString(QChar('a' + cell)));
        editor->enterElement(grid);
    }
    QStringList cells() const {
        QStringList texts;
        // An empty cell is shown as "_", because its LaTeX would be \; and harder to tell from
        // content.
        for (const auto& slot : grid->slotList) texts << (slot->elements.empty() ? "_" : latexOfSlot(*slot));
        return texts;
    }
    MathGridElement& shape() const { return *gridOf(grid); }

    std::shared_ptr<MathVisualEditor> editor;
    MathStructuredElementPtr grid;
};

// With row-major storage a new column has to be inserted at the end of every row, shifting the
// later cells, whereas a new row is simply appended. Removing the column takes indexes 2, 5 and 8
// out of nine and leaves the rest in order.
TEST_F(GridEditTest, ColumnsAndRowsAreInsertedAndRemovedInRowMajorOrder) {
    editor->addGridColumn(grid);
    EXPECT_EQ(cells(), (QStringList{"a", "b", "_", "c", "d", "_"}));
    EXPECT_EQ(shape().cols, 3);
    editor->addGridRow(grid);
    EXPECT_EQ(cells(), (QStringList{"a", "b", "_", "c", "d", "_", "_", "_", "_"}));
    editor->removeGridColumn(grid);
    EXPECT_EQ(cells(), (QStringList{"a", "b", "c", "d", "_", "_"}));
    editor->removeGridRow(grid);
    EXPECT_EQ(cells(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(latexOfElement(grid), R"(\begin{matrix} a & b \\ c & d \end{matrix})");
}

// From 2 × 2 one removal of each kind leaves the single cell a. Further removals are refused and
// do not raise the version.
TEST_F(GridEditTest, RemovalsStopAtOneRowAndOneColumn) {
    editor->removeGridRow(grid);
    editor->removeGridColumn(grid);
    EXPECT_EQ(cells(), QStringList{"a"});
    const int version = editor->version();
    editor->removeGridRow(grid);
    editor->removeGridColumn(grid);
    EXPECT_EQ(cells(), QStringList{"a"});
    EXPECT_EQ(editor->version(), version);
}

TEST_F(GridEditTest, AdditionsStopAtTheGridCap) {
    // More additions than the cap admits; those beyond it are ignored. The slot count must follow
    // the capped rows times the two columns.
    for (int row = 0; row < 150; ++row) editor->addGridRow(grid);
    EXPECT_EQ(shape().rows, kMaxGridExtent);
    EXPECT_EQ(grid->slotList.size(), std::size_t(kMaxGridExtent) * 2);
}

TEST_F(GridEditTest, RemovingTheRowOrColumnBeingEditedLeadsBackToTheGrid) {
    editor->enterSlot(grid, 3);  // row 2, column 2
    // Leaves unsynced typing in a cell that is about to go. It must disappear with the cell and
    // not end up in one that remains.
    typeText(*editor->levelController(), "!");
    editor->removeGridRow(grid);
    EXPECT_EQ(editor->currentElement(), grid);
    EXPECT_EQ(editor->pathLabels(), (QStringList{"主公式", "矩阵"}));
    EXPECT_EQ(cells(), (QStringList{"a", "b"}));

    editor->enterSlot(grid, 0);
    // The grid is 1 × 2 by now and the second column is removed, while the cell being edited lies
    // in the first.
    editor->removeGridColumn(grid);
    // Column 1 stays, so the path does too.
    EXPECT_EQ(editor->currentSlot(), grid->slotList[0]);
    editor->goUpOneLevel();
    editor->addGridColumn(grid);
    // The grid is 1 × 2 again, and slot 1 is its second column, the one removed next; the path
    // therefore has to fall back to the grid.
    editor->enterSlot(grid, 1);
    editor->removeGridColumn(grid);
    EXPECT_EQ(editor->currentElement(), grid);
}

TEST_F(MathVisualEditorTest, ClearingASlotEmptiesItAndItsDocument) {
    const auto editor = make();
    typeText(*editor->levelController(), "x");
    insertSynced(*editor, K::sqrt);
    // Both the tree and the level document are emptied in one step: no time is advanced before the
    // checks.
    editor->clearCurrentSlot();
    EXPECT_TRUE(editor->root()->elements.empty());
    EXPECT_EQ(editor->levelController()->document(), Delta().insert("\n"));
}

TEST_F(MathVisualEditorTest, AfterCloseTimersAndFramesChangeNothing) {
    const auto editor = make();
    // An own reference is taken before closing, so that the controller can still be asked
    // afterwards whether it was disposed.
    const auto level = editor->levelController();
    typeText(*level, "x");
    const auto matrix = newMathElementOfKind(K::matrix);
    // Put straight into the tree without going through the level document, so no time has to pass
    // and the typed text is still waiting for its sync.
    editor->root()->elements.push_back(matrix);
    focus->focused = true;
    editor->enterElement(matrix);
    // Closed with a timer and a focus change outstanding. Neither may act when the time and the
    // frame come.
    editor->close();
    advance(1000);
    runFrames();
    EXPECT_EQ(editor->root()->elements.size(), 1u);
    EXPECT_TRUE(focus->calls.empty());
    EXPECT_TRUE(level->isDisposed());
    const int version = editor->version();
    // Calls after closing are accepted and do nothing, and the editor no longer reacts to the code
    // field either.
    editor->goUpOneLevel();
    editor->insertTemplate(K::fraction);
    code->setText("changed");
    EXPECT_EQ(editor->version(), version);
}

TEST_F(MathVisualEditorTest, CodeTextChangesRaiseTheVersion) {
    const auto editor = make();
    const int version = editor->version();
    code->setText(R"(\alpha)");
    // Setting the same text again is no change, so the two calls raise the version only once.
    code->setText(R"(\alpha)");
    EXPECT_EQ(editor->version(), version + 1);
}

TEST(MathLevelDocumentTest, ReadsTextAndFormulasAndDropsEverythingElse) {
    const Delta document = Delta()
                               .insert("a\nb")
                               .insertEmbed(parse(R"({"image": "cos://bucket/key"})"))
                               .insertEmbed(parse(R"({"custom": "{\"math\":\"\\\\alpha\"}"})"))
                               .insertEmbed(parse(R"({"custom": {"table": "{}"}})"))
                               .insertEmbed(parse(R"({"math": ""})"))
                               .insert("\n");
    const auto elements = levelDocumentToSlot(document);
    // The image, the table and the formula with empty LaTeX are left out, and the closing newline
    // gives no element of its own. The newline inside the first text is content and stays.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(std::get<MathTextElement>(elements[0]).text, "a\nb");
    // A foreign formula without a tree becomes a text element of its LaTeX.
    EXPECT_EQ(std::get<MathTextElement>(elements[1]).text, R"(\alpha)");
}

TEST(MathLevelDocumentTest, ATextGoesThroughTheLevelEditorUnchanged) {
    // Must live as long as the test, because the new vector below takes its id while this is in
    // force.
    testing_formulas::FixedElementIds ids;
    const MathSlot slot{{MathTextElement{"x\n"}, newMathElementOfKind(K::vector), MathTextElement{"+y"}}};
    const auto document = slotToLevelDocument(slot);
    // Two characters for "x\n", one for the embed, two for "+y" and one for the closing newline.
    // Only that last newline is removed on the way back; the one typed after x survives.
    EXPECT_EQ(document.length(), 6);
    const auto back = levelDocumentToSlot(document);
    // Compared as JSON, which covers the element's id and slots as well as the texts.
    EXPECT_EQ(mathSlotToJson(MathSlot{back}), mathSlotToJson(slot));
}

TEST(MathLevelDocumentTest, FingerprintsFollowContentNotKeyOrder) {
    const auto embed = [](const char* text) { return Delta().insert("x").insertEmbed(parse(text)).insert("\n"); };
    const auto a = embed(R"({"custom": "p", "attributes": 1})");
    // The keys are swapped on the outer and on the inner level, so the order must not matter at
    // any depth tested here.
    EXPECT_EQ(levelDocumentFingerprint(Delta().insert("x").insertEmbed(parse(R"({"b": 1, "a": {"d": 2, "c": 3}})"))),
              levelDocumentFingerprint(Delta().insert("x").insertEmbed(parse(R"({"a": {"c": 3, "d": 2}, "b": 1})"))));
    EXPECT_NE(levelDocumentFingerprint(Delta().insert("x\n")), levelDocumentFingerprint(Delta().insert("y\n")));
    // The same text with and without an attribute: formatting counts as content too.
    EXPECT_NE(levelDocumentFingerprint(Delta().insert("x\n")),
              levelDocumentFingerprint(Delta().insert("x", parse(R"({"bold": true})")).insert("\n")));
    EXPECT_NE(levelDocumentFingerprint(a), levelDocumentFingerprint(embed(R"({"custom": "q"})")));
}

}  // namespace
}  // namespace content::formulas
