// The plain texts of to-do and node-reference embeds and the data map of a
// problem-path embed.
#include "content/clipboard/embed_builder_texts.h"
#include "content/embeds/problem_path_embed.h"
#include "formulas/formula_fixtures.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace content::formulas {
namespace {

using platform::json::Json;
using testing_formulas::parse;

TEST(EmbedTextsTest, ToDosShowTheirContent) {
    const std::vector<std::pair<Json, QString>> cases = {
        {Json(R"({"id": "1", "content": "核对单位"})"), "[TODO: 核对单位]"},
        {parse(R"({"content": "as object"})"), "[TODO: as object]"},
        {Json("{}"), "[TODO: ]"},
        {Json("not json"), "[TODO]"},
        {Json(R"({"content": 5})"), "[TODO]"},
        {Json("[1]"), "[TODO]"},
    };
    for (const auto& [data, text] : cases) EXPECT_EQ(content::clipboard::authorTodoEmbedPlainText(data), text) << data.dump();
}

TEST(EmbedTextsTest, NodeReferencesShowTheirTrimmedTitle) {
    // Unlike a to-do, a missing title gets the same fallback as a blank one, a number or broken
    // JSON.
    const std::vector<std::pair<Json, QString>> cases = {
        {Json(R"({"id": "n", "title": "  牛顿第二定律 "})"), "[牛顿第二定律]"},
        {Json(R"({"id": "n", "title": "   "})"), "[节点]"},
        {Json(R"({"id": "n"})"), "[节点]"},
        {Json(R"({"id": "n", "title": 3})"), "[节点]"},
        {Json("{broken"), "[节点]"},
    };
    for (const auto& [data, text] : cases)
        EXPECT_EQ(content::clipboard::nodeReferenceEmbedPlainText(data), text) << data.dump();
}

TEST(EmbedTextsTest, AProblemPathsDataIsAMapOrEmpty) {
    using content::embeds::ProblemPathEmbed;
    EXPECT_EQ(ProblemPathEmbed{Json(R"({"scopeKind": "problem", "scopeRefId": "p1"})")}.dataMap(),
              parse(R"({"scopeKind": "problem", "scopeRefId": "p1"})"));
    // A list is valid JSON but no map, so it ends as the same empty object as broken text and a
    // bare number.
    EXPECT_EQ(ProblemPathEmbed{Json(R"(["problem", "p1"])")}.dataMap(), Json::object());
    EXPECT_EQ(ProblemPathEmbed{Json("{oops")}.dataMap(), Json::object());
    EXPECT_EQ(ProblemPathEmbed{Json(7)}.dataMap(), Json::object());

    // The scope lies three JSON levels deep: the embed value, the custom text in it, and the
    // problem_path text inside that.
    const auto embed = ProblemPathEmbed::ofEmbedValue(
        parse(R"({"custom": "{\"problem_path\":\"{\\\"scopeKind\\\":\\\"section\\\"}\"}"})"));
    ASSERT_TRUE(embed.has_value());
    EXPECT_EQ(embed->dataMap(), parse(R"({"scopeKind": "section"})"));
    // A custom payload without problem_path is not a problem path embed, so there is no value
    // rather than an empty map.
    EXPECT_FALSE(ProblemPathEmbed::ofEmbedValue(parse(R"({"custom": "{\"nodes\": \"{}\"}"})")).has_value());
}

}  // namespace
}  // namespace content::formulas
