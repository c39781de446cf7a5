// The formula dialog's model from opening to the embed in the document:
// forms, modes, preview values, font size and slider, confirmation, closing.
#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_input_dialog_model.h"
#include "formulas/formula_fixtures.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

namespace content::formulas {
namespace {

using content::format::MathEmbedData;
using platform::json::Json;
using testing_formulas::parse;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using testing_formulas::formulasOf;
using testing_formulas::typeText;
using K = MathTemplateKind;

class MathInputDialogTest : public testing_formulas::FormulaTimeTest {
protected:
    std::shared_ptr<MathInputDialogModel> open(MathInputDialogRequest request = {}) {
        auto model = MathInputDialogModel::open(container, document, std::move(request));
        listening.push_back(model->addChangeListener([this] { ++changes; }));
        return model;
    }

    platform::state::Container container;
    std::shared_ptr<RichTextController> document =
        RichTextController::create(Delta().insert("ab\n"), Selection::collapsed(1));
    int changes = 0;
    std::vector<platform::state::Subscription> listening;
};

TEST_F(MathInputDialogTest, OpeningEmptyInsertsAnEmptyVisualFormula) {
    const auto dialog = open();
    EXPECT_EQ(dialog->title(), "插入数学公式");
    EXPECT_EQ(dialog->confirmLabel(), "插入");
    EXPECT_EQ(dialog->state().mode, MathInputMode::visual);
    EXPECT_TRUE(dialog->showsVisualArea());
    EXPECT_FALSE(dialog->showsCodeArea());
    EXPECT_EQ(dialog->fontSizeLabel(), "18");
    EXPECT_EQ(dialog->preview().latex, R"(\;)");
    EXPECT_TRUE(dialog->confirmEnabled());
    EXPECT_TRUE(dialog->showsLevelEditor());
    EXPECT_TRUE(dialog->showsTemplateLibrary());
    EXPECT_FALSE(dialog->showsPartChooser());
    EXPECT_FALSE(dialog->showsBackButton());
    EXPECT_FALSE(dialog->clearEnabled());

    const auto stored = dialog->confirm();
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(dialog->isOpen());
    const auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].offset, 1);
    EXPECT_EQ(formulas[0].data.latex, R"(\;)");
    EXPECT_EQ(formulas[0].data.visual, parse(R"({"elements": []})"));
    EXPECT_EQ(formulas[0].data.fontSize, std::nullopt);
    EXPECT_TRUE(formulas[0].data.templateId.has_value());
    EXPECT_EQ(document->selection(), Selection::collapsed(2));
}

TEST_F(MathInputDialogTest, ALatexWithoutATreeOpensInCodeModeAndSwitchingConvertsNothing) {
    const auto dialog = open({.latex = QString(R"(x^2)")});
    EXPECT_EQ(dialog->title(), "编辑数学公式");
    EXPECT_EQ(dialog->confirmLabel(), "更新");
    EXPECT_EQ(dialog->state().mode, MathInputMode::custom);
    EXPECT_EQ(dialog->code().text(), "x^2");
    EXPECT_EQ(dialog->preview().latex, "x^2");

    dialog->setMode(MathInputMode::visual);
    EXPECT_TRUE(dialog->showsVisualArea());
    EXPECT_EQ(dialog->latexToSubmit(), R"(\;)");
    EXPECT_EQ(dialog->code().text(), "x^2");
}

TEST_F(MathInputDialogTest, AStoredTreeOpensInVisualModeWithTheStoredLatexInTheCodeField) {
    const auto dialog =
        open({.latex = QString(R"(\sqrt{2})"), .visual = parse(R"({"elements": [{"type": "template", "id": "r",
             "kind": "sqrt", "slots": [{"elements": [{"type": "text", "text": "2"}]}]}]})")});
    EXPECT_EQ(dialog->title(), "编辑数学公式");
    EXPECT_EQ(dialog->state().mode, MathInputMode::visual);
    EXPECT_EQ(dialog->latexToSubmit(), R"(\sqrt{2})");
    EXPECT_EQ(dialog->code().text(), R"(\sqrt{2})");
    EXPECT_TRUE(dialog->clearEnabled());
    // A tree alone makes the edit form too.
    EXPECT_EQ(open({.visual = parse(R"({"elements": []})")})->title(), "编辑数学公式");
}

TEST_F(MathInputDialogTest, AStoredTreeThatDoesNotReadOpensEmptyAndKeepsTheLatex) {
    for (const char* broken : {R"({"elements": 5})", R"([1, 2])", R"("text")"}) {
        SCOPED_TRACE(broken);
        const auto dialog = open({.latex = QString(R"(rac{a}{b})"), .visual = parse(broken)});
        EXPECT_EQ(dialog->state().mode, MathInputMode::visual);
        EXPECT_EQ(dialog->latexToSubmit(), R"(\;)");
        EXPECT_EQ(dialog->code().text(), R"(rac{a}{b})");
        dialog->close();
    }
}

TEST_F(MathInputDialogTest, CodeModeRefusesOnlyAnEmptyLatex) {
    const auto dialog = open();
    dialog->setMode(MathInputMode::custom);
    EXPECT_EQ(dialog->preview().latex, "");
    EXPECT_FALSE(dialog->confirmEnabled());
    EXPECT_EQ(dialog->confirm(), std::nullopt);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(formulasOf(document->document()).empty());

    const int before = changes;
    dialog->code().setText(R"(\frac{1}{)");
    EXPECT_GT(changes, before);
    EXPECT_EQ(dialog->preview().latex, R"(\frac{1}{)");
    EXPECT_TRUE(dialog->confirmEnabled());
    // A LaTeX that does not read is stored all the same.
    EXPECT_EQ(dialog->confirm()->latex, R"(\frac{1}{)");
}

TEST_F(MathInputDialogTest, CodeModeStoresNoTreeEvenAfterOneWasBuilt) {
    const auto dialog = open();
    dialog->visualEditor().insertTemplate(K::fraction);
    advance(300);
    dialog->setMode(MathInputMode::custom);
    dialog->code().setText("y");
    const auto stored = dialog->confirm();
    EXPECT_EQ(stored->latex, "y");
    EXPECT_EQ(stored->visual, std::nullopt);
    EXPECT_EQ(formulasOf(document->document())[0].data.visual, std::nullopt);
}

TEST_F(MathInputDialogTest, ConfirmingWithin300msStoresTheLastTyping) {
    const auto dialog = open();
    typeText(*dialog->visualEditor().levelController(), "a+b");
    advance(100);
    const auto stored = dialog->confirm();
    EXPECT_EQ(stored->latex, "a+b");
    EXPECT_EQ(stored->visual, parse(R"({"elements": [{"type": "text", "text": "a+b"}]})"));
}

TEST_F(MathInputDialogTest, FontSizeIsStoredOnlyWhenChosen) {
    struct Case {
        std::optional<double> given;
        double shown;
        bool chosen;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, 18, false}, {0, 18, false}, {-3, 18, false}, {30, 30, true}}) {
        const auto dialog = open({.latex = QString("x"), .fontSize = c.given});
        EXPECT_EQ(dialog->state().fontSize, c.shown);
        EXPECT_EQ(dialog->state().fontSizeChosen, c.chosen);
        EXPECT_EQ(dialog->preview().fontSize, c.shown);
        EXPECT_EQ(dialog->confirm()->fontSize, c.chosen ? std::optional<double>(c.shown) : std::nullopt);
    }
}

TEST_F(MathInputDialogTest, TheSliderAppliesAfterTheFrameWhileTheDialogIsOpen) {
    const auto dialog = open();
    EXPECT_FALSE(dialog->fontSliderOpen());
    dialog->toggleFontSlider();
    EXPECT_TRUE(dialog->fontSliderOpen());
    EXPECT_DOUBLE_EQ(dialog->sliderValue(), 6.0 / 36);

    dialog->slideFontSize(1.0);
    EXPECT_EQ(dialog->state().fontSize, 18);
    runFrames();
    EXPECT_EQ(dialog->state().fontSize, 48);
    EXPECT_TRUE(dialog->state().fontSizeChosen);
    EXPECT_EQ(dialog->fontSizeLabel(), "48");
    EXPECT_DOUBLE_EQ(dialog->sliderValue(), 1.0);

    // Sliding to the size it starts at still marks it chosen.
    const auto other = open({.latex = QString("x")});
    other->slideFontSize(other->sliderValue());
    runFrames();
    EXPECT_TRUE(other->state().fontSizeChosen);
    EXPECT_EQ(other->state().fontSize, 18);

    dialog->slideFontSize(0.0);
    dialog->close();
    runFrames();
    EXPECT_EQ(dialog->state().fontSize, 48);
}

TEST_F(MathInputDialogTest, TheSliderStartsWithinItsRange) {
    EXPECT_DOUBLE_EQ(open({.latex = QString("x"), .fontSize = 8})->sliderValue(), 0.0);
    EXPECT_DOUBLE_EQ(open({.latex = QString("x"), .fontSize = 30})->sliderValue(), 0.5);
    EXPECT_DOUBLE_EQ(open({.latex = QString("x"), .fontSize = 96})->sliderValue(), 1.0);
    EXPECT_EQ(open({.latex = QString("x"), .fontSize = 30.6})->fontSizeLabel(), "31");
}

TEST_F(MathInputDialogTest, ABackwardSelectionIsReplacedWhole) {
    document->updateSelection({2, 0});
    const auto dialog = open();
    dialog->confirm();
    ASSERT_EQ(formulasOf(document->document()).size(), 1u);
    EXPECT_EQ(document->document().length(), 2);
    EXPECT_EQ(document->selection(), Selection::collapsed(1));
}

TEST_F(MathInputDialogTest, WithoutASelectionTheFormulaGoesBeforeTheLastLineBreak) {
    document->updateSelection({-1, -1});
    ASSERT_FALSE(document->selection().isValid());
    open()->confirm();
    const auto formulas = formulasOf(document->document());
    ASSERT_EQ(formulas.size(), 1u);
    EXPECT_EQ(formulas[0].offset, 2);
    EXPECT_EQ(document->document().ops().back().text(), "\n");
}

TEST_F(MathInputDialogTest, AGivenCallbackReceivesTheFormulaInstead) {
    std::vector<MathEmbedData> received;
    const auto dialog = open({.latex = QString("x"), .onSubmit = [&](const MathEmbedData& data) { received.push_back(data); }});
    dialog->confirm();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (MathEmbedData{"x", std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_TRUE(formulasOf(document->document()).empty());
}

TEST_F(MathInputDialogTest, AFailedWriteKeepsTheDialogOpen) {
    const auto dialog = open({.latex = QString("x"), .onSubmit = [](const MathEmbedData&) {
                                  throw platform::StateError("gone");
                              }});
    EXPECT_THROW(dialog->confirm(), platform::StateError);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->code().text(), "x");
}

TEST_F(MathInputDialogTest, ClosingDisposesWhatTheDialogMadeAndWritesNothing) {
    const auto dialog = open();
    const auto level = dialog->visualEditor().levelController();
    typeText(*level, "x");
    dialog->cancel();
    EXPECT_TRUE(level->isDisposed());
    EXPECT_TRUE(dialog->code().isDisposed());
    advance(1000);
    runFrames();
    EXPECT_TRUE(dialog->visualEditor().root()->elements.empty());
    EXPECT_EQ(document->document(), Delta().insert("ab\n"));
    EXPECT_EQ(dialog->confirm(), std::nullopt);
    EXPECT_FALSE(dialog->confirmEnabled());
}

TEST_F(MathInputDialogTest, ThePartChooserShowsTheCurrentElementsSlots) {
    const auto dialog = open();
    auto& editor = dialog->visualEditor();
    editor.insertTemplate(K::sum);
    advance(300);
    const auto sum = structuredOf(editor.root()->elements[0]);
    sum->slotList[2] = testing_formulas::textSlot("k^2");
    sum->slotList.push_back(testing_formulas::textSlot("extra"));
    editor.enterElement(sum);
    EXPECT_TRUE(dialog->showsPartChooser());
    EXPECT_FALSE(dialog->showsGridButtons());
    EXPECT_FALSE(dialog->showsLevelEditor());
    EXPECT_FALSE(dialog->showsClearButton());
    EXPECT_TRUE(dialog->showsBackButton());
    const auto chips = dialog->partChips();
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(chips[0].label, "下界");
    EXPECT_EQ(chips[0].latex, R"(\;)");
    EXPECT_EQ(chips[0].renderedLatex(), R"(\square)");
    EXPECT_EQ(chips[2].label, "表达式");
    EXPECT_EQ(chips[2].renderedLatex(), "k^2");
    EXPECT_EQ(chips[3].label, "槽位 4");

    editor.enterSlot(sum, 3);
    EXPECT_EQ(dialog->pathLabels(), (QStringList{"主公式", "求和", "槽位 4"}));
    dialog->tapPathLabel(2);
    EXPECT_EQ(dialog->pathLabels().size(), 3);
    dialog->tapPathLabel(0);
    EXPECT_EQ(dialog->pathLabels(), QStringList{"主公式"});
}

TEST_F(MathInputDialogTest, ChipsGridButtonsAndSymbolsActOnTheCurrentEntry) {
    const auto dialog = open();
    auto& editor = dialog->visualEditor();
    const auto level = editor.levelController();
    typeText(*level, "ab");
    level->updateSelection({2, 1});
    dialog->insertSymbol("≤");
    EXPECT_EQ(level->document(), Delta().insert("a≤\n"));
    EXPECT_EQ(level->selection(), Selection::collapsed(2));

    editor.insertTemplate(K::cases);
    advance(300);
    editor.enterElement(structuredOf(editor.root()->elements.back()));
    EXPECT_TRUE(dialog->showsGridButtons());
    dialog->addGridRow();
    dialog->addGridColumn();
    dialog->removeGridRow();
    EXPECT_EQ(dialog->partChips().size(), 6u);
    EXPECT_EQ(dialog->partChips()[5].label, "(2, 3)");
    dialog->insertSymbol("x");  // no level editor on an element
    dialog->tapPartChip(4);
    EXPECT_EQ(dialog->pathLabels().back(), "(2, 2)");
    dialog->insertSymbol("π");
    advance(300);
    EXPECT_EQ(dialog->latexToSubmit(), R"(a≤\begin{cases} \;, & \; & \; \\ \;, & π & \; \end{cases})");
}

TEST_F(MathInputDialogTest, ArgumentsAreEqualWhateverTheKeyOrderOfTheirTree) {
    const MathInputDialogArgs a{QString("x"), 20.0, EquivalentJson{parse(R"({"b": 1, "a": [1, {"d": 2, "c": 3}]})")}};
    const MathInputDialogArgs b{QString("x"), 20.0, EquivalentJson{parse(R"({"a": [1, {"c": 3, "d": 2}], "b": 1})")}};
    const MathInputDialogArgs c{QString("x"), 20.0, EquivalentJson{parse(R"({"a": [{"c": 3, "d": 2}, 1], "b": 1})")}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<MathInputDialogArgs>{}(a), std::hash<MathInputDialogArgs>{}(b));
    EXPECT_NE(a, c);
    EXPECT_NE(a, (MathInputDialogArgs{QString("x"), std::nullopt, a.visual}));
    EXPECT_NE((MathInputDialogArgs{QString(""), std::nullopt, std::nullopt}), MathInputDialogArgs{});
    // Two dialogs on one formula share the controller's state.
    container.read(mathInputDialogControllerProvider(a).notifier())->toggleFontSlider();
    EXPECT_TRUE(container.read(mathInputDialogControllerProvider(b)).fontSliderOpen);
    EXPECT_EQ(toString(MathInputMode::custom), "MathInputMode.custom");
}

}  // namespace
}  // namespace content::formulas
