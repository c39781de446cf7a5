/*
 * Holds applyInPlace against the slower pair of compose and invert: the edited document and the
 * returned inverse must both match theirs as JSON text. A table covers the boundaries between ops,
 * and random changes cover the combinations. Further tests check that ops away from the edit keep
 * their stored form, that a change reading too far is refused without effect, and that opAt gives
 * the same answer with a starting point as without.
 */
#include "platform/core/failure.h"
#include "platform/richtext/delta.h"

#include "random_delta.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using testing_richtext::RandomDeltas;

Delta delta(const char* json) { return Delta::fromJson(platform::json::parse(std::string_view(json))); }

// In place, a document gets exactly the ops a full compose gives it, and the
// inverse a full invert gives, byte for byte.
void expectSameAsCompose(const Delta& document, const Delta& change, const std::string& name) {
    // The edit works on a copy, because compose and invert below still need the document as it was
    // before.
    Delta edited = document;
    const Delta inverse = edited.applyInPlace(change);
    // Dumped text also shows differences in key order and in how the ops are split.
    EXPECT_EQ(edited.toJson().dump(), document.compose(change).toJson().dump()) << name;
    EXPECT_EQ(inverse.toJson().dump(), change.invert(document).toJson().dump()) << name;
}

TEST(DeltaSplice, GivesWhatComposeGivesForEveryShapeOfChange) {
    struct Case {
        const char* name;
        const char* document;
        const char* change;
    };
    // Offsets in this document: ab 0 to 1, bold cd 2 to 3, ef 4 to 5, the embeds 6 and 7, gh 8 to
    // 9 and the final break 10, so its length is 11. The retains in the table are chosen from this
    // map.
    const char* const mixed = R"([{"insert":"ab"},{"insert":"cd","attributes":{"bold":true}},{"insert":"ef"},)"
                              R"({"insert":{"math":"x"}},{"insert":{"math":"y"}},{"insert":"gh\n"}])";
    // Offset 4 lies between bold cd and plain ef: a bold X joins the left op to cdX, a plain one
    // the right op to Xef. Deleting two characters at offset 2 removes cd, so ab and ef meet and
    // must become one op. A plain retain of 99 at the end is accepted because nothing follows it
    // that would read the document.
    const std::vector<Case> cases = {
        {"insert at the start", mixed, R"([{"insert":"X"}])"},
        {"insert at the start with the first op's attributes", R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"\n"}])",
         R"([{"insert":"X","attributes":{"bold":true}}])"},
        {"insert in the middle of an op", mixed, R"([{"retain":1},{"insert":"X"}])"},
        {"insert before the final break", mixed, R"([{"retain":10},{"insert":"X"}])"},
        {"insert at a boundary merges left", mixed, R"([{"retain":4},{"insert":"X","attributes":{"bold":true}}])"},
        {"insert at a boundary merges right", mixed, R"([{"retain":4},{"insert":"X"}])"},
        {"insert at a boundary between embeds", mixed, R"([{"retain":7},{"insert":"X"}])"},
        {"bold insert splits a plain op", mixed, R"([{"retain":5},{"insert":"X","attributes":{"bold":true}}])"},
        {"embed inserted inside text", mixed, R"([{"retain":1},{"insert":{"math":"z"}}])"},
        {"embed inserted beside an embed", mixed, R"([{"retain":6},{"insert":{"math":"z"}}])"},
        {"delete inside an op", mixed, R"([{"retain":2},{"delete":1}])"},
        {"delete across op boundaries", mixed, R"([{"retain":1},{"delete":4}])"},
        {"delete a whole op joins its neighbours", mixed, R"([{"retain":2},{"delete":2}])"},
        {"delete an embed", mixed, R"([{"retain":6},{"delete":1}])"},
        {"delete both embeds joins the texts", mixed, R"([{"retain":6},{"delete":2}])"},
        {"delete from the start", mixed, R"([{"delete":3}])"},
        {"delete all but the final break", mixed, R"([{"delete":10}])"},
        {"replace a range", mixed, R"([{"retain":1},{"insert":"新"},{"delete":5}])"},
        {"format across ops", mixed, R"([{"retain":1},{"retain":4,"attributes":{"italic":true}}])"},
        {"remove bold joins the neighbours", mixed, R"([{"retain":2},{"retain":2,"attributes":{"bold":null}}])"},
        {"format an embed", mixed, R"([{"retain":6},{"retain":1,"attributes":{"width":"10"}}])"},
        {"line attributes on the final break", mixed, R"([{"retain":10},{"retain":1,"attributes":{"header":1}}])"},
        {"two places at once", mixed, R"([{"insert":"A"},{"retain":5},{"delete":1},{"retain":3},{"insert":"B"}])"},
        {"a trailing plain retain past the end reads nothing", mixed, R"([{"retain":2},{"insert":"X"},{"retain":99}])"},
        {"a plain retain alone", mixed, R"([{"retain":3}])"},
        {"an empty change", mixed, R"([])"},
        {"a one-op document", R"([{"insert":"\n"}])", R"([{"insert":"ab"}])"},
    };
    for (const auto& c : cases) expectSameAsCompose(delta(c.document), delta(c.change), c.name);
}

TEST(DeltaSplice, GivesWhatComposeGivesOnRandomDocuments) {
    RandomDeltas random(11);
    for (int round = 0; round < 500; ++round) {
        // Built through the builders, so in normal form, as every edited document is.
        const Delta document = random.document(1 + random.below(14));
        const Delta change = random.change(document.length(), 1 + random.below(6));
        expectSameAsCompose(document, change, "round " + std::to_string(round));
        // The helper uses EXPECT, which does not end the test, so without this break one fault
        // could be reported for hundreds of rounds.
        if (HasFailure()) break;
    }
}

TEST(DeltaSplice, KeepsTheStoredFormOfOpsItDoesNotRead) {
    // Unmerged neighbours and unknown keys, as a stored field may hold them.
    const Delta stored = delta(R"([{"insert":"ab","x-id":1},{"insert":"cd"},{"insert":"ef","x-id":2},)"
                               R"({"insert":{"math":"x"},"x-id":3},{"insert":"\n"}])");
    // Offset 4 is the boundary between cd and ef, so the embed goes in without splitting either.
    // The ops around it must keep their x-id keys and stay unmerged.
    Delta edited = stored;
    (void)edited.applyInPlace(delta(R"([{"retain":4},{"insert":{"math":"y"}}])"));
    const Json ops = edited.toJson();
    // Five stored ops and one new one. The new op takes index 2, so the stored ops from index 2 on
    // are found one place later. The check is fatal because the lines below index into the array.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].dump(), stored.toJson()[0].dump());
    EXPECT_EQ(ops[1].dump(), stored.toJson()[1].dump());
    EXPECT_EQ(ops[2]["insert"], Json({{"math", "y"}}));
    EXPECT_EQ(ops[3].dump(), stored.toJson()[2].dump());
    EXPECT_EQ(ops[4].dump(), stored.toJson()[3].dump());
}

TEST(DeltaOpAt, FindsTheSameLeafFromEveryTrueStart) {
    const Delta document = delta(R"([{"insert":"ab"},{"insert":""},{"insert":{"math":"x"}},)"
                                 R"({"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
    // Pairs each op index with the summed length of the ops before it. With lengths 2, 0, 1, 2 and
    // 1 the starts are 0, 2, 2, 3, 5 and 6.
    std::vector<Delta::OpStart> starts;
    qint64 start = 0;
    // Runs one step past the last op, so the end of the document is a starting point as well; the
    // inner check keeps that step from reading an op that does not exist.
    for (std::size_t i = 0; i <= document.ops().size(); ++i) {
        starts.push_back({i, start});
        if (i < document.ops().size()) start += document.ops()[i].length();
    }
    // Covers one offset before the start and the one at the end, which hold no op. Since every
    // start is tried with every offset, the search must work backwards as well as forwards.
    for (qint64 offset = -1; offset <= document.length(); ++offset) {
        const auto expected = document.opAt(offset);
        for (const auto near : starts) {
            const auto found = document.opAt(offset, near);
            // Fatal, because the lines below dereference expected once found has a value.
            ASSERT_EQ(found.has_value(), expected.has_value()) << offset << " from " << near.index;
            if (found) EXPECT_EQ(found->index, expected->index) << offset << " from " << near.index;
            if (found) EXPECT_EQ(found->start, expected->start) << offset << " from " << near.index;
        }
    }
}

TEST(DeltaSplice, RefusesAChangeReadingPastTheEndAndChangesNothing) {
    const Delta document = delta(R"([{"insert":"ab\n"}])");
    // The document has length 3. The first change deletes at offset 3, the second skips to 4 and
    // then inserts, and the third formats offsets 2 and 3; each needs something past the end.
    for (const char* change : {R"([{"retain":3},{"delete":1}])", R"([{"retain":4},{"insert":"X"}])",
                               R"([{"retain":2},{"retain":2,"attributes":{"bold":true}}])"}) {
        // A fresh copy for each change, so that one failed edit cannot affect the next case.
        Delta edited = document;
        EXPECT_THROW((void)edited.applyInPlace(delta(change)), platform::ArgumentError) << change;
        // The exception must leave no partial edit behind, even though the leading retains were in
        // range.
        EXPECT_EQ(edited, document) << change;
    }
}

}  // namespace
