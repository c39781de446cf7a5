// The formula button and the tap on a formula through a scripted dialog
// entry, finding a tapped formula again, and the two ways a formula goes
// into a document.
#include "content/format/math_embed_location.h"
#include "content/formulas/formula_actions.h"
#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_embed_insertion.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_formula_latex.h"
#include "formulas/formula_fixtures.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace content::formulas {
namespace {

using content::format::MathEmbedData;
using content::format::SelectedMathEmbed;
using platform::json::Json;
using testing_formulas::parse;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using testing_formulas::formulasOf;
using testing_formulas::typeText;
using K = MathTemplateKind;

// The embed has no font size, and no visual structure unless one is given. Without the structure
// the dialog opens the formula in custom mode, which the shifted tap test relies on.
Json formula(const QString& latex, std::optional<QString> templateId, std::optional<Json> visual = std::nullopt) {
    return content::format::buildMathCustomEmbedValue(latex, std::nullopt, visual, templateId);
}

// The task is taken by value so that this coroutine's frame owns it. The results go through shared
// pointers, so they stay valid whichever of run and this coroutine ends first, and done is set
// after a failure too.
QCoro::Task<> record(QCoro::Task<> task, std::shared_ptr<std::exception_ptr> error, std::shared_ptr<bool> done) {
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// Runs an action whose dialog ends without waiting, and rethrows its failure.
void run(QCoro::Task<> task) {
    auto error = std::make_shared<std::exception_ptr>();
    auto done = std::make_shared<bool>(false);
    [[maybe_unused]] auto watcher = record(std::move(task), error, done);
    // Runs the continuations that are already queued. An action still waiting for something else
    // leaves done false and fails the next check.
    platform::async::drainMicrotasks();
    ASSERT_TRUE(*done);
    // The failure was caught inside a coroutine; throwing it again here lets EXPECT_THROW around
    // run see it.
    if (*error) std::rethrow_exception(*error);
}

// The dialog layer as a test scripts it: each show opens the dialog's model
// on the request and runs the next script on it.
class ScriptedDialogTest : public testing_formulas::FormulaTimeTest {
protected:
    using Script = std::function<void(MathInputDialogModel&)>;

    void SetUp() override {
        registerShowMathInputDialog([this](QWidget*, RichTextControllerPtr controller,
                                           MathInputDialogRequest request) -> QCoro::Task<> {
            // Copied before the request is moved into the model, so that tests can look at it
            // after the dialog has closed.
            shownRequests.push_back(request);
            const auto dialog = MathInputDialogModel::open(container, std::move(controller), std::move(request));
            if (!scripts.empty()) {
                // The script is copied out because erase destroys the stored one, and it leaves
                // the queue before it runs. With no script left, the dialog just opens and closes.
                const auto script = scripts.front();
                scripts.erase(scripts.begin());
                script(*dialog);
            }
            // The dialog closes whether or not the script confirmed it.
            dialog->close();
            co_return;
        });
    }
    void TearDown() override {
        // The registered function captures this fixture, so it is taken out before the fixture is
        // destroyed.
        registerShowMathInputDialog({});
        testing_formulas::FormulaTimeTest::TearDown();
    }

    // Handed to each dialog that the scripted entry opens, so successive dialogs of one test share
    // their state.
    platform::state::Container container;
    // Used from the front, one for each dialog shown.
    std::vector<Script> scripts;
    std::vector<MathInputDialogRequest> shownRequests;
};

TEST_F(ScriptedDialogTest, AFormulaBuiltFromTemplatesAndThenEditedInPlace) {
    // The two characters before the line break put the caret at 2, which is where the formula must
    // land.
    const auto document = RichTextController::create(Delta().insert("设 \n"), Selection::collapsed(2));

    scripts.push_back([this](MathInputDialogModel& dialog) {
        EXPECT_EQ(dialog.title(), "插入数学公式");
        auto& editor = dialog.visualEditor();
        editor.insertTemplate(K::fraction);
        advance(300);
        const auto fraction = structuredOf(editor.root()->elements[0]);
        // Plays a tap on the new fraction: the data carries its LaTeX and its element id. The root
        // below is opened the same way.
        editor.openTappedElement(
            {0, MathEmbedData{latexOfElement(fraction), std::nullopt, std::nullopt, fraction->id}});
        editor.enterSlot(fraction, 0);
        typeText(*editor.levelController(), "a");
        // Back from slot 0, the numerator, to the fraction, so that slot 1, the denominator, can
        // be entered.
        editor.goUpOneLevel();
        editor.enterSlot(fraction, 1);
        editor.insertTemplate(K::sqrt);
        advance(300);
        const auto root = structuredOf(editor.currentSlot()->elements[0]);
        editor.openTappedElement({0, MathEmbedData{R"(\sqrt{\;})", std::nullopt, std::nullopt, root->id}});
        editor.enterSlot(root, 0);
        typeText(*editor.levelController(), "b");
        ASSERT_TRUE(dialog.confirm().has_value());
    });
    run(pressFormulaInsertButton(nullptr, document));
    ASSERT_EQ(shownRequests.size(), 1u);
    // The caret stood on no formula, so the request holds nothing to edit.
    EXPECT_FALSE(shownRequests[0].latex || shownRequests[0].visual || shownRequests[0].onSubmit);

    auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 1u);
    const auto built = formulas[0];
    EXPECT_EQ(built.offset, 2);
    EXPECT_EQ(built.data.latex, R"(\frac{a}{\sqrt{b}})");
    EXPECT_EQ(built.data.fontSize, std::nullopt);
    ASSERT_TRUE(built.data.templateId.has_value());
    // The structure is stored beside the LaTeX, and the second dialog needs it to open in visual
    // mode. Element ids count up in order of insertion, tmpl_0 for the fraction and tmpl_1 for the
    // root nested in it.
    EXPECT_EQ(platform::json::encode(*built.data.visual),
              R"({"elements":[{"type":"template","id":"tmpl_0_1700000000000000","kind":"fraction","slots":[)"
              R"({"elements":[{"type":"text","text":"a"}]},{"elements":[{"type":"template","id":)"
              R"("tmpl_1_1700000000000000","kind":"sqrt","slots":[{"elements":[{"type":"text","text":"b"}]}]}]}]}]})");
    // An embed takes one position, so the caret moves from 2 to 3.
    EXPECT_EQ(document->selection(), Selection::collapsed(3));

    // The caret on the stored formula: the button edits it in place.
    document->updateSelection(Selection::collapsed(2));
    scripts.push_back([](MathInputDialogModel& dialog) {
        EXPECT_EQ(dialog.title(), "编辑数学公式");
        EXPECT_EQ(dialog.state().mode, MathInputMode::visual);
        auto& editor = dialog.visualEditor();
        const auto fraction = structuredOf(editor.root()->elements[0]);
        editor.enterElement(fraction);
        editor.enterSlot(fraction, 0);
        // The text goes in after what the slot already holds, so a becomes a+1.
        typeText(*editor.levelController(), "+1");
        dialog.slideFontSize(0.5);
        runFrames();
        ASSERT_TRUE(dialog.confirm().has_value());
    });
    run(pressFormulaInsertButton(nullptr, document));
    ASSERT_EQ(shownRequests.size(), 2u);
    // This time the request is filled from the formula at the caret, both its LaTeX and its
    // structure.
    EXPECT_EQ(shownRequests[1].latex, built.data.latex);
    EXPECT_EQ(shownRequests[1].visual, built.data.visual);

    formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].offset, 2);
    EXPECT_EQ(formulas[0].data.latex, R"(\frac{a+1}{\sqrt{b}})");
    // An edit keeps the id, so the formula can still be found by it afterwards.
    EXPECT_EQ(formulas[0].data.templateId, built.data.templateId);
    // Sliding to 0.5 ends as size 30. The first dialog did not touch the slider and stored no
    // size.
    EXPECT_EQ(formulas[0].data.fontSize, 30);
    // Two characters, one formula and the line break make 4; a second formula instead of a
    // replacement would make 5.
    EXPECT_EQ(document->document().length(), 4);
    EXPECT_EQ(document->selection(), Selection::collapsed(3));
}

TEST_F(ScriptedDialogTest, ATapOnAShiftedFormulaStillEditsThatFormula) {
    // The offsets are x at 0, A at 1, yy at 2 and 3, and B at 4. Both formulas have the LaTeX t,
    // so nothing but the id tells them apart.
    const auto document = RichTextController::create(Delta()
                                                          .insert("x")
                                                          .insertEmbed(formula("t", QString("A")))
                                                          .insert("yy")
                                                          .insertEmbed(formula("t", QString("B")))
                                                          .insert("\n"));
    scripts.push_back([](MathInputDialogModel& dialog) {
        // The formula has LaTeX but no stored structure, so the dialog starts in custom mode.
        EXPECT_EQ(dialog.state().mode, MathInputMode::custom);
        dialog.code().setText("u");
        dialog.confirm();
    });
    // The view still thinks B is at 1, where A stands now.
    run(tapMathEmbed(nullptr, document, MathEmbedData{"t", std::nullopt, std::nullopt, QString("B")}, 1,
                     editMathEmbed));
    const auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 2u);
    // A stands at the stale offset the view passed and must come through untouched.
    EXPECT_EQ(formulas[0].data, (MathEmbedData{"t", std::nullopt, std::nullopt, QString("A")}));
    EXPECT_EQ(formulas[1].offset, 4);
    EXPECT_EQ(formulas[1].data, (MathEmbedData{"u", std::nullopt, std::nullopt, QString("B")}));
}

TEST_F(ScriptedDialogTest, ATapThatFindsNoFormulaUsesTheViewsOffset) {
    const auto document = RichTextController::create(Delta().insert("ab\n"));
    std::optional<SelectedMathEmbed> tapped;
    // No formula in the document has this id, yet the handler still runs, with the offset and data
    // the view passed.
    run(tapMathEmbed(nullptr, document, MathEmbedData{"q", 20.0, std::nullopt, QString("gone")}, 1,
                     [&](QWidget*, RichTextControllerPtr, SelectedMathEmbed selected) -> QCoro::Task<> {
                         tapped = selected;
                         co_return;
                     }));
    ASSERT_TRUE(tapped.has_value());
    EXPECT_EQ(tapped->offset, 1);
    EXPECT_EQ(tapped->data.fontSize, 20.0);
    EXPECT_EQ(tapped->data.templateId, "gone");
}

TEST_F(ScriptedDialogTest, ATapInTheLevelEditorOpensThatElement) {
    const auto dialog = MathInputDialogModel::open(container, RichTextController::create(), {});
    auto& editor = dialog->visualEditor();
    editor.insertTemplate(K::sqrt);
    editor.insertTemplate(K::sqrt);
    advance(300);
    const auto second = structuredOf(editor.root()->elements[1]);
    const auto level = editor.levelController();
    // Both roots have the same LaTeX and stand at 0 and 1 in the level's document. The data of the
    // second carries its element id, by which the tap must find the second root and not the first.
    const auto data = testing_formulas::formulasOf(level->document())[1].data;
    // The callback gets a weak pointer, so holding it does not keep the editor alive.
    run(tapMathEmbed(nullptr, level, data, 1, openTappedElementCallback(dialog->visualEditor().weak_from_this())));
    EXPECT_EQ(editor.currentElement(), second);
    // The path shows the main formula first and then the opened root.
    EXPECT_EQ(dialog->pathLabels(), (QStringList{"主公式", "根号"}));
}

TEST_F(ScriptedDialogTest, WithoutARegisteredDialogTheActionsFail) {
    // SetUp has registered the scripted dialog, so it must be taken out first. The action's error
    // then reaches the test through run.
    registerShowMathInputDialog({});
    const auto document = RichTextController::create();
    EXPECT_THROW(run(pressFormulaInsertButton(nullptr, document)), platform::StateError);
}

TEST(LocateMathEmbedOffsetTest, FindsTheTappedFormulaByIdOrLatexNearestFirst) {
    // "ab" F1 "c" F2 "\n": F1 at 2 and F2 at 4; a surrogate pair counts two.
    const Delta document = Delta()
                               .insert("ab")
                               .insertEmbed(formula("x", QString("t1")))
                               .insert("c")
                               .insertEmbed(formula("x", QString("t2")))
                               .insert("😀")
                               .insertEmbed(parse(R"({"math": "x"})"))
                               .insert("\n");
    struct Case {
        QString latex;
        qint64 offset;
        std::optional<QString> templateId;
        std::optional<qint64> found;
    };
    // Offset 3 is one step from both F1 and F2, and the tie goes to F1 at 2. The pair takes 5 and
    // 6, so the last formula stands at 7, one step from offset 6 while F2 is two away. The unknown
    // id t3 finds nothing: there is no second try by LaTeX, although x does stand at 2.
    const std::vector<Case> cases = {
        {"x", 4, std::nullopt, 4},       // the formula at the offset
        {"x", 3, std::nullopt, 2},       // equally near: the earlier one
        {"x", 6, std::nullopt, 7},       // nearest, past the surrogate pair
        {"x", 100, std::nullopt, 7},     // held within the document
        {"x", -5, std::nullopt, 2},
        {"x", 2, QString("t2"), 4},      // an id decides, whatever stands at the offset
        {"other", 2, QString("t1"), 2},  // with an id the LaTeX is not compared
        {"x", 2, QString("t3"), std::nullopt},
        {"y", 2, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.latex + " at " + QString::number(c.offset) + " " + c.templateId.value_or("-")).toStdString());
        EXPECT_EQ(content::format::locateMathEmbedOffset(document, c.latex, c.offset, c.templateId), c.found);
    }
    // An empty document gives no value, even though the offset is held within the document
    // elsewhere.
    EXPECT_EQ(content::format::locateMathEmbedOffset(Delta(), "x", 0, std::nullopt), std::nullopt);
}

TEST(MathEmbedInsertionTest, TheFormulaAtTheOffsetIsReplacedWithTheCaretAfterIt) {
    const auto document =
        RichTextController::create(Delta().insert("a").insertEmbed(formula("x", QString("keep"))).insert("b\n"));
    // The old formula goes and the new one takes its place with the size, structure and id passed
    // in, nothing being carried over from the old embed.
    insertCustomEmbedAt(*document, 24.0, "z", 1, QString("keep"), parse(R"({"elements": []})"));
    const auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].offset, 1);
    EXPECT_EQ(formulas[0].data, (MathEmbedData{"z", 24.0, parse(R"({"elements": []})"), QString("keep")}));
    // One character, the formula, b and the line break: still 4 positions, so the old formula was
    // removed.
    EXPECT_EQ(document->document().length(), 4);
    EXPECT_EQ(document->selection(), Selection::collapsed(2));
}

TEST(MathEmbedInsertionTest, AnOffsetThatHoldsNoFormulaAnyMoreLosesNothing) {
    const auto document = RichTextController::create(Delta().insert("abc\n"));
    // Offset 1 holds the letter b, so the formula is put in front of it and nothing is deleted: a,
    // z, then bc and the line break.
    insertCustomEmbedAt(*document, std::nullopt, "z", 1, QString("id"), std::nullopt);
    EXPECT_EQ(document->document().ops()[0].text(), "a");
    EXPECT_EQ(document->document().ops()[2].text(), "bc\n");
    // The document is now 5 long. Offset 99 is pulled back to 4, before the final line break, so
    // that the break stays last.
    insertCustomEmbedAt(*document, std::nullopt, "w", 99, QString("id2"), std::nullopt);
    const auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 2u);
    EXPECT_EQ(formulas[1].offset, 4);
    EXPECT_EQ(document->document().ops().back().text(), "\n");
}

TEST(MathEmbedInsertionTest, ANewFormulaTakesANewIdUnlessGivenOne) {
    const auto document = RichTextController::create(Delta().insert("\n"));
    // No id is passed here, so one is generated; the test requires just that it is not empty.
    replaceSelectionWithMathEmbed(*document, "x", std::nullopt);
    // The second formula lands after the first, which shows that the first call left the caret
    // behind its embed.
    replaceSelectionWithMathEmbed(*document, "y", std::nullopt, 12.0, QString("mine"));
    const auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 2u);
    EXPECT_TRUE(formulas[0].data.templateId && !formulas[0].data.templateId->isEmpty());
    EXPECT_EQ(formulas[1].data, (MathEmbedData{"y", 12.0, std::nullopt, QString("mine")}));
}

}  // namespace
}  // namespace content::formulas
