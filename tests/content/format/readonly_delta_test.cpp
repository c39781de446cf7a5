// The read-only views' text tests and the final-answer normaliser.
#include "content/format/readonly_delta.h"

#include "platform/json/json.h"
#include "platform/richtext/delta_format_error.h"

#include <gtest/gtest.h>

namespace content::format {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

TEST(ReadonlyDelta, UnwrapTakesAListOrTheListUnderOps) {
    EXPECT_EQ(unwrapDeltaOps(parsed(R"([{"insert":"a"}])")), parsed(R"([{"insert":"a"}])"));
    EXPECT_EQ(unwrapDeltaOps(parsed(R"({"ops":[{"insert":"a"}]})")), parsed(R"([{"insert":"a"}])"));
    // A missing "ops" is as wrong as one that is not a list, and both throw. The readers tested
    // below take the same {"ops":"x"} or unparseable text and answer with false or a fallback
    // instead.
    for (const char* bad : {R"({"ops":"x"})", "1", R"("text")", "{}"})
        EXPECT_THROW((void)unwrapDeltaOps(parsed(bad)), platform::richtext::DeltaFormatError) << bad;
}

TEST(ReadonlyDelta, RenderableMeansAnEmbedOrVisibleText) {
    // Spaces and breaks are not visible text, but an embed counts even with no text beside it. The
    // bare 1 in the last case is skipped and "b" still counts, whereas the final-answer normaliser
    // below gives up on a list that contains null.
    const struct {
        const char* text;
        bool renderable;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"[]", false},
        {"not json", false},
        {R"([{"insert":"\n\n"}])", false},
        {R"({"ops":"x"})", false},
        {R"([{"insert":" a\n"}])", true},
        {R"([{"insert":{"image":"x"}}])", true},
        {R"({"ops":[{"insert":"字\n"}]})", true},
        {R"([1, {"insert":"b"}])", true},
    };
    for (const auto& c : cases) EXPECT_EQ(hasRenderableDeltaContent(QString::fromUtf8(c.text)), c.renderable) << c.text;
}

TEST(ReadonlyDelta, TheFinalAnswerKeepsTextEmphasisAndFormulasOnly) {
    // A lone break stands for an empty answer. It is also the result when the input is missing,
    // does not parse or has nothing left after filtering.
    const Json fallback = parsed(R"([{"insert":"\n"}])");
    // In the first case "bold" stays, while "italic" goes because it is false and "color" because
    // it is not emphasis; a final break is added since the text has none. An image is removed,
    // which leaves nothing and so the fallback. The formula keeps its string form.
    const struct {
        const char* text;
        const char* expected;  // null: the fallback
    } cases[] = {
        {R"([{"insert":"a","attributes":{"bold":true,"italic":false,"color":"#f00"}}])",
         R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}])"},
        {R"([{"insert":{"image":"x"}}])", nullptr},
        {R"([{"insert":{"math":"{\"latex\":\"x\"}"}},{"insert":"\n"}])",
         R"([{"insert":{"math":"{\"latex\":\"x\"}"}},{"insert":"\n"}])"},
        {R"([{"insert":"\n"}])", nullptr},
        {R"([{"insert":"a"},null])", nullptr},
        {"not json", nullptr},
        {"", nullptr},
        {R"({"ops":[{"insert":"b\n"}]})", R"([{"insert":"b\n"}])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeReadonlyDeltaOps(QString::fromUtf8(c.text)), c.expected ? parsed(c.expected) : fallback)
            << c.text;
    EXPECT_EQ(normalizeReadonlyDeltaOps(std::nullopt), fallback);
}

TEST(ReadonlyDelta, DeepOrOversizedTextIsNeitherRenderableNorAnAnswer) {
    // The brackets balance, but they nest 200000 levels deep. Code that makes one call per level
    // could run out of stack here, so both functions must answer as they do for empty content.
    const QString deep = QString(200000, QLatin1Char('[')) + QString(200000, QLatin1Char(']'));
    EXPECT_FALSE(hasRenderableDeltaContent(deep));
    EXPECT_EQ(normalizeReadonlyDeltaOps(deep), parsed(R"([{"insert":"\n"}])"));
}

}  // namespace
}  // namespace content::format
