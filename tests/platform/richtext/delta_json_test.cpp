/*
 * Checks how Delta reads and writes JSON. Inserts are read leniently and written back unchanged,
 * whatever their value or extra keys, while retains and deletes must be well formed or fromJson
 * throws DeltaFormatError. Reading does not normalise as the builders do.
 */
#include "platform/richtext/delta.h"
#include "platform/richtext/delta_format_error.h"

#include "ordered_json_literal.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::DeltaFormatError;

TEST(DeltaJson, StoredDocumentsReadAndWriteBackByteForByte) {
    // Equal neighbours, empty texts and empty attribute maps stay as they are here, although the
    // builders would merge or drop them.
    const std::vector<std::string> texts = {
        R"([{"insert":"a"},{"insert":"a"},{"insert":""},{"insert":"\n"}])",
        R"([{"insert":"x","attributes":{}},{"insert":"y","attributes":{"italic":true,"bold":true}}])",
        R"([{"insert":{}},{"insert":{"image":"a","video":"b"}},{"insert":5},{"insert":null},{"insert":[1,2.0]}])",
        R"([{"insert":"t","attributes":5,"x-note":{"k":1}},{"insert":"u","attributes":{"b":true},"z":null}])",
        R"([{"insert":{"custom":"{\"math\":\"{\\\"latex\\\":\\\"x\\\",\\\"fontSize\\\":18.0}\"}"}},{"insert":"中文😀\n"}])",
    };
    for (const auto& text : texts) {
        const Delta doc = Delta::fromJson(platform::json::parse(text));
        // Comparing text also catches a changed key order or a 2.0 written back as 2.
        EXPECT_EQ(platform::json::encode(doc.toJson()), text);
    }
}

TEST(DeltaJson, NonTextInsertsAreEmbedsOfLengthOne) {
    // Each of the three non-text inserts counts one, even the object with two keys, and ab counts
    // two: 1 + 1 + 1 + 2 = 5.
    const Delta doc = Delta::fromJson(R"([{"insert":{}},{"insert":{"a":1,"b":2}},{"insert":7},{"insert":"ab"}])"_oj);
    ASSERT_EQ(doc.ops().size(), 4U);
    EXPECT_TRUE(doc.ops()[0].isEmbed());
    EXPECT_TRUE(doc.ops()[2].isEmbed());
    EXPECT_EQ(doc.length(), 5);
}

TEST(DeltaJson, ChangeCountsAreReadStrictly) {
    // A count must be a positive integer: 2.0 is refused despite its whole value. 9007199254740992
    // is 2^53, one above the largest count taken, and 18446744073709551615 does not even fit a
    // signed 64-bit integer.
    const std::vector<const char*> bad = {
        R"({"ops":[]})",
        R"([5])",
        R"([{}])",
        R"([{"insert":"a","retain":1}])",
        R"([{"retain":0}])",
        R"([{"retain":-1}])",
        R"([{"retain":2.0}])",
        R"([{"retain":"2"}])",
        R"([{"retain":9007199254740992}])",
        R"([{"delete":18446744073709551615}])",
        R"([{"retain":1,"attributes":5}])",
        R"([{"delete":1,"attributes":{"bold":true}}])",
    };
    for (const char* text : bad)
        EXPECT_THROW((void)Delta::fromJson(platform::json::parse(std::string_view(text))), DeltaFormatError) << text;
    // The bound 2^53 - 1 itself is accepted, and it holds for each op rather than for their sum,
    // so a delete may follow.
    const Delta change = Delta::fromJson(R"([{"retain":9007199254740991},{"delete":1}])"_oj);
    EXPECT_EQ(change.ops()[0].length(), 9007199254740991LL);
}

}  // namespace
