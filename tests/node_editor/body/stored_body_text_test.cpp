#include "content/records/stored_body_text.h"

#include <gtest/gtest.h>

namespace {

using content::records::storedBodyText;
namespace rt = platform::richtext;
using content::records::CosIndexList;

// A field keeps the form it was stored in, and one only opened gives back
// its very text (spacing included), so that it never reads as changed.
TEST(StoredBodyText, KeepsTheLoadedFormAndGivesUnchangedFieldsBackVerbatim) {
    const rt::Delta hello = rt::Delta().insert(QStringLiteral("你好\n"));
    struct Case {
        const char* name;
        std::optional<QString> loaded;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"list, unchanged", QStringLiteral(R"([ {"insert": "你好\n"} ])"), QStringLiteral(R"([ {"insert": "你好\n"} ])")},
        {"ops object, unchanged", QStringLiteral(R"({"ops": [{"insert": "你好\n"}]})"),
         QStringLiteral(R"({"ops": [{"insert": "你好\n"}]})")},
        {"ops object, changed", QStringLiteral(R"({"ops":[{"insert":"旧\n"}]})"),
         QStringLiteral(R"({"ops":[{"insert":"你好\n"}]})")},
        {"list, changed", QStringLiteral(R"([{"insert":"旧\n"}])"), QStringLiteral(R"([{"insert":"你好\n"}])")},
        {"nothing loaded", std::nullopt, QStringLiteral(R"([{"insert":"你好\n"}])")},
        {"plain text loaded", QStringLiteral("你好"), QStringLiteral(R"([{"insert":"你好\n"}])")},
        {"broken JSON loaded", QStringLiteral(R"({"ops":[)"), QStringLiteral(R"([{"insert":"你好\n"}])")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedBodyText(hello, {}, std::nullopt, c.loaded), c.stored) << c.name;
}

// A stem saved before a sync refers to its picture under the content's
// earlier version id; opening it reads the reference under the new id. Only
// opened, the field gives its stored text back; edited, it is written under
// the new id.
TEST(StoredBodyText, AReferenceReadUnderTheContentsNewIdIsNoChange) {
    const QString key = QStringLiteral("7d0c5a2e-3f4b-4c1d-9e8f-0a1b2c3d4e5f");
    const QString earlier = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const QString current = QStringLiteral("66666666-7777-4888-9999-aaaaaaaaaaaa");
    const CosIndexList media{protocol::models::CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image/png")})};
    const auto picture = [&](const QString& id) { return platform::json::Json{{"image", ("cos://" + id + "/" + key).toStdString()}}; };
    const QString loaded = QStringLiteral(R"([{"insert":{"image":"cos://%1/%2"}},{"insert":"\n"}])").arg(earlier, key);
    const rt::Delta opened = rt::Delta().insertEmbed(picture(current)).insert(QStringLiteral("\n"));
    EXPECT_EQ(storedBodyText(opened, media, current, loaded), loaded);

    const rt::Delta edited = rt::Delta().insertEmbed(picture(current)).insert(QStringLiteral("补充\n"));
    const QString stored = storedBodyText(edited, media, current, loaded);
    EXPECT_TRUE(stored.contains("cos://" + current + "/" + key)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(earlier)) << stored.toStdString();
}

}  // namespace
