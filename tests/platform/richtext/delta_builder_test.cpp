/*
 * Builds Delta values through chained calls and compares their JSON with literals, then checks
 * length counting, chop and the lookup of an op by offset. The builders normalise while they
 * append, so the expected JSON shows merged and reordered ops rather than the sequence of calls.
 * Table cases carry a name or an offset that is printed on failure.
 */
#include "platform/richtext/delta.h"
#include "ordered_json_literal.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;

const Json bold = {{"bold", true}};

TEST(DeltaBuilder, KeepsNormalForm) {
    struct Case {
        const char* name;
        Delta built;
        Json expected;
    };
    const Json image = {{"image", "cos://c/k"}};
    // In the chain retain 1, remove 2, insert x, the insert is placed in front of the delete. With
    // insert a, remove 2, insert b, the moved text then touches the a before the delete, so the
    // two join to ab and the delete of 2 stays last.
    const std::vector<Case> cases = {
        {"empty text and zero counts are dropped",
         Delta().insert(QString()).retain(0).remove(0), Json::array()},
        {"neighbouring texts with equal attributes merge",
         Delta().insert("a", bold).insert("b", Json{{"bold", true}}),
         R"([{"insert":"ab","attributes":{"bold":true}}])"_oj},
        {"attribute key order does not block a merge",
         Delta().insert("a", Json{{"bold", true}, {"italic", true}}).insert("b", Json{{"italic", true}, {"bold", true}}),
         R"([{"insert":"ab","attributes":{"bold":true,"italic":true}}])"_oj},
        {"different attributes do not merge", Delta().insert("a", bold).insert("b"),
         R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b"}])"_oj},
        {"embeds never merge", Delta().insertEmbed(image).insertEmbed(image),
         R"([{"insert":{"image":"cos://c/k"}},{"insert":{"image":"cos://c/k"}}])"_oj},
        {"an empty attribute map is dropped", Delta().insert("a", Json::object()).retain(2, Json::object()),
         R"([{"insert":"a"},{"retain":2}])"_oj},
        {"retains and deletes merge", Delta().retain(1).retain(2).remove(1).remove(3),
         R"([{"retain":3},{"delete":4}])"_oj},
        {"an insert goes before a neighbouring delete", Delta().retain(1).remove(2).insert("x"),
         R"([{"retain":1},{"insert":"x"},{"delete":2}])"_oj},
        {"and merges with the insert before that delete", Delta().insert("a").remove(2).insert("b"),
         R"([{"insert":"ab"},{"delete":2}])"_oj},
        {"an insert after a leading delete goes first", Delta().remove(1).insert("x"),
         R"([{"insert":"x"},{"delete":1}])"_oj},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built.toJson(), c.expected) << c.name;
}

TEST(DeltaBuilder, CountsLengthsInUtf16UnitsAndOnePerEmbed) {
    // The emoji is a surrogate pair, so the text counts 1 + 2 + 1 = 4 units for three characters.
    // The embed and the line break add one each, which gives 6.
    const Delta doc = Delta().insert(QString::fromUtf8("a😀中")).insertEmbed(Json{{"image", "x"}}).insert("\n");
    EXPECT_EQ(doc.length(), 4 + 1 + 1);
    // Inserted minus deleted length: 2 - 2 = 0. The retain of 3 adds nothing.
    EXPECT_EQ(Delta().retain(3).remove(2).insert("ab").changeLength(), 0);
}

TEST(DeltaBuilder, ChopDropsOnlyAPlainTrailingRetain) {
    // A trailing retain without attributes changes nothing and can go. One with attributes is a
    // format edit, so dropping it would lose the bold.
    EXPECT_EQ(Delta().insert("a").retain(3).chop().toJson(), R"([{"insert":"a"}])"_oj);
    EXPECT_EQ(Delta().insert("a").retain(3, bold).chop().toJson(),
              R"([{"insert":"a"},{"retain":3,"attributes":{"bold":true}}])"_oj);
}

TEST(DeltaLookup, OpAtGivesTheOpHoldingTheOffsetNotOneEndingThere) {
    const Json math = {{"custom", "{\"math\":\"x\"}"}};
    // The text ab covers offsets 0 and 1, the embed 2, and the last text 3 and 4. The length is 5,
    // so offset 5 lies past the end.
    const Delta doc = Delta().insert("ab").insertEmbed(math).insert("c\n");
    struct Case {
        qint64 offset;
        std::optional<std::size_t> index;
    };
    // Offset 2 is where ab ends and the embed starts; the op that starts there wins.
    for (const auto& c : std::vector<Case>{{-1, std::nullopt}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, std::nullopt}}) {
        const auto leaf = doc.opAt(c.offset);
        // This must stop the test on a mismatch, since the next line dereferences the expected
        // index and may do so only when both sides have a value.
        ASSERT_EQ(leaf.has_value(), c.index.has_value()) << c.offset;
        if (leaf) EXPECT_EQ(leaf->index, *c.index) << c.offset;
    }
    EXPECT_EQ(doc.opAt(2)->start, 2);
    EXPECT_TRUE(doc.opAt(2)->op->isEmbed());
}

}  // namespace
