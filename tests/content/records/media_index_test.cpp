/*
 * Exercises the helpers that turn a record's media index into entries, a preview map and key sets,
 * that copy it, and that use it to resolve media placeholders in Delta text. Small indexes come
 * from media(), with null pointers mixed in where a helper has to skip them. The placeholder tests
 * pass the same text with different indexes, so the kind in the result has to come from the index
 * and the front part of the reference from the record's id.
 */
#include "content/records/media_index.h"

#include "content/format/media_rewrites.h"
#include "protocol/models/runtime/same_content.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::records;
namespace models = protocol::models;
using platform::json::Json;

const QString kContent = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
const QString kUpload = QStringLiteral("8d9e0f1a-6666-4b7c-9d8e-2f3a4b5c6d7e");

models::Ptr<models::CosIndex> media(const QString& key, const QString& kind, std::optional<QString> url = {}) {
    return models::CosIndex::create({.stringUuidKey = key, .stringUrl = std::move(url), .contentType = kind});
}

TEST(MediaIndexRecords, EntriesFeedThePreviewMapAndTheKeySets) {
    // The list holds a url with spaces around it, a missing url, a null entry, a blank url and a
    // key that occurs twice.
    const CosIndexList index = {
        media(QStringLiteral("a"), QStringLiteral("image"), QStringLiteral(" https://x/a1 ")),
        media(QStringLiteral("b"), QStringLiteral("video")),
        nullptr,
        media(QStringLiteral("c"), QStringLiteral("image/png"), QStringLiteral("  ")),
        media(QStringLiteral("a"), QStringLiteral("image"), QStringLiteral("https://x/a2")),
    };
    const auto entries = mediaIndexEntriesOf(index);
    // Five slots give four entries: the null is skipped but the second "a" stays, so entries[2] is
    // "c".
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].stringUuidKey, QStringLiteral("a"));
    EXPECT_EQ(entries[0].stringUrl, QStringLiteral(" https://x/a1 "));
    EXPECT_EQ(entries[1].stringUrl, std::nullopt);
    EXPECT_EQ(entries[2].contentType, QStringLiteral("image/png"));

    // Unlike the entries, the map trims its urls, leaves out "b" and "c", which have no url to
    // show, and lets the later "a" replace the earlier one.
    EXPECT_EQ(previewMapOf(index), (content::format::MediaPreviewMap{{QStringLiteral("a"), QStringLiteral("https://x/a2")}}));
    const auto keys = mediaIndexKeysOf(index);
    // An upload records its MIME type, which names its kind as well.
    EXPECT_EQ(keys.imageKeys, (QSet<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(keys.videoKeys, QSet<QString>{QStringLiteral("b")});
    EXPECT_EQ(keys.allKeys, (QSet<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(mediaIndexEntriesOf({}).empty());
}

TEST(MediaIndexRecords, CopyCosIndexListMakesNewEntriesOfTheSameContent) {
    EXPECT_TRUE(copyCosIndexList(std::nullopt).empty());
    EXPECT_TRUE(copyCosIndexList(CosIndexList{}).empty());

    const auto signedEntry = models::CosIndex::create({.stringUuidKey = QStringLiteral("k"),
                                                       .stringUrl = QStringLiteral("https://signed"),
                                                       .contentType = QStringLiteral("image"),
                                                       .fileSize = 10,
                                                       .uploadFee = 2});
    const CosIndexList index = {signedEntry, nullptr, media(QStringLiteral("v"), QStringLiteral("video"))};
    const auto copy = copyCosIndexList(index);
    ASSERT_EQ(copy.size(), 2U);
    // The pointers must differ while the content agrees. The dropped null moves the video from
    // index[2] to copy[1].
    EXPECT_NE(copy[0], index[0]);
    EXPECT_NE(copy[1], index[2]);
    EXPECT_TRUE(models::sameContent(copy[0], index[0]));
    EXPECT_TRUE(models::sameContent(copy[1], index[2]));
}

QString placeholderText() {
    const Json ops = Json::array({Json{{"insert", content::format::pendingMediaEmbedValue(kUpload, QString())}},
                                  Json{{"insert", "\n"}}});
    return QString::fromStdString(ops.dump());
}

models::Ptr<models::ProblemContent> problemContent(std::optional<protocol::Uuid> id, CosIndexList index) {
    return models::ProblemContent::create(
        {.id = id, .content = placeholderText(), .answer = QString(), .cosIndexes = std::move(index)});
}

TEST(MediaIndexRecords, PlaceholdersTakeTheirKindFromTheRecordIndex) {
    const QString reference = "cos://" + kContent + "/" + kUpload;
    const CosIndexList asVideo = {media(kUpload, QStringLiteral("video"))};
    const QString rewritten = rewriteMediaEmbedsInDeltaJson(placeholderText(), asVideo, kContent);
    // Only the first op is a placeholder; it turns into a reference made of the content id and the
    // upload's key.
    EXPECT_EQ(Json::parse(rewritten.toStdString())[0]["insert"], (Json{{"video", reference.toStdString()}}));
    // With no entry for the key its kind is unknown, and the text comes back unchanged.
    EXPECT_EQ(rewriteMediaEmbedsInDeltaJson(placeholderText(), {}, kContent), placeholderText());

    const auto withId = problemContent(protocol::Uuid::parse(kContent), {media(kUpload, QStringLiteral("image"))});
    EXPECT_EQ(decodeDocument(withId->content(), *withId).ops()[0].embed(), (Json{{"image", reference.toStdString()}}));
    // The reference starts with the record's id, so a record without one keeps its custom
    // placeholder even though its index knows the key.
    const auto withoutId = problemContent(std::nullopt, {media(kUpload, QStringLiteral("image"))});
    EXPECT_TRUE(decodeDocument(withoutId->content(), *withoutId).ops()[0].embed().contains("custom"));
}

}  // namespace
