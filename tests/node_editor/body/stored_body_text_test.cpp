#include "content/records/stored_body_text.h"

#include <gtest/gtest.h>

namespace {

using content::records::storedBodyText;
namespace rt = platform::richtext;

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

}  // namespace
