#include "content/format/media_rewrites.h"

#include "fixture_files.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

const QString kContent = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
const QString kUpload = QStringLiteral("8d9e0f1a-6666-4b7c-9d8e-2f3a4b5c6d7e");

// The payload is JSON text within JSON text: "custom" holds a string, which parses to an object
// whose value for the key is again a string such as {"type":"video"}. Without a type that inner
// string is "{}", and the kind has to come from the key sets. The attributes are there to show
// that they survive the rewrite.
Json placeholder(const QString& key, const std::optional<QString>& type) {
    Json payload = Json::object();
    payload[key.toStdString()] = type ? Json{{"type", type->toStdString()}}.dump() : std::string("{}");
    return Json{{"insert", Json{{"custom", payload.dump()}}}, {"attributes", Json{{"w", "1"}}}};
}

TEST(MediaRewrites, AnInsertedPlaceholderBecomesItsReference) {
    const Json op = {{"insert", pendingMediaEmbedValue(kUpload, QStringLiteral("video"))}};
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(op["insert"]["custom"], (Json{{kUpload.toStdString(), R"({"type":"video"})"}}.dump()));
    // Both key sets are empty, so "video" can come from nowhere but the type written into the
    // placeholder. This ties the writer of the embed value to its reader.
    const auto result = replacePendingMediaPlaceholders(Json::array({op}), {}, {}, kContent);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[0]["insert"], (Json{{"video", ("cos://" + kContent + "/" + kUpload).toStdString()}}));
}

TEST(MediaRewrites, PlaceholdersBecomeReferencesOfTheirKind) {
    struct Case {
        const char* name;
        Json op;
        QSet<QString> imageKeys;
        QSet<QString> videoKeys;
        std::optional<Json> insert;
    };
    const std::string reference = "cos://" + kContent.toStdString() + "/" + kUpload.toStdString();
    // The video keys outrank the placeholder's own type: the third case says "image", but its key
    // is among the video keys, so it becomes a video. With neither a type nor a known key the kind
    // is open and the op stays, which shows as no result.
    const std::vector<Case> cases = {
        {"said video", placeholder(kUpload, QStringLiteral("video")), {}, {}, Json{{"video", reference}}},
        {"an image key without a type", placeholder(kUpload, std::nullopt), {kUpload}, {}, Json{{"image", reference}}},
        {"video wins over image", placeholder(kUpload, QStringLiteral("image")), {}, {kUpload}, Json{{"video", reference}}},
        {"unknown kind stays", placeholder(kUpload, std::nullopt), {}, {}, std::nullopt},
        {"a key that is no UUID stays", placeholder(QStringLiteral("not-a-uuid"), QStringLiteral("image")), {}, {},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = replacePendingMediaPlaceholders(Json::array({c.op}), c.imageKeys, c.videoKeys, kContent);
        // This must stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(result.has_value(), c.insert.has_value()) << c.name;
        if (result) {
            EXPECT_EQ((*result)[0]["insert"], *c.insert) << c.name;
            EXPECT_EQ((*result)[0]["attributes"], c.op["attributes"]) << c.name;
        }
    }
}

TEST(MediaRewrites, ForeignReferencesMoveToThisContentOnceItsIndexHoldsTheKey) {
    const std::string other = "5a5a5a5a-3333-4d4d-9e9e-000000000001";
    // The first op alone qualifies. The second has an owner that is not a UUID, the third already
    // points to this content, and the key of the fourth is not in the set passed in.
    const Json ops = Json::array({
        Json{{"insert", Json{{"image", "cos://" + other + "/k"}}}},
        Json{{"insert", Json{{"video", "cos://not-a-uuid/k"}}}},
        Json{{"insert", Json{{"image", "cos://" + kContent.toStdString() + "/k"}}}},
        Json{{"insert", Json{{"image", "cos://" + other + "/unknown"}}}},
    });
    const auto result = remapForeignCosKeys(ops, {QStringLiteral("k")}, kContent);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[0]["insert"]["image"], "cos://" + kContent.toStdString() + "/k");
    for (std::size_t i = 1; i < ops.size(); ++i) EXPECT_EQ((*result)[i], ops[i]) << i;
    // With no known keys nothing moves, and that is reported as no value, not as an equal copy.
    EXPECT_FALSE(remapForeignCosKeys(ops, {}, kContent));
}

TEST(MediaRewrites, DataImagesAreReplacedWholeAlsoInsideTables) {
    const std::string table =
        R"({"id":"t","rows":[{"cells":[{"runs":[{"type":"image","source":"cos://c/k","dataUri":"data:image/png;base64,AA"},{"type":"image","source":"data:text/plain,x"}]}]}]})";
    const Json ops = Json::array({Json{{"insert", Json{{"image", "data:image/png;base64,AA"}}}, {"attributes", Json{{"bold", true}}}},
                                  Json{{"insert", Json{{"table", table}}}}});
    const auto result = replaceDataUriImages(ops);
    ASSERT_TRUE(result);
    // The whole op is replaced, so "bold" is gone too, unlike the attributes of a replaced
    // placeholder.
    EXPECT_EQ((*result)[0], (Json{{"insert", "[图片无法导入]"}}));
    EXPECT_EQ((*result)[1]["insert"]["table"],
              R"({"id":"t","rows":[{"cells":[{"runs":[{"type":"text","text":"[图片无法导入]"},{"type":"image","source":"data:text/plain,x"}]}]}]})");
}

TEST(MediaRewrites, StoredTextsKeepTheirFormAndComeBackAsTheyWereWhenUnchanged) {
    // The placeholder below has no type, so its entry in imageKeys is what makes it an image.
    MediaIndexKeys keys;
    keys.imageKeys = {kUpload};
    keys.allKeys = {kUpload};
    const QString list = QString::fromStdString(Json::array({placeholder(kUpload, std::nullopt)}).dump());
    const QString rewritten = rewriteMediaEmbedsInDeltaJson(list, keys, kContent);
    EXPECT_TRUE(rewritten.startsWith(QLatin1String("[{\"insert\":{\"image\":\"cos://")));

    // The wrapped form has to stay wrapped, with its other field kept and still ahead of "ops",
    // since the start of the text is compared literally.
    const QString object = QStringLiteral(R"({"v":1,"ops":)") + list + QLatin1Char('}');
    const QString rewrittenObject = rewriteMediaEmbedsInDeltaJson(object, keys, kContent);
    EXPECT_TRUE(rewrittenObject.startsWith(QLatin1String(R"({"v":1,"ops":[{"insert":{"image":"cos://)")));

    const QString plain = QStringLiteral("  ");
    const QString unchanged = QString::fromUtf8(R"([{"insert":"a\n"}])");
    EXPECT_EQ(rewriteMediaEmbedsInDeltaJson(plain, keys, kContent), plain);
    // Sharing is stricter than equality: it holds when the input string itself is handed back, and
    // would fail for a text that was parsed and written out again with the same characters.
    EXPECT_TRUE(rewriteMediaEmbedsInDeltaJson(unchanged, keys, kContent).isSharedWith(unchanged));
    EXPECT_EQ(rewriteMediaEmbedsInDeltaJson(QStringLiteral("not json"), keys, kContent), QStringLiteral("not json"));
}

TEST(MediaRewrites, TheEmbedsFixtureGetsAllThreePasses) {
    MediaIndexKeys keys;
    // Just allKeys is filled, so the "image" kind expected at index 7 cannot come from the key
    // sets and must come from the op itself.
    keys.allKeys = {QStringLiteral("aaaaaaaa-7777-4bbb-8ccc-dddddddddddd")};
    const auto ops = Json::parse(testing_content::fixtureText(QStringLiteral("embeds.json")).toStdString());
    const auto result = rewritePendingMediaEmbeds(ops, keys, kContent);
    ASSERT_TRUE(result);
    const std::string prefix = "cos://" + kContent.toStdString() + "/";
    EXPECT_EQ((*result)[2]["insert"]["image"], prefix + "aaaaaaaa-7777-4bbb-8ccc-dddddddddddd");
    EXPECT_EQ((*result)[5], (Json{{"insert", "[图片无法导入]"}}));
    EXPECT_EQ((*result)[7]["insert"]["image"], prefix + "8d9e0f1a-6666-4b7c-9d8e-2f3a4b5c6d7e");
    // Ops are replaced one for one, which is why the indexes above can be used on the result.
    EXPECT_EQ(result->size(), ops.size());
}

}  // namespace
