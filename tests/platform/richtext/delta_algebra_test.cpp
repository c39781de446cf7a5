/*
 * Tests the algebra of deltas, which are lists of insert, retain and delete operations: compose,
 * transform, invert, diff, slice and the walk over lines. Inputs and results are written as JSON,
 * so each case shows the whole operation list. The invert and diff tests also compose their result
 * with the document it applies to, which checks the operations against each other and not just
 * against the tables.
 */
#include "platform/richtext/delta.h"

#include "ordered_json_literal.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;

// Parses at run time, which lets the tables keep their deltas as plain C strings.
Delta delta(const char* json) { return Delta::fromJson(platform::json::parse(std::string_view(json))); }

// Two deltas and the JSON of what an operation makes of them.
struct PairCase {
    const char* name;
    const char* a;
    const char* b;
    const char* expected;
};

TEST(DeltaCompose, TableOfChanges) {
    // Composing gives one delta with the effect of a followed by b. A null removes a key from an
    // insert, but between two retains it must stay, since the text it applies to is not known yet.
    // An insert beside a delete comes first in the result, whichever was made first.
    const std::vector<PairCase> cases = {
        {"insert then insert before", R"([{"insert":"A"}])", R"([{"insert":"B"}])", R"([{"insert":"BA"}])"},
        {"insert then delete it", R"([{"insert":"A"}])", R"([{"delete":1}])", R"([])"},
        {"retain with attributes formats an insert", R"([{"insert":"A"}])",
         R"([{"retain":1,"attributes":{"bold":true,"color":"red"}}])",
         R"([{"insert":"A","attributes":{"bold":true,"color":"red"}}])"},
        {"a null removes the key from an insert", R"([{"insert":"A","attributes":{"bold":true,"color":"red"}}])",
         R"([{"retain":1,"attributes":{"bold":null}}])", R"([{"insert":"A","attributes":{"color":"red"}}])"},
        {"two retains keep the null", R"([{"retain":1,"attributes":{"color":"blue"}}])",
         R"([{"retain":1,"attributes":{"bold":null,"color":"red"}}])",
         R"([{"retain":1,"attributes":{"color":"red","bold":null}}])"},
        {"the earlier operand's key order is kept", R"([{"insert":"A","attributes":{"b":1,"a":1}}])",
         R"([{"retain":1,"attributes":{"c":1,"a":2}}])", R"([{"insert":"A","attributes":{"b":1,"a":2,"c":1}}])"},
        {"retain then delete", R"([{"retain":1,"attributes":{"color":"blue"}}])", R"([{"delete":1}])",
         R"([{"delete":1}])"},
        {"delete then insert", R"([{"delete":1}])", R"([{"insert":"B"}])", R"([{"insert":"B"},{"delete":1}])"},
        {"insert in the middle of text", R"([{"insert":"Hello"}])", R"([{"retain":3},{"insert":"X"}])",
         R"([{"insert":"HelXlo"}])"},
        {"an embed takes attributes", R"([{"insert":{"image":"x"}}])", R"([{"retain":1,"attributes":{"width":"10"}}])",
         R"([{"insert":{"image":"x"},"attributes":{"width":"10"}}])"},
        {"a trailing plain retain keeps the rest", R"([{"insert":"ab"},{"insert":{"image":"x"}},{"insert":"c"}])",
         R"([{"retain":1},{"delete":1}])", R"([{"insert":"a"},{"insert":{"image":"x"}},{"insert":"c"}])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(delta(c.a).compose(delta(c.b)).toJson(), platform::json::parse(std::string_view(c.expected)))
            << c.name;
}

TEST(DeltaTransform, PriorityDecidesInsertsAtOnePlaceAndAttributes) {
    const Delta a = delta(R"([{"insert":"A"}])");
    const Delta b = delta(R"([{"insert":"B"}])");
    // With priority, a's insert counts as the earlier one, so b's has to skip over the "A" first.
    // Without it, b keeps its place.
    EXPECT_EQ(a.transform(b, true).toJson(), R"([{"retain":1},{"insert":"B"}])"_oj);
    EXPECT_EQ(a.transform(b, false).toJson(), R"([{"insert":"B"}])"_oj);

    const Delta boldColor = delta(R"([{"retain":1,"attributes":{"bold":true,"color":"red"}}])");
    const Delta other = delta(R"([{"retain":1,"attributes":{"bold":false,"color":"blue"}}])");
    // Both deltas set the same two keys and the first has priority, so nothing of the other is
    // left.
    EXPECT_EQ(boldColor.transform(other, true).toJson(), "[]"_oj);
    EXPECT_EQ(boldColor.transform(other, false).toJson(), R"([{"retain":1,"attributes":{"bold":false,"color":"blue"}}])"_oj);

    const Delta removeOne = delta(R"([{"retain":1},{"delete":2}])");
    const Delta removeOverlap = delta(R"([{"delete":2}])");
    // The first removes positions 1 and 2, the second 0 and 1. Position 1 is already gone, so one
    // deletion remains.
    EXPECT_EQ(removeOne.transform(removeOverlap, true).toJson(), R"([{"delete":1}])"_oj);
}

TEST(DeltaTransform, PositionsMoveWithInsertsAndDeletes) {
    struct Case {
        const char* change;
        qint64 index;
        bool priority;
        qint64 expected;
    };
    // Priority matters only for an insert exactly at the index: true leaves the index in place,
    // false pushes it on. An index inside a deleted range falls back to the range's start, as 3
    // becomes 1 in the sixth case. In the last, 7 loses 3 and gains 1, giving 5.
    const std::vector<Case> cases = {
        {R"([{"insert":"A"}])", 2, false, 3},
        {R"([{"insert":"A"}])", 0, true, 0},
        {R"([{"insert":"A"}])", 0, false, 1},
        {R"([{"retain":2},{"insert":"A"}])", 1, false, 1},
        {R"([{"delete":2}])", 4, false, 2},
        {R"([{"retain":1},{"delete":5}])", 3, false, 1},
        {R"([{"retain":2},{"delete":3},{"insert":"B"}])", 7, false, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(delta(c.change).transformPosition(c.index, c.priority), c.expected) << c.change << " @" << c.index;
}

TEST(DeltaInvert, RestoresDeletedContentAndAttributes) {
    const Delta base = delta(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"cd\n"}])");
    // On the base this keeps "a", deletes "b" and the image, formats "c" and inserts "Z" after it.
    const Delta change =
        delta(R"([{"retain":1},{"delete":2},{"retain":1,"attributes":{"bold":true,"italic":true}},{"insert":"Z"}])");
    // Needs the base, because a delete stores only a length. The inverse takes "b" with its bold
    // and the image from there, clears both attributes of "c" and deletes "Z".
    const Delta inverted = change.invert(base);
    EXPECT_EQ(inverted.toJson(),
              R"([{"retain":1},{"insert":"b","attributes":{"bold":true}},{"insert":{"image":"x"}},{"retain":1,"attributes":{"bold":null,"italic":null}},{"delete":1}])"_oj);
    EXPECT_EQ(base.compose(change).compose(inverted), base);
}

TEST(DeltaInvert, KeepsTheNullOfAnAttributeRemovedFromPlainText) {
    const Delta base = delta(R"([{"insert":"ab\n"}])");
    // Removes bold from text that has none. The inverse keeps a null for bold too, which changes
    // nothing when it is applied.
    const Delta change = delta(R"([{"retain":2,"attributes":{"bold":null,"italic":true}}])");
    const Delta inverted = change.invert(base);
    EXPECT_EQ(inverted.toJson(), R"([{"retain":2,"attributes":{"bold":null,"italic":null}}])"_oj);
    EXPECT_EQ(base.compose(change).compose(inverted), base);
}

TEST(DeltaDiff, FindsTextEmbedAndAttributeChanges) {
    // Both emoji share their first UTF-16 unit, so a diff by single units would keep that half.
    // The last case expects the whole pair to be replaced, hence a delete of 2.
    const std::vector<PairCase> cases = {
        {"insert", R"([{"insert":"A"}])", R"([{"insert":"AB"}])", R"([{"retain":1},{"insert":"B"}])"},
        {"delete", R"([{"insert":"AB"}])", R"([{"insert":"A"}])", R"([{"retain":1},{"delete":1}])"},
        {"attribute change: new value and null for removed keys",
         R"([{"insert":"A","attributes":{"bold":true,"color":"red"}}])",
         R"([{"insert":"A","attributes":{"bold":true,"italic":true}}])",
         R"([{"retain":1,"attributes":{"color":null,"italic":true}}])"},
        {"embed key order does not count", R"([{"insert":{"custom":{"a":1,"b":2}}}])",
         R"([{"insert":{"custom":{"b":2,"a":1}}}])", R"([])"},
        {"a different embed is replaced", R"([{"insert":{"image":"x"}}])", R"([{"insert":{"image":"y"}}])",
         R"([{"insert":{"image":"y"}},{"delete":1}])"},
        {"a surrogate pair is never split", R"([{"insert":"\ud83d\ude00"}])", R"([{"insert":"\ud83d\ude01"}])",
         R"([{"insert":"\ud83d\ude01"},{"delete":2}])"},
    };
    for (const auto& c : cases) {
        const Delta a = delta(c.a);
        const Delta b = delta(c.b);
        const Delta change = a.diff(b);
        EXPECT_EQ(change.toJson(), platform::json::parse(std::string_view(c.expected))) << c.name;
        // A diff must turn a into b, whatever form its operations take.
        EXPECT_EQ(a.compose(change), b) << c.name;
    }
    // Only documents, made of inserts alone, can be compared; a retain is refused.
    EXPECT_THROW((void)delta(R"([{"retain":1}])").diff(delta(R"([{"insert":"a"}])")), platform::ArgumentError);
}

TEST(DeltaSlice, CutsInsideOpsAndKeepsAttributes) {
    const Delta doc = delta(R"([{"insert":"abc","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"de\n"}])");
    // An embed has length 1, so "abc" is at 0 to 2, the image at 3, "de" at 4 and 5 and the break
    // at 6. The end is exclusive, so 1 to 5 stops after "d".
    EXPECT_EQ(doc.slice(1, 5).toJson(),
              R"([{"insert":"bc","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"d"}])"_oj);
    EXPECT_EQ(doc.slice(3, 4).toJson(), R"([{"insert":{"image":"x"}}])"_oj);
    EXPECT_EQ(doc.slice(6).toJson(), R"([{"insert":"\n"}])"_oj);
    // Cutting at 3 and joining the halves gives back an equal delta.
    EXPECT_EQ(doc.slice(0, 3).concat(doc.slice(3)), doc);
}

TEST(DeltaEachLine, GivesEachLineWithTheAttributesOfItsBreak) {
    const Delta doc = delta(
        R"([{"insert":"Hello\n\n"},{"insert":"World","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"\n","attributes":{"align":"right"}},{"insert":"!"}])");
    std::vector<std::pair<Json, Json>> lines;
    // The line arrives without its break, whose attributes come separately. The empty second line
    // is reported as well, and so is the last one, which has no break and gets empty attributes.
    doc.eachLine([&](const Delta& line, const Json& attributes, int index) {
        EXPECT_EQ(index, int(lines.size()));
        lines.emplace_back(line.toJson(), attributes);
        return true;
    });
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].first, R"([{"insert":"Hello"}])"_oj);
    EXPECT_EQ(lines[1].first, "[]"_oj);
    EXPECT_EQ(lines[2].first, R"([{"insert":"World","attributes":{"bold":true}},{"insert":{"image":"x"}}])"_oj);
    EXPECT_EQ(lines[2].second, R"({"align":"right"})"_oj);
    EXPECT_EQ(lines[3].first, R"([{"insert":"!"}])"_oj);
    EXPECT_EQ(lines[3].second, Json::object());

    int visited = 0;
    // Returning false ends the walk: the second call yields 2 < 2, so the remaining two lines are
    // not visited.
    doc.eachLine([&](const Delta&, const Json&, int) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
}

}  // namespace
