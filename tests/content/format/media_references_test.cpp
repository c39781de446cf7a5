#include "content/format/media_references.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::format;

class MediaReferences : public ::testing::Test {
protected:
    // Without this reset a base left by one test would reach the next, and cases that expect no
    // URL for "/api/media/a.png" would then get one.
    void TearDown() override { setMediaBaseUrl(std::nullopt); }
};

TEST_F(MediaReferences, CosReferencesResolveThroughThePreviewMap) {
    const MediaPreviewMap map = trimmedNonEmptyMap({{QStringLiteral("k"), QStringLiteral(" https://x/k "), {}},
                                                    {QStringLiteral("e"), QStringLiteral("  "), {}},
                                                    {QStringLiteral("k2"), std::nullopt, {}}});
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(resolveCosUrl(QStringLiteral("cos://c/k"), map), QStringLiteral("https://x/k"));
    // In order: no prefix before the key, an empty key, no slash after the prefix, another scheme,
    // and a key the map lacks. Since "k" is in the map, the first and fourth fail by their form
    // and not by the lookup.
    for (const char* reference : {"cos:///k", "cos://c/", "cos://c", "https://x/k", "cos://c/missing"})
        EXPECT_FALSE(resolveCosUrl(QString::fromUtf8(reference), map)) << reference;
    // The first slash after the scheme ends the prefix and later ones belong to the key, so
    // "c/a/b" splits into "c" and "a/b".
    const auto split = splitCosUrl(QStringLiteral("cos://c/a/b"));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->prefix, QStringLiteral("c"));
    EXPECT_EQ(split->key, QStringLiteral("a/b"));
}

TEST_F(MediaReferences, AbsoluteUrlsStayInsideTheMediaRoute) {
    // With no base set the trimmed path comes back relative. loadableMediaUrlOf is stricter and
    // gives nothing for the same path until a base exists.
    EXPECT_EQ(absoluteMediaUrl(QStringLiteral(" /api/media/a.png ")), QStringLiteral("/api/media/a.png"));
    // The base is trimmed and gives its scheme, host and port. Its own path "/app" does not show
    // up in the results below, because the media path replaces it.
    setMediaBaseUrl(QStringLiteral(" https://h.example:8443/app "));
    struct Case {
        const char* text;
        std::optional<QString> url;
    };
    // An absolute http or https URL passes as written, even with its scheme in capitals. A dot
    // counts as a dot segment when it fills the segment, so "a..b.png" is accepted. "..%2Fx" hides
    // the slash, and "%252e%252e" needs two rounds of decoding to become "..", yet both are
    // refused.
    const std::vector<Case> cases = {
        {" /api/media/a.png ", QStringLiteral("https://h.example:8443/api/media/a.png")},
        {"/api/media/a.png?x=1", QStringLiteral("https://h.example:8443/api/media/a.png?x=1")},
        {"HTTPS://cdn/x", QStringLiteral("HTTPS://cdn/x")},
        {"ftp://h/x", std::nullopt},
        {"", std::nullopt},
        {"/api/other/x", std::nullopt},
        // Dot segments, plain or encoded, would leave the media route.
        {"/api/media/../../x", std::nullopt},
        {"/api/media/./x", std::nullopt},
        {"/api/media/%2e%2E/x", std::nullopt},
        {"/api/media/.%2e/x", std::nullopt},
        {"/api/media/..%2Fx", std::nullopt},
        {"/api/media/%252e%252e/x", std::nullopt},
        {"/api/media/a..b.png", QStringLiteral("https://h.example:8443/api/media/a..b.png")},
    };
    for (const auto& c : cases) EXPECT_EQ(absoluteMediaUrl(QString::fromUtf8(c.text)), c.url) << c.text;
    // A blank base counts as none, so this call also drops the base set above.
    setMediaBaseUrl(QStringLiteral("  "));
    EXPECT_FALSE(mediaBaseUrl());
}

TEST_F(MediaReferences, OnlyHttpUrlsAndMediaPathsAreLoaded) {
    const MediaPreviewMap map = {{QStringLiteral("k"), QStringLiteral("https://signed/k")},
                                 {QStringLiteral("j"), QStringLiteral("javascript:alert(1)")}};
    struct Case {
        const char* reference;
        std::optional<QString> url;
    };
    // "httpfoo:x" and "http:/x" show that starting with "http" is not enough. The media path gives
    // nothing here because there is no base to join it to; the same path resolves further down
    // once a base is set.
    const std::vector<Case> withoutBase = {
        {"cos://c/k", QStringLiteral("https://signed/k")},
        {"cos://c/j", std::nullopt},
        {"Http://a/b.png", QStringLiteral("Http://a/b.png")},
        {"httpfoo:x", std::nullopt},
        {"http:/x", std::nullopt},
        {"data:image/png;base64,AA", std::nullopt},
        {"/api/media/a.png", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const auto& c : withoutBase) EXPECT_EQ(loadableMediaUrlOf(QString::fromUtf8(c.reference), map), c.url) << c.reference;
    setMediaBaseUrl(QStringLiteral("https://h"));
    EXPECT_EQ(loadableMediaUrlOf(QStringLiteral("/api/media/a.png"), map), QStringLiteral("https://h/api/media/a.png"));
    // A base is set at this point, so it is the dot segment that gets this path refused.
    EXPECT_FALSE(loadableMediaUrlOf(QStringLiteral("/api/media/../a"), map));
}

TEST_F(MediaReferences, CacheKeyIsTheNonEmptyCkParameter) {
    // The surrounding spaces are dropped, and an earlier parameter with an encoded semicolon does
    // not disturb the search for "ck".
    EXPECT_EQ(mediaCacheKeyOf(QStringLiteral(" https://h/a.png?q-sign-time=1%3B2&ck=abc ")), QStringLiteral("abc"));
    // The key is percent-decoded, so "a%20b" in the URL is "a b" as a cache key.
    EXPECT_EQ(mediaCacheKeyOf(QStringLiteral("https://h/a.png?ck=a%20b")), QStringLiteral("a b"));
    // An empty "ck" counts as absent. The last URL does contain "ck=1", but its host has an
    // unclosed bracket, so it does not parse and gives no key.
    for (const char* url : {"https://h/a.png?ck=", "https://h/a.png", "", "http://[bad/x?ck=1"})
        EXPECT_FALSE(mediaCacheKeyOf(QString::fromUtf8(url))) << url;
}

TEST_F(MediaReferences, SignedUrlsNeedARefreshUnlessValidForMoreThanTenMinutes) {
    // A fixed clock lets the cases sit on the limit to the second: 1700000600 is exactly 600
    // seconds after it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    auto url = [](const QString& query) { return QStringLiteral("https://h/a.png?") + query; };
    struct Case {
        QString url;
        bool refresh;
    };
    // The second number of the pair is the expiry, with ";" plain or encoded between the two. 601
    // seconds left needs no refresh, 600 does. Whatever yields no expiry asks for a refresh: a
    // single number, a number too large for 64 bits, or no signature. An empty "q-sign-time" is
    // not made good by the "q-key-time" after it, although that one has 9999 seconds left.
    const std::vector<Case> cases = {
        {url(QStringLiteral("q-sign-time=100;200")), true},
        {url(QStringLiteral("q-sign-time=1699999000%3B1700000660")), false},  // 11 minutes left
        {url(QStringLiteral("q-sign-time=1699999000%3B1700000600")), true},   // exactly 10
        {url(QStringLiteral("q-key-time=1699999000;1700000601")), false},
        {url(QStringLiteral("q-sign-time=1700000601")), true},
        {url(QStringLiteral("q-sign-time=&q-key-time=1;1700009999")), true},
        {url(QStringLiteral("q-sign-time=1;99999999999999999999")), true},
        {url(QStringLiteral("q-sign-time=1;9000000000000")), true},  // beyond a date
        {url(QStringLiteral("x=1")), true},
        {QString(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(signedUrlNeedsRefresh(c.url, now), c.refresh) << c.url.toStdString();
    // The value decodes to "1; 2 ", and the spaces around the number are ignored.
    EXPECT_EQ(signedUrlExpiry(url(QStringLiteral("q-sign-time=1;%202%20"))), QDateTime::fromSecsSinceEpoch(2, Qt::UTC));
    // This number fits in 64 bits but still gives no expiry, which is why the same URL needs a
    // refresh in the table above.
    EXPECT_FALSE(signedUrlExpiry(url(QStringLiteral("q-sign-time=1;9000000000000"))));
}

TEST_F(MediaReferences, IndexKeysAndPendingUploads) {
    // The kind has to be the lower-case word itself or that word followed by a slash. "Image" and
    // "imagery" therefore land in neither kind's set, though their keys still count among all six.
    const std::vector<MediaIndexEntry> entries = {{QStringLiteral("a"), {}, QStringLiteral("image")},
                                                  {QStringLiteral("b"), {}, QStringLiteral("video")},
                                                  {QStringLiteral("c"), {}, QStringLiteral("Image")},
                                                  // What an upload records: its MIME type.
                                                  {QStringLiteral("d"), {}, QStringLiteral("image/png")},
                                                  {QStringLiteral("e"), {}, QStringLiteral("video/mp4")},
                                                  {QStringLiteral("f"), {}, QStringLiteral("imagery")}};
    const auto keys = MediaIndexKeys::of(entries);
    EXPECT_EQ(keys.imageKeys, (QSet<QString>{QStringLiteral("a"), QStringLiteral("d")}));
    EXPECT_EQ(keys.videoKeys, (QSet<QString>{QStringLiteral("b"), QStringLiteral("e")}));
    EXPECT_EQ(keys.allKeys.size(), 6);

    const QString id = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
    const QString tempId = QStringLiteral("tmp-1");
    // The first two arguments are compared with the last two. UUIDs match whatever their letter
    // case. Equal temporary ids do not match when just one side has a UUID, and two sides without
    // any id are not a match either.
    EXPECT_TRUE(pendingMediaMatchesContent(id.toUpper(), std::nullopt, id, std::nullopt));
    EXPECT_FALSE(pendingMediaMatchesContent(std::nullopt, tempId, id, tempId));
    EXPECT_TRUE(pendingMediaMatchesContent(std::nullopt, tempId, std::nullopt, tempId));
    EXPECT_FALSE(pendingMediaMatchesContent(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}

// The owners of a document's media: image and video embeds of "cos://" with
// a UUID before the first "/"; a later embed wins, ids are lower-cased, and
// anything else names no owner.
TEST_F(MediaReferences, MediaOwnersComeFromCosEmbedsWithAUuidOwner) {
    using platform::json::Json;
    const QString a = QStringLiteral("6BA7B810-9DAD-41D1-80B4-00C04FD43001");
    const QString b = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43002");
    const auto embed = [](const char* kind, const QString& value) {
        return Json{{"insert", Json{{kind, value.toStdString()}}}};
    };
    struct Case {
        const char* name;
        Json ops;
        std::map<QString, QString> owners;
    };
    // The text and "formula" cases carry a reference that would name an owner in an image embed,
    // so it is the place that rules them out. Input that is not a list gives an empty map and no
    // error.
    const std::vector<Case> cases = {
        {"image and video", Json::array({embed("image", "cos://" + b + "/k1"), embed("video", "cos://" + b + "/k2")}),
         {{QStringLiteral("k1"), b}, {QStringLiteral("k2"), b}}},
        {"lower-cased", Json::array({embed("image", "cos://" + a + "/k1")}), {{QStringLiteral("k1"), a.toLower()}}},
        {"later wins", Json::array({embed("image", "cos://" + a + "/k1"), embed("image", "cos://" + b + "/k1")}),
         {{QStringLiteral("k1"), b}}},
        {"not a uuid", Json::array({embed("image", QStringLiteral("cos://section-1/k1"))}), {}},
        {"no key", Json::array({embed("image", "cos://" + b + "/")}), {}},
        {"no scheme", Json::array({embed("image", "https://x/" + b + "/k1")}), {}},
        {"other embeds and text",
         Json::array({Json{{"insert", "cos://" + b.toStdString() + "/k1"}}, embed("formula", "cos://" + b + "/k1")}), {}},
        {"not a list", Json::object({{"ops", Json::array()}}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(mediaOwnerIdsOfOps(c.ops), c.owners) << c.name;
}

}  // namespace
