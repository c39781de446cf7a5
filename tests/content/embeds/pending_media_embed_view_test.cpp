/*
 * Checks how media that is not yet uploaded shows inside a rich text editor: its size, its status
 * badge, its menus and its place on the line. Tests make uploads in memory, put placeholders for
 * them into a document and read the widget back from the editor by document offset. The badge
 * draws on the container's pending media notifier, while the picture comes from the upload handed
 * to the embed builders, so either can be present without the other. Menu tests go through real
 * dialogs under the shared host, and must wait for one dialog to go before looking for the next.
 * Two tests also save renders in the light and dark themes.
 */
#include "content/embeds/pending_media_embed_view.h"

#include "content/embeds/media_embed_builders.h"

#include "account/pages/pages_fixture.h"
#include "content/format/media_rewrites.h"
#include "content/media/pending_media_notifier.h"
#include "content/media/pending_media_status_badge.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/png_bytes.h"
#include "support/render_output.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using content::embeds::PendingMediaEmbedWidget;
using content::media::PendingMediaKind;
using content::media::PendingMediaStatus;
using content::media::PendingMediaUpload;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;

using testing_support::pngBytes;

// For a 400 by 200 picture, one stored side fixes the other by the aspect: width 300 gives 300 *
// 200 / 400 = 150, height 100 gives 100 * 400 / 200 = 200. Two stored sides are taken as they are,
// even when they distort (300 by 50). Whatever is wider than the line shrinks as a whole: 600 by
// 300 on a line of 300 becomes 300 by 150.
TEST(PendingImageSize, FollowsTheStoredSizesAndThePicturesAspect) {
    struct Case {
        std::optional<double> width, height;
        double line;
        QSizeF expected;
    };
    const QSizeF natural(400, 200);
    for (const auto& c : {Case{300, std::nullopt, 800, {300, 150}}, Case{std::nullopt, 100, 800, {200, 100}},
                          Case{300, 50, 800, {300, 50}}, Case{std::nullopt, std::nullopt, 800, {400, 200}},
                          Case{std::nullopt, std::nullopt, 100, {100, 50}}, Case{600, 300, 300, {300, 150}}}) {
        // In the failure message -1 marks a size that was not stored.
        EXPECT_EQ(content::embeds::pendingImageSize(natural, c.width, c.height, c.line), c.expected)
            << c.width.value_or(-1) << " " << c.height.value_or(-1) << " " << c.line;
    }
}

// Adds to the pages fixture what the embed tests share: uploads of one random spectrum, an editor
// over them, and access to the widgets and dialogs that result. The controller and the removed
// list outlive the helper calls so that a test can check the document and the callbacks
// afterwards.
class PendingMediaEmbedViewTest : public account_pages_testing::PagesTest {
protected:
    void TearDown() override {
        // The cache file of this test's spectrum goes again.
        auto* notifier = container->read(content::media::pendingMediaProvider.notifier()).get();
        // Uploads are removed first and the write is awaited next, while the container still
        // exists; the base class takes its turn last.
        for (const auto& upload : notifier->current().uploads) notifier->remove(upload.embedUuid);
        awaitPersisted();
        PagesTest::TearDown();
    }
    void awaitPersisted() {
        bool done = false;
        // The notifier and the flag go in as parameters, not captures: a coroutine keeps its
        // parameters in its own frame, but captures would die with the temporary lambda. The
        // shared pointer also keeps the notifier alive until the write is done.
        platform::async::startDetached(
            [](std::shared_ptr<content::media::PendingMediaNotifier> notifier, bool* done) -> QCoro::Task<> {
                co_await notifier->persisted();
                *done = true;
            }(container->read(content::media::pendingMediaProvider.notifier()), &done),
            QStringLiteral("test persist"));
        waitUntil([&] { return done; });
    }

    // Every call draws a new embed id and node id, so two uploads of one test are distinct; only
    // the spectrum is shared. The upload is not registered anywhere: a test that wants a badge has
    // to pass it to the notifier itself.
    PendingMediaUpload upload(PendingMediaKind kind, QByteArray bytes, QString fileName) {
        PendingMediaUpload made;
        made.embedUuid = protocol::Uuid::v4().toString();
        made.nodeId = protocol::Uuid::v4();
        made.spectrumId = spectrumId;
        made.kind = kind;
        made.contentType = kind == PendingMediaKind::image ? QStringLiteral("image/png") : QStringLiteral("video/mp4");
        made.fileName = std::move(fileName);
        made.bytes = std::move(bytes);
        return made;
    }

    // An editor over "before <placeholder> after", in the window.
    RichTextEditor* editorOver(const std::vector<PendingMediaUpload>& uploads, const Json& attributes = {},
                               bool readOnly = false) {
        // The leading text fills offsets 0 and 1 and an embed counts as one character, so the
        // first upload is at offset 2, the second at 3. The tests rely on these offsets.
        Delta document;
        document.insert("前 ");
        for (const auto& each : uploads)
            document.insertEmbed(
                content::format::pendingMediaEmbedValue(each.embedUuid, content::media::pendingMediaKindName(each.kind)),
                attributes);
        document.insert(" 后\n");
        // Replaces the controller of an earlier call, so the member belongs to the newest editor.
        controller = RichTextController::create(document);
        auto* editor = new RichTextEditor(controller);
        // Records each removal the builders report; a test can tell from it whether the upload
        // itself was given up or just one embed.
        editor->setEmbedBuilders(content::embeds::pendingMediaEmbedBuilders(
            uploads, [this](const QString& embedUuid) { removed.push_back(embedUuid); }));
        editor->setEditorReadOnly(readOnly);
        show(editor);
        // Lets the event loop run before a test asks for the embed views and their widgets.
        QTest::qWait(50);
        return editor;
    }
    // Gives null both when there is no view at the offset and when the view hosts some other
    // widget, so tests can assert on one pointer.
    PendingMediaEmbedWidget* widgetAt(RichTextEditor* editor, qint64 offset) {
        auto* view = editor->embedViewAt(offset);
        return view ? qobject_cast<PendingMediaEmbedWidget*>(view->hostedWidget()) : nullptr;
    }
    // Returns the first dialog found under the host, which may be one that is still closing.
    // Callers that open a second dialog wait for the first to disappear, or compare pointers.
    platform::ui::Dialog* openDialog() {
        waitUntil([&] { return host->findChild<platform::ui::Dialog*>() != nullptr; });
        return host->findChild<platform::ui::Dialog*>();
    }
    // Buttons without text are left out, so the lists compared in the tests hold only labelled
    // actions.
    static QStringList buttonTexts(platform::ui::Dialog* dialog) {
        QStringList texts;
        for (auto* button : dialog->findChildren<platform::ui::Button*>())
            if (!button->text().isEmpty()) texts << button->text();
        return texts;
    }
    static platform::ui::Button* button(platform::ui::Dialog* dialog, const QString& text) {
        for (auto* each : dialog->findChildren<platform::ui::Button*>())
            if (each->text() == text) return each;
        return nullptr;
    }

    // Falls between 900000 and 989999, since the bound is exclusive; this makes it unlikely that
    // two tests meet in the same spectrum's cache file.
    std::int64_t spectrumId = 900000 + QRandomGenerator::global()->bounded(90000);
    std::shared_ptr<RichTextController> controller;
    std::vector<QString> removed;
};

// The picture shows from the local bytes at the style's width; the badge
// follows the upload's status and goes with the upload, the picture stays.
TEST_F(PendingMediaEmbedViewTest, ShowsTheLocalPictureAndItsBadgeFollowsTheUpload) {
    auto picture = upload(PendingMediaKind::image, pngBytes(40, 20, Qt::red), QStringLiteral("红.png"));
    auto* notifier = container->read(content::media::pendingMediaProvider.notifier()).get();
    notifier->addUpload(picture);
    auto* editor = editorOver({picture}, Json{{"style", "width: 300;"}});
    auto* widget = widgetAt(editor, 2);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->showsImage());
    // The style's 300 is kept because the line has 500 to give, and the height follows the 40 by
    // 20 picture: 300 * 20 / 40 = 150.
    EXPECT_EQ(editor->embedViewAt(2)->size(500), QSizeF(300, 150));
    EXPECT_EQ(widget->storedWidth(), 300);
    EXPECT_FALSE(widget->storedHeight());
    waitUntil([&] { return widget->badge()->isVisible(); });
    EXPECT_EQ(widget->badge()->status(), PendingMediaStatus::awaitingSync);
    // From here on the badge is read straight after each call with no wait between, so it has to
    // follow the notifier within the call itself.
    notifier->markReadyToUpload(picture.embedUuid);
    notifier->markUploading(picture.embedUuid);
    EXPECT_EQ(widget->badge()->status(), PendingMediaStatus::uploading);
    notifier->markFailed(picture.embedUuid, QStringLiteral("上传失败"));
    EXPECT_EQ(widget->badge()->status(), PendingMediaStatus::failed);
    EXPECT_EQ(widget->badge()->toolTip(), QStringLiteral("上传失败"));
    // With the upload gone from the notifier the widget still holds its own picture, which is why
    // only the badge disappears.
    notifier->remove(picture.embedUuid);
    EXPECT_FALSE(widget->badge()->isVisible());
    EXPECT_TRUE(widget->showsImage());
    EXPECT_EQ(content::embeds::PendingMediaEmbedBuilder(picture, {}).plainText({}),
              QStringLiteral("[pending_media:image]"));
}

// A video (and a picture whose bytes do not decode) shows no player: a
// file tile, and "图片加载失败: " with the reason.
TEST_F(PendingMediaEmbedViewTest, AVideoIsAFileTileAndUndecodableBytesSayWhy) {
    auto clip = upload(PendingMediaKind::video, QByteArray(64, 'v'), QStringLiteral("实验录像.mp4"));
    auto broken = upload(PendingMediaKind::image, QByteArray("not a picture"), QStringLiteral("坏.png"));
    auto* editor = editorOver({clip, broken});
    auto* tile = widgetAt(editor, 2);
    auto* failed = widgetAt(editor, 3);
    ASSERT_TRUE(tile && failed);
    EXPECT_FALSE(tile->showsImage());
    // The tile has a fixed height of 48, where a picture's height would follow from its width.
    EXPECT_EQ(editor->embedViewAt(2)->size(500).height(), 48);
    EXPECT_FALSE(failed->showsImage());
    EXPECT_FALSE(failed->decodeError().isEmpty());
    // Not in the pending media: no badge.
    EXPECT_FALSE(tile->badge()->isVisible());
}

// A read-only video offers only its file name; an editable one its removal
// too, after "确认删除视频", with "已移除待同步媒体" and the callback.
TEST_F(PendingMediaEmbedViewTest, AVideosMenuCopiesItsNameAndRemovesItOnceConfirmed) {
    auto clip = upload(PendingMediaKind::video, QByteArray(64, 'v'), QStringLiteral("实验录像.mp4"));
    {
        // The read-only editor gets a block of its own; the editable one below is built anew with
        // the same upload.
        auto* editor = editorOver({clip}, {}, true);
        widgetAt(editor, 2)->openActions();
        auto* menu = openDialog();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(buttonTexts(menu), QStringList{QStringLiteral("复制")});
        QTest::mouseClick(button(menu, QStringLiteral("复制")), Qt::LeftButton);
        waitUntil([&] { return toastTitles().contains(QStringLiteral("已复制文件名")); });
        // The menu must be gone before the next one opens, or openDialog could return this closing
        // one.
        waitUntil([&] { return host->findChild<platform::ui::Dialog*>() == nullptr; });
    }
    auto* editor = editorOver({clip});
    widgetAt(editor, 2)->openActions();
    auto* menu = openDialog();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(buttonTexts(menu), (QStringList{QStringLiteral("复制"), QStringLiteral("删除")}));
    QTest::mouseClick(button(menu, QStringLiteral("删除")), Qt::LeftButton);
    // The menu may still be there when the confirmation opens, so a dialog counts only if it is
    // another one than the menu and has the delete button.
    waitUntil([&] {
        auto* confirm = host->findChild<platform::ui::Dialog*>();
        return confirm && confirm != menu && button(confirm, QStringLiteral("删除"));
    });
    auto* confirm = host->findChild<platform::ui::Dialog*>();
    EXPECT_EQ(confirm->titleLabel()->text(), QStringLiteral("确认删除视频"));
    QTest::mouseClick(button(confirm, QStringLiteral("删除")), Qt::LeftButton);
    waitUntil([&] { return !removed.empty(); });
    EXPECT_EQ(removed, std::vector<QString>{clip.embedUuid});
    // The document had 6 characters: two of text, the embed, two more of text and the line end.
    // Only the embed is gone.
    EXPECT_EQ(controller->length(), 5);  // "前  后\n"
    waitUntil([&] { return toastTitles().contains(QStringLiteral("已移除待同步媒体")); });
}

// An image's menu is the media menu: its removal drops the embed at once.
TEST_F(PendingMediaEmbedViewTest, AnImagesMenuRemovesItAndOffersOnlyCopyAndViewWhenReadOnly) {
    auto picture = upload(PendingMediaKind::image, pngBytes(40, 20, Qt::blue), QStringLiteral("蓝.png"));
    {
        auto* editor = editorOver({picture}, {}, true);
        widgetAt(editor, 2)->openActions();
        auto* menu = openDialog();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(buttonTexts(menu), (QStringList{QStringLiteral("复制"), QStringLiteral("查看")}));
        // Closes the menu without choosing an action, so the document and the clipboard play no
        // part in the second half.
        platform::ui::closeModalOf(menu);
        waitUntil([&] { return host->findChild<platform::ui::Dialog*>() == nullptr; });
    }
    // Both embeds carry the same embed id, since one upload is passed twice.
    auto* editor = editorOver({picture, picture});
    widgetAt(editor, 2)->openActions();
    auto* menu = openDialog();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(button(menu, QStringLiteral("删除")), Qt::LeftButton);
    // Two copies of the embed: one goes, the upload stays referenced.
    waitUntil([&] { return toastTitles().contains(QStringLiteral("已移除待同步媒体")); });
    // The callback reports an upload only when no embed refers to it any more. Here 7 characters
    // become 6, and the remaining copy still needs the upload.
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(controller->length(), 6);
}

// Puts three states into one picture: an image that waits for its sync, a video being uploaded
// with a name too long for a short tile, and an image that cannot be decoded and has no badge
// because it is never added to the notifier.
TEST_F(PendingMediaEmbedViewTest, RendersThePictureWithItsBadgeAndTheFileTileInLightAndDark) {
    auto picture = upload(PendingMediaKind::image, pngBytes(160, 90, QColor(0x3B, 0x82, 0xF6)), QStringLiteral("图.png"));
    auto clip = upload(PendingMediaKind::video, QByteArray(64, 'v'), QStringLiteral("一段很长很长的实验录像文件名称.mp4"));
    auto broken = upload(PendingMediaKind::image, QByteArray("x"), QStringLiteral("坏.png"));
    auto* notifier = container->read(content::media::pendingMediaProvider.notifier()).get();
    notifier->addUpload(picture);
    notifier->addUpload(clip);
    notifier->markReadyToUpload(clip.embedUuid);
    notifier->markUploading(clip.embedUuid);
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        auto* editor = editorOver({picture, clip, broken});
        scope->resize(480, 420);
        QTest::qWait(100);
        EXPECT_TRUE(widgetAt(editor, 2)->badge()->isVisible());
        EXPECT_TRUE(testing_support::saveRender(*scope, brightness == platform::ui::Brightness::dark
                                                            ? QStringLiteral("pending_media_embeds_dark")
                                                            : QStringLiteral("pending_media_embeds_light")));
    }
}

// A tall picture inserted at the end of a line of text, pending or stored:
// it sits on that line beside the text, the pending one's widget where the
// document put it, and the next line follows right below it.
TEST_F(PendingMediaEmbedViewTest, ATallPictureAfterTextSitsOnItsLine) {
    auto picture = upload(PendingMediaKind::image, pngBytes(640, 360, QColor(0x3B, 0x82, 0xF6)), QStringLiteral("图.png"));
    container->read(content::media::pendingMediaProvider.notifier())->addUpload(picture);
    // The stored picture travels inside a data URL, so it shows without any network.
    const Json stored{{"image", QStringLiteral("data:image/png;base64,%1")
                                    .arg(QString::fromLatin1(pngBytes(640, 360, QColor(0x22, 0xC5, 0x5E)).toBase64()))
                                    .toStdString()}};
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        controller = RichTextController::create(
            Delta()
                .insert("第一行正文")
                .insertEmbed(content::format::pendingMediaEmbedValue(picture.embedUuid, QStringLiteral("image")))
                .insert("\n第二行正文")
                .insertEmbed(stored)
                .insert("\n之后的内容\n"));
        auto* editor = new RichTextEditor(controller);
        auto builders = content::embeds::pendingMediaEmbedBuilders({picture}, {});
        // The pending builders do not cover stored images; the image builder is added so that both
        // lines of the document have a picture.
        builders.push_back(std::make_shared<content::embeds::ImageEmbedBuilder>());
        editor->setEmbedBuilders(builders);
        show(editor);
        // At 520 the window is narrower than the 640 of the pictures, so both have to shrink to
        // stay within the viewport.
        scope->resize(520, 640);
        QTest::qWait(100);
        // Layout positions are in document coordinates; taking off the scroll value turns them
        // into viewport coordinates, which embedRect is compared with.
        const auto lineTop = [&](int blockNumber) {
            const QTextBlock block = editor->document()->findBlockByNumber(blockNumber);
            return block.layout()->position().y() + block.layout()->lineAt(0).y() - editor->verticalScrollBar()->value();
        };
        for (const int block : {0, 1}) {
            SCOPED_TRACE(block);
            // Both lines begin with five characters of text, so the picture is five past the
            // block's start: offset 5 in the first block and 7 + 5 = 12 in the second.
            const qint64 at = editor->document()->findBlockByNumber(block).position() + 5;
            const QRectF rect = editor->embedRect(at);
            ASSERT_GT(rect.height(), 100);
            EXPECT_NEAR(rect.top(), lineTop(block), 1);
            EXPECT_LE(rect.right(), editor->viewport()->width());
            // The next line may start at most 6 pixels from the picture's bottom; a gap or an
            // overlap beyond that means the line did not take the picture's height.
            EXPECT_NEAR(lineTop(block + 1), rect.bottom(), 6);
        }
        // Widgets have whole-pixel geometry, so the embed's rectangle is rounded outwards before
        // the two are compared.
        EXPECT_EQ(widgetAt(editor, 5)->geometry(), editor->embedRect(5).toAlignedRect());
        EXPECT_TRUE(testing_support::saveRender(*scope, brightness == platform::ui::Brightness::dark
                                                            ? QStringLiteral("tall_pictures_after_text_dark")
                                                            : QStringLiteral("tall_pictures_after_text_light")));
    }
}

}  // namespace
