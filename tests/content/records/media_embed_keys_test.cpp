/*
 * Checks which media keys can be read back out of a text's Delta JSON. A table of texts, all built
 * around the same key, goes through both readers: customEmbedKeysOf must report the key of a
 * placeholder only, while mediaKeysOf must report that of a stored reference as well.
 */
#include "content/records/media_embed_keys.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using content::records::customEmbedKeysOf;
using content::records::mediaKeysOf;

const QString kContent = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
const QString kKey = QStringLiteral("8d9e0f1a-6666-4b7c-9d8e-2f3a4b5c6d7e");

// What a text keeps of a key, placeholder or stored reference, in either
// stored form; an address that is not a "cos://" reference keeps no key.
TEST(MediaEmbedKeys, AKeyIsKeptByItsPlaceholderOrItsStoredReference) {
    // The key is a property name in JSON that is itself a string value, and its own value is JSON
    // in a string again, hence the two levels of escaping.
    const QString placeholder =
        QStringLiteral(R"([{"insert":{"custom":"{\"%1\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},{"insert":"\n"}])").arg(kKey);
    const QString image = QStringLiteral(R"({"ops":[{"insert":{"image":"cos://%1/%2"}},{"insert":"\n"}]})").arg(kContent, kKey);
    const QString video = QStringLiteral(R"([{"insert":{"video":"cos://%1/%2"}},{"insert":"\n"}])").arg(kContent, kKey);
    const QString remote = QStringLiteral(R"([{"insert":{"image":"https://example.com/%1.png"}},{"insert":"\n"}])").arg(kKey);
    const struct {
        const char* name;
        QString text;
        bool custom;
        bool any;
    } cases[] = {
        {"placeholder", placeholder, true, true},
        {"stored image", image, false, true},
        {"stored video", video, false, true},
        {"remote address", remote, false, false},
        {"broken text", QStringLiteral("[{"), false, false},
    };
    // Text that isn't valid JSON, such as "[{", must give no keys from either reader.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(customEmbedKeysOf(c.text).contains(kKey), c.custom);
        EXPECT_EQ(mediaKeysOf(c.text).contains(kKey), c.any);
    }
}

}  // namespace
