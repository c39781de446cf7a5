// The lenient payload readers and the blank rule of stored rich texts.
#include "content/format/json_payloads.h"

#include <gtest/gtest.h>

namespace content::format {
namespace {

using platform::json::Json;

TEST(JsonPayloads, OnlyObjectsComeBack) {
    // Valid JSON of another kind, such as a list, ends in the same empty result as broken text, so
    // callers have one failure to handle.
    EXPECT_EQ(jsonObjectOfText(Json("[1, 2]")), std::nullopt);
    EXPECT_EQ(jsonObjectOfText(Json("")), std::nullopt);
    EXPECT_EQ(jsonObjectOfText(Json(5)), std::nullopt);
    EXPECT_EQ(jsonObjectOfText(Json("{bad")), std::nullopt);
    EXPECT_EQ(jsonObjectOfText(Json(R"({"type": "todo"})")), (Json{{"type", "todo"}}));
    const Json object{{"id", "a"}, {"title", "节点"}};
    // jsonObjectOf takes the object itself or its JSON text, and both must give the same value; a
    // list is refused.
    EXPECT_EQ(jsonObjectOf(object), object);
    EXPECT_EQ(jsonObjectOf(Json(R"({"id": "a", "title": "节点"})")), object);
    EXPECT_EQ(jsonObjectOf(Json::array()), std::nullopt);
}

TEST(JsonPayloads, ABlankRichTextShowsNothing) {
    // Only line breaks and blanks count as nothing, in either stored form. An image is content
    // though it has no text, and broken JSON such as "[not json" is not blank.
    const struct {
        const char* text;
        bool blank;
    } cases[] = {
        {"", true},
        {"  [] ", true},
        {"{}", true},
        {R"([{"insert": "\n"}])", true},
        {R"({"ops": [{"insert": "  \n\n"}]})", true},
        {R"([{"insert": " 牛顿 \n"}])", false},
        {R"([{"insert": {"image": "a.png"}}, {"insert": "\n"}])", false},
        {"[not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isDeltaJsonBlank(QString::fromUtf8(c.text)), c.blank);
    }
}

}  // namespace
}  // namespace content::format
