#include "content/format/media_rewrites.h"
#include "content/media/media_embed_actions.h"
#include "platform/richtext/rich_text_controller.h"
#include "support/server/await_task.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"

#include <gtest/gtest.h>

namespace {

using namespace content::media;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;

const QString kId = QStringLiteral("0b6d8f4e-1c2a-4e5f-9a7b-3c4d5e6f7a8b");

// A lastOffset of -1 means that the position is unknown, and the embed must then be found by its
// content alone; the last field marks it read-only.
MediaEmbedRef pendingEmbed(qint64 lastOffset = -1) {
    return {kId, QStringLiteral("{\"type\":\"image\"}"), lastOffset, false};
}

TEST(MediaEmbedActionsTest, APayloadMatchesOnlyAsItsOneEntry) {
    const auto embed = MediaEmbedRef{QStringLiteral("image"), QStringLiteral("https://x/a.png"), -1, false};
    EXPECT_TRUE(customPayloadMatchesEmbed(Json{{"image", "https://x/a.png"}}, embed));
    EXPECT_FALSE(customPayloadMatchesEmbed(Json{{"image", "https://x/a.png"}, {"video", "v"}}, embed));
    EXPECT_FALSE(customPayloadMatchesEmbed(Json{{"image", "https://x/b.png"}}, embed));
    EXPECT_TRUE(customPayloadMatchesEmbed(content::format::pendingMediaEmbedValue(kId, QStringLiteral("image")),
                                          pendingEmbed()));
    EXPECT_FALSE(customPayloadMatchesEmbed(Json{{"custom", "{not json"}}, pendingEmbed()));
    EXPECT_EQ(mediaSizeFromStyle(QStringLiteral("width: 320px; height: 180;"), QStringLiteral("width")), 320.0);
    EXPECT_EQ(mediaSizeFromStyle(QStringLiteral("width: 320em"), QStringLiteral("width")), std::nullopt);
    // A repeated name keeps its last value, spaces around it are trimmed, and the part without a
    // colon does no harm.
    EXPECT_EQ(parseStyleText(QStringLiteral("a:1; a: 2 ;b")).value(QStringLiteral("a")), QStringLiteral("2"));
}

TEST(MediaEmbedActionsTest, ResizeResetAndRemoveWorkOnTheLocatedEmbed) {
    const auto embedValue = content::format::pendingMediaEmbedValue(kId, QStringLiteral("image"));
    // An embed takes one position: ab fills 0 and 1, the first embed is at 2, cd fills 3 and 4,
    // the second is at 5. The two are equal, so only an offset can tell them apart.
    auto controller = RichTextController::create(Delta().insert(QStringLiteral("ab")).insertEmbed(embedValue).insert(
        QStringLiteral("cd")).insertEmbed(embedValue).insert(QStringLiteral("\n")));
    QStringList reports;
    int removed = 0;
    // Two copies and no known offset: not located.
    MediaEmbedActions lost(controller, pendingEmbed(), [&](const QString& text) { reports << text; },
                           QStringLiteral("已移除待同步媒体"), [&] { ++removed; });
    EXPECT_FALSE(lost.resize(320.4, 180));
    EXPECT_EQ(reports, QStringList{QStringLiteral("无法定位要操作的媒体")});

    MediaEmbedActions actions(controller, pendingEmbed(2), [&](const QString& text) { reports << text; },
                              QStringLiteral("已移除待同步媒体"), [&] { ++removed; });
    EXPECT_TRUE(actions.resize(320.4, 179.6));
    // Sizes are written as whole numbers: 320.4 becomes 320 and 179.6 becomes 180.
    EXPECT_EQ(controller->document().ops()[1].attributes()["style"], "width: 320; height: 180;");
    EXPECT_TRUE(actions.resetSize());
    EXPECT_FALSE(controller->document().ops()[1].attributes().contains("style"));
    // The other copy stays: removed, but onRemoved waits.
    actions.remove();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(reports.last(), QStringLiteral("已移除待同步媒体"));
    // One copy is left, so it can be found without an offset; its removal takes the last one away,
    // and now onRemoved is called.
    MediaEmbedActions last(controller, pendingEmbed(), [&](const QString& text) { reports << text; },
                           QStringLiteral("已移除待同步媒体"), [&] { ++removed; });
    last.remove();
    EXPECT_EQ(removed, 1);
    MediaEmbedActions readOnly(controller, {kId, QString(), -1, true}, [&](const QString& text) { reports << text; },
                               QString());
    // A read-only embed must not even report, so the count of reports is compared before and
    // after.
    const auto count = reports.size();
    readOnly.remove();
    EXPECT_EQ(reports.size(), count);
}

// The last path segment comes from outside and only ever suggests a name.
TEST(MediaEmbedActionsTest, SaveNamesAreCleanedOfSeparatorsAndDotSegments) {
    EXPECT_EQ(lastPathSegmentName(QStringLiteral("https://x/img/cat.jpeg?sig=1")), QStringLiteral("cat.jpeg"));
    // The segment is percent-decoded first and cut at separators afterwards, backslashes included:
    // ..%2F..%2Fetc%2Fpasswd becomes ../../etc/passwd and leaves passwd. Cutting first would let
    // the decoded slashes through.
    EXPECT_EQ(lastPathSegmentName(QStringLiteral("https://x/img/..%2F..%2Fetc%2Fpasswd")), QStringLiteral("passwd"));
    EXPECT_EQ(lastPathSegmentName(QStringLiteral("https://x/img/..%5C..%5Cboot.ini")), QStringLiteral("boot.ini"));
    EXPECT_EQ(lastPathSegmentName(QStringLiteral("https://x/a/%2E%2E")), QString());
    EXPECT_EQ(lastPathSegmentName(QStringLiteral("https://x/a/b%0Ac.png")), QStringLiteral("bc.png"));
    EXPECT_EQ(lastPathSegmentName(QStringLiteral("https://x/")), QString());
    const auto cat = suggestedImageName(QStringLiteral("cat.jpeg"), 7);
    EXPECT_EQ(cat.baseName, QStringLiteral("cat"));
    EXPECT_EQ(cat.extension, QStringLiteral("jpeg"));
    // Without a name the number passed in is appended to IMG_ and the extension falls back to png;
    // with cat.jpeg the 7 goes unused.
    const auto none = suggestedImageName(QString(), 1700000000000);
    EXPECT_EQ(none.baseName, QStringLiteral("IMG_1700000000000"));
    EXPECT_EQ(none.extension, QStringLiteral("png"));
    EXPECT_EQ(decodeBase64OrNull(QStringLiteral("aGk=")), QByteArray("hi"));
    // A character outside the alphabet makes the whole text invalid. Qt's default decoding would
    // skip it and return wrong bytes.
    EXPECT_EQ(decodeBase64OrNull(QStringLiteral("a*k=")), std::nullopt);
}

TEST(MediaEmbedActionsTest, OnlyHttpAddressesAnsweredWithTwoHundredGiveBytes) {
    testing_support::TestServer server;
    ASSERT_TRUE(server.listen());
    server.on(QStringLiteral("img/a.png"), QString(), testing_support::Response::raw("PNGBYTES", 200, "image/png"));
    server.on(QStringLiteral("img/gone.png"), QString(), testing_support::Response::raw("", 404));
    const QString base = server.url().toString();
    EXPECT_EQ(testing_support::awaitTask(downloadImageBytes(base + QStringLiteral("img/a.png"))), QByteArray("PNGBYTES"));
    EXPECT_EQ(testing_support::awaitTask(downloadImageBytes(base + QStringLiteral("img/gone.png"))), std::nullopt);
    // A scheme that merely begins with http must not pass, so a test on the prefix is not enough.
    EXPECT_EQ(testing_support::awaitTask(downloadImageBytes(QStringLiteral("httpfoo://x/a.png"))), std::nullopt);
    EXPECT_EQ(testing_support::awaitTask(downloadImageBytes(QStringLiteral("file:///etc/passwd"))), std::nullopt);
}

}  // namespace

#include "content/media/media_embed_transfer.h"
#include "platform/richtext/clipboard_bridge.h"

namespace {

// Holds what was written and offers no HTML; images switches picture support on for the later part
// of the test. readText gives the latest text, or nothing before the first write.
class TextOnlyClipboard final : public platform::richtext::ClipboardBridge {
public:
    bool supportsHtml() const override { return false; }
    bool supportsImage() const override { return images; }
    QCoro::Task<std::optional<QString>> readText() override { co_return texts.isEmpty() ? std::nullopt : std::optional(texts.last()); }
    QCoro::Task<std::optional<QString>> readHtml() override { co_return std::nullopt; }
    QCoro::Task<std::optional<platform::richtext::ClipboardImage>> readImage() override { co_return std::nullopt; }
    QCoro::Task<> writeText(QString text) override {
        texts << text;
        co_return;
    }
    QCoro::Task<> writeHtmlAndText(QString, QString) override { co_return; }
    QCoro::Task<> writeImage(QByteArray bytes, QString) override {
        image = bytes;
        co_return;
    }
    bool images = false;
    QStringList texts;
    QByteArray image;
};

TEST(MediaEmbedTransferTest, CopyingFallsBackToTheFileNameAndKeepsARemoteSourceForPaste) {
    TextOnlyClipboard clipboard;
    platform::richtext::ClipboardBridgeOverride use(clipboard);
    auto controller = platform::richtext::RichTextController::create();
    QStringList reports;
    const auto report = [&](const QString& text) { reports << text; };
    const auto loader = []() -> QCoro::Task<std::optional<QByteArray>> { co_return QByteArray("PNG"); };
    testing_support::awaitTask(copyImageToClipboard(controller, QStringLiteral("width: 10;"), loader,
                                                    QStringLiteral("https://x/a.png"), QStringLiteral("图.png"), report));
    // Without picture support an empty text is written first and the file name second. The image's
    // address stays with the controller as an attachment.
    EXPECT_EQ(clipboard.texts, (QStringList{QString(), QStringLiteral("图.png")}));
    EXPECT_EQ(reports, QStringList{QStringLiteral("已复制文件名")});
    const auto* copied = controller->attachment<CopiedImage>(kCopiedImageAttachment);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->source, QStringLiteral("https://x/a.png"));
    reports.clear();
    // With neither an address nor a file name there is nothing to fall back on, so the copy is
    // reported as unsupported.
    testing_support::awaitTask(copyImageToClipboard(controller, {}, loader, std::nullopt, std::nullopt, report));
    EXPECT_EQ(reports, QStringList{QStringLiteral("当前运行环境不支持复制图片")});
    clipboard.images = true;
    reports.clear();
    testing_support::awaitTask(copyImageToClipboard(controller, {}, loader, std::nullopt, std::nullopt, report));
    EXPECT_EQ(clipboard.image, QByteArray("PNG"));
    EXPECT_EQ(reports, QStringList{QStringLiteral("已复制图片")});
}

}  // namespace
