// The JSON form of the tree: writing, reading with its repairs and limits,
// and the element a formula embed stands for.
#include "content/formulas/math_embed_element.h"
#include "content/formulas/math_formula_json.h"
#include "content/formulas/math_formula_latex.h"
#include "formulas/formula_fixtures.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace content::formulas {
namespace {

using platform::json::Json;
using testing_formulas::parse;
using testing_formulas::filledElement;
using K = MathTemplateKind;

// Reads one element from JSON text. The result is null when the reader drops the element, so tests
// check it with ASSERT_NE before they look inside.
MathStructuredElementPtr readStructured(const char* text) {
    const auto element = mathElementFromJson(parse(text));
    return element ? structuredOf(*element) : nullptr;
}

class FormulaJsonTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so the id counters start again at 0 and the
    // clock stands still. Literal ids such as "tmpl_0_1700000000000000" depend on this.
    testing_formulas::FixedElementIds ids;
};

TEST_F(FormulaJsonTest, WritesKeysInTheirOrderAndReadsBackTheSameTree) {
    auto fraction = filledElement(K::fraction, {"1", ""});
    // Grids and templates count their ids separately, so both elements here carry the number 0.
    // The empty third text leaves its cell without elements instead of adding an empty text
    // element.
    auto grid = filledElement(K::cases, {"x", "x>0", "", "0"});
    fraction->slotList[1]->elements.push_back(grid);
    const MathSlot root{{MathTextElement{"y="}, fraction}};

    const Json json = mathSlotToJson(root);
    // Comparing encoded text makes the key order part of the check: type and id come before kind,
    // and a grid puts rows and cols ahead of its slots.
    EXPECT_EQ(platform::json::encode(json),
              R"({"elements":[{"type":"text","text":"y="},{"type":"template","id":"tmpl_0_1700000000000000",)"
              R"("kind":"fraction","slots":[{"elements":[{"type":"text","text":"1"}]},{"elements":[{"type":"grid",)"
              R"("id":"grid_0_1700000000000000","kind":"cases","rows":2,"cols":2,"slots":[{"elements":[{"type":)"
              R"("text","text":"x"}]},{"elements":[{"type":"text","text":"x>0"}]},{"elements":[]},{"elements":[{)"
              R"("type":"text","text":"0"}]}]}]}]}]})");
    const auto read = mathSlotFromJson(json);
    ASSERT_NE(read, nullptr);
    // Writing the read tree a second time compares ids, kinds, extents and nesting in one step,
    // without an equality of its own for trees.
    EXPECT_EQ(mathSlotToJson(*read), json);
    EXPECT_EQ(latexOfSlot(*read), latexOfSlot(root));
}

TEST_F(FormulaJsonTest, ARootNeedsAnElementsList) {
    EXPECT_EQ(mathSlotFromJson(parse(R"({})")), nullptr);
    EXPECT_EQ(mathSlotFromJson(parse(R"({"elements": {}})")), nullptr);
    EXPECT_EQ(mathSlotFromJson(parse(R"([])")), nullptr);
    // An empty list is a valid, empty formula and must stay distinct from the null that stands for
    // an unreadable root.
    const auto empty = mathSlotFromJson(parse(R"({"elements": []})"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->elements.empty());
}

TEST_F(FormulaJsonTest, UnreadableItemsAreDroppedWithTheirContents) {
    // A number is not turned into text, and an unknown kind takes its whole subtree with it:
    // "lost" is not moved up into the parent. Reading goes on after each dropped item, so the last
    // one still arrives.
    const auto slot = mathSlotFromJson(parse(R"({"elements": [
        {"type": "text", "text": ""}, {"type": "text", "text": 5}, {"type": "text"},
        {"type": "image", "text": "x"}, "x", 3, null,
        {"type": "template", "kind": "fractions", "slots": [{"elements": [{"type": "text", "text": "lost"}]}]},
        {"type": "template", "kind": 1},
        {"type": "text", "text": "kept"}]})"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(latexOfSlot(*slot), "kept");
}

TEST_F(FormulaJsonTest, TemplatesArePaddedToTheirSlotsAndKeepSurplusOnes) {
    // The kind is matched after trimming and without regard to case. Only the numerator is given,
    // so an empty denominator is added, which writes as "\;".
    const auto one = readStructured(R"({"type": "template", "id": "f", "kind": " Fraction",
        "slots": [{"elements": [{"type": "text", "text": "1"}]}]})");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->kind, K::fraction);
    EXPECT_EQ(one->slotList.size(), 2u);
    EXPECT_EQ(latexOfElement(one), R"(\frac{1}{\;})");

    const auto three = readStructured(R"({"type": "template", "id": "f", "kind": "fraction", "slots": [
        {"elements": [{"type": "text", "text": "1"}]}, {"elements": [{"type": "text", "text": "2"}]},
        {"elements": [{"type": "text", "text": "3"}]}]})");
    ASSERT_NE(three, nullptr);
    // The third slot stays in the tree although the LaTeX of a fraction uses only the first two,
    // so reading does not lose stored content.
    EXPECT_EQ(three->slotList.size(), 3u);
    EXPECT_EQ(latexOfElement(three), R"(\frac{1}{2})");

    // Entries that are not slots become empty slots in their place.
    const auto mixed = readStructured(R"({"type": "template", "id": "s", "kind": "superscript",
        "slots": [7, {"elements": [{"type": "text", "text": "2"}]}]})");
    ASSERT_NE(mixed, nullptr);
    // The 7 has to hold its place: if it were skipped, the "2" would slide from exponent to base.
    EXPECT_EQ(latexOfElement(mixed), R"(\;^{2})");

    const auto noList = readStructured(R"({"type": "template", "id": "s", "kind": "sum", "slots": "x"})");
    ASSERT_NE(noList, nullptr);
    // A "slots" value that is no list counts as having no slots at all, and the sum is padded to
    // its three.
    EXPECT_EQ(noList->slotList.size(), 3u);
}

TEST_F(FormulaJsonTest, IdsThatAreNotTextAreMadeNew) {
    const auto numeric = readStructured(R"({"type": "template", "id": 12, "kind": "sqrt"})");
    ASSERT_NE(numeric, nullptr);
    // The number 12 is replaced by a generated id, not converted to the text "12".
    EXPECT_EQ(numeric->id, "tmpl_0_1700000000000000");
    const auto grid = readStructured(R"({"type": "grid", "kind": "matrix", "rows": 1, "cols": 1})");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->id, "grid_0_1700000000000000");
    EXPECT_EQ(readStructured(R"({"type": "grid", "id": "g7", "kind": "matrix"})")->id, "g7");
}

TEST_F(FormulaJsonTest, GridExtentsAreTruncatedNumbersOfAtLeastOne) {
    struct Case {
        Json rows;
        int expected;
    };
    // Huge values saturate at the cap instead of reaching an undefined
    // conversion or a billion rows of slots; a non-finite value (which an
    // in-memory tree can hold) is no number.
    const double infinity = std::numeric_limits<double>::infinity();
    // Text and booleans are not converted, so "3" and true both give 1. Infinity also gives 1
    // while 1e300 gives 100: whether a value is finite has to be decided before it is clamped.
    const std::vector<Case> cases = {
        {2.7, 2},       {"3", 1},      {0, 1},        {-4, 1},       {nullptr, 1},  {true, 1},
        {99.9, 99},     {100, 100},    {101, 100},    {1e9, 100},    {1e300, 100},  {-1e300, 1},
        {infinity, 1},  {-infinity, 1}, {std::nan(""), 1}, {std::numeric_limits<std::uint64_t>::max(), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.dump());
        Json value = parse(R"({"type": "grid", "id": "g", "kind": "matrix", "cols": 2})");
        // The value is set on the parsed object because JSON text has no way to write infinity or
        // NaN.
        value["rows"] = c.rows;
        const auto element = mathElementFromJson(value);
        ASSERT_TRUE(element.has_value());
        const auto* grid = gridOf(structuredOf(*element));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rows, c.expected);
        EXPECT_EQ(grid->cols, 2);
        // The slot list follows the repaired extents, not the requested ones: 2.7 rows give 2 × 2
        // = 4 slots, and 1e9 rows give 100 × 2 = 200.
        EXPECT_EQ(grid->slotList.size(), std::size_t(c.expected) * 2);
    }
}

TEST_F(FormulaJsonTest, AReadingBuildsABoundedTree) {
    // Each element asks for 100 × 100 cells: 30 of them would be 300,000
    // slots. The budget keeps the first ones whole and drops the rest.
    Json elements = Json::array();
    for (int index = 0; index < 30; ++index)
        elements.push_back(parse(R"({"type": "grid", "id": "g", "kind": "matrix", "rows": 1e9, "cols": 1e9})"));
    // This text comes after all the grids, so its survival shows that a spent budget drops the
    // grids that no longer fit but does not end the reading.
    elements.push_back(parse(R"({"type": "text", "text": "x"})"));
    Json root = Json::object();
    root["elements"] = elements;
    const auto slot = mathSlotFromJson(root);
    ASSERT_NE(slot, nullptr);
    // The count is one grid fewer than the whole grids that divide into the limit, plus one for
    // the trailing text. With a limit of 100,000 that would be 9 grids and the text, 10 elements.
    ASSERT_EQ(slot->elements.size(), kMaxReadSlots / 10000 - 1 + 1);
    // The bound leaves out the last element, which is the text and has no slots.
    for (std::size_t index = 0; index + 1 < slot->elements.size(); ++index)
        EXPECT_EQ(structuredOf(slot->elements[index])->slotList.size(), 10000u);
    EXPECT_EQ(latexOfElement(slot->elements.back()), "x");
}

TEST_F(FormulaJsonTest, TemplatesOfGridKindsReadButWriteNoLatex) {
    const auto element = readStructured(R"({"type": "template", "id": "m", "kind": "matrix",
        "slots": [{"elements": [{"type": "text", "text": "a"}]}]})");
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->isGrid());
    EXPECT_TRUE(slotLabelsOf(element->kind).isEmpty());
    // A grid kind has no slot labels, so a template of that kind is padded to nothing and simply
    // keeps the one slot it was given.
    EXPECT_EQ(element->slotList.size(), 1u);
    EXPECT_EQ(latexOfElement(element), "");
}

TEST_F(FormulaJsonTest, ValuesDeeperThanStoredTextCanBeAreCutOff) {
    // 300 nested roots are 1,200 JSON levels, more than any text the reader
    // takes; the parts past its cap read as empty slots.
    Json value = parse(R"({"elements": [{"type": "text", "text": "x"}]})");
    // Each pass wraps the value in four levels: the slots array, the element object, the elements
    // array and the slot object. The "x" therefore ends up innermost.
    for (int level = 0; level < 300; ++level) {
        Json element = Json::object();
        element["type"] = "template";
        element["kind"] = "sqrt";
        element["slots"] = Json::array();
        // Moving avoids copying the whole nested chain on each pass. The moved-from value is not
        // read again before it is assigned at the end of the pass.
        element["slots"].push_back(std::move(value));
        Json slot = Json::object();
        slot["elements"] = Json::array();
        slot["elements"].push_back(std::move(element));
        value = std::move(slot);
    }
    const auto slot = mathSlotFromJson(value);
    ASSERT_NE(slot, nullptr);
    const QString latex = latexOfSlot(*slot);
    EXPECT_TRUE(latex.startsWith(R"(\sqrt{\sqrt{)"));
    // Some roots are missing and the innermost "x" is gone, yet the root itself was read: too much
    // depth shortens the tree and does not reject it.
    EXPECT_LT(latex.count(R"(\sqrt)"), 300);
    EXPECT_FALSE(latex.contains('x'));
}

TEST_F(FormulaJsonTest, AnEmbedStandsForItsFirstStructuredElementUnderItsOwnId) {
    using content::format::MathEmbedData;
    auto fraction = filledElement(K::fraction, {"1", "2"});
    // The trailing "+x" is there to be left out, since an embed stands for one element only. The
    // LaTeX "ignored" must not show up either while the tree supplies that element.
    const Json visual = mathSlotToJson(MathSlot{{fraction, MathTextElement{"+x"}}});

    const auto same = mathElementOfEmbedData(MathEmbedData{"ignored", std::nullopt, visual, fraction->id});
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(structuredOf(*same)->id, fraction->id);

    const auto noId = mathElementOfEmbedData(MathEmbedData{"ignored", std::nullopt, visual, std::nullopt});
    EXPECT_EQ(structuredOf(*noId)->id, fraction->id);

    // An embed id that differs from the stored one wins: the element comes back under "other" with
    // its kind and slots unchanged.
    const auto other = mathElementOfEmbedData(MathEmbedData{"ignored", std::nullopt, visual, QString("other")});
    const auto copied = structuredOf(*other);
    EXPECT_EQ(copied->id, "other");
    EXPECT_EQ(copied->kind, K::fraction);
    EXPECT_EQ(latexOfElement(copied), R"(\frac{1}{2})");

    auto grid = filledElement(K::align, {"a", "b", "c", "d"});
    const auto gridCopy = structuredOf(*mathElementOfEmbedData(
        MathEmbedData{"", std::nullopt, mathSlotToJson(MathSlot{{grid}}), QString("g2")}));
    // Renaming must keep a grid a grid. If it came back as a template, it would lose its rows and
    // columns and write no LaTeX.
    ASSERT_NE(gridOf(gridCopy), nullptr);
    EXPECT_EQ(gridCopy->id, "g2");
    EXPECT_EQ(latexOfElement(gridCopy), latexOfElement(grid));
}

TEST_F(FormulaJsonTest, AnEmbedWithoutAStructuredFirstElementIsItsLatex) {
    using content::format::MathEmbedData;
    // The square root in second place does not count. Only the first element is looked at, and as
    // it is text, the embed's LaTeX is used.
    const Json textFirst = parse(R"({"elements": [{"type": "text", "text": "t"}, {"type": "template", "kind": "sqrt"}]})");
    const auto fromText = mathElementOfEmbedData(MathEmbedData{R"(\alpha)", std::nullopt, textFirst, std::nullopt});
    ASSERT_TRUE(fromText.has_value());
    EXPECT_EQ(latexOfElement(*fromText), R"(\alpha)");

    const auto noVisual = mathElementOfEmbedData(MathEmbedData{"x^2", std::nullopt, std::nullopt, QString("id")});
    EXPECT_EQ(latexOfElement(*noVisual), "x^2");
    // With neither a first element nor any LaTeX there is nothing to stand for, so the result is
    // empty.
    EXPECT_FALSE(mathElementOfEmbedData(MathEmbedData{"", std::nullopt, parse(R"({"elements": []})"), std::nullopt}));
}

}  // namespace
}  // namespace content::formulas
