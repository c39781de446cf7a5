// The author's own previews show the uploads still waiting in this run from
// their local bytes, each only in the text it was made for; a preview-only
// text (a reader's, a product's) never does.
#include "account/pages/pages_fixture.h"

#include "content/embeds/pending_media_embed_view.h"
#include "content/format/media_rewrites.h"
#include "content/media/pending_media_notifier.h"
#include "content/tables/install_content_tables.h"
#include "content/tables/table_image_run_factory.h"
#include "learning/views/table_image_runs.h"
#include "learning/preview/preview_embed_builders.h"
#include "learning/preview/section_preview_content.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/theme_presets.h"
#include "protocol/models/spectrum.h"
#include "support/png_bytes.h"
#include "support/server/await_task.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace learning::preview {
namespace {

namespace models = protocol::models;
using content::media::PendingMediaKind;
using content::media::PendingMediaUpload;
using platform::json::Json;

// Default spectrum of both the uploads and the preview arguments, so an upload belongs to the
// shown spectrum unless a test passes another value.
constexpr std::int64_t kSpectrum = 987001;

// Fixture that queues pending uploads in the container's notifier, builds lecture nodes naming
// them, and shows those nodes in a preview. Tests judge the result either by the embed widgets
// that hold an image or by the pixels drawn.
class AuthorPreviewMediaTest : public account_pages_testing::PagesTest {
protected:
    // The uploads live in a notifier owned by the container, so they have to be removed, and their
    // writes awaited, before the base teardown runs.
    void TearDown() override {
        auto* notifier = container->read(content::media::pendingMediaProvider.notifier()).get();
        for (const auto& upload : notifier->current().uploads) notifier->remove(upload.embedUuid);
        // The cache writes end before the container goes.
        testing_support::awaitTask(notifier->persisted());
        PagesTest::TearDown();
    }
    // Queues an upload and returns the value that was queued, because its embed id is random and
    // tests need it to build the node's text. Without the optional arguments it is a lecture
    // upload: no problem content, and the default spectrum.
    PendingMediaUpload added(protocol::Uuid nodeId, models::DeltaType type, std::optional<protocol::Uuid> contentId = {},
                             std::int64_t spectrum = kSpectrum) {
        PendingMediaUpload upload;
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = nodeId;
        upload.spectrumId = spectrum;
        upload.deltaType = type;
        upload.problemContentId = contentId;
        upload.contentType = QStringLiteral("image/png");
        upload.fileName = QStringLiteral("插图.png");
        // All uploads carry the same 80 by 50 picture in one flat colour. Counting pixels
        // therefore shows that a picture is drawn but not which one; telling uploads apart takes
        // their embed ids.
        upload.bytes = testing_support::pngBytes(80, 50, Qt::darkCyan);
        container->read(content::media::pendingMediaProvider.notifier())->addUpload(upload);
        return upload;
    }
    // The lecture "前 <each placeholder> 后" of a section `nodeId`.
    static editor::NodePtr section(protocol::Uuid nodeId, const std::vector<PendingMediaUpload>& uploads) {
        // Two uploads give four inserts: the leading text, the two placeholders in the order
        // given, and the trailing text. The last insert ends in a newline because a delta document
        // has to close its final line.
        Json ops = Json::array({Json{{"insert", "前 "}}});
        for (const auto& upload : uploads)
            ops.push_back(Json{{"insert", content::format::pendingMediaEmbedValue(upload.embedUuid, QStringLiteral("image"))}});
        ops.push_back(Json{{"insert", " 后\n"}});
        // The node has no children and no problems, which leaves the lecture body as the sole
        // place a picture could appear.
        return models::ServerNode::create({.id = nodeId,
                                           .childrenIds = std::vector<protocol::Uuid>{},
                                           .title = QStringLiteral("精讲"),
                                           .kind = models::ServerNodeKind::section,
                                           .introBody = QString::fromStdString(platform::json::encode(Json{{"ops", ops}})),
                                           .problems = std::vector<models::Ptr<models::Problem>>{}});
    }
    // A lecture saved with `ops`, whose media index lists the upload.
    static editor::NodePtr savedLecture(protocol::Uuid nodeId, const PendingMediaUpload& upload, const Json& ops) {
        // The index entry carries the upload's key and content type but no URL, which is the state
        // of a saved picture that has not been uploaded yet.
        return models::ServerNode::create(
            {.id = nodeId,
             .childrenIds = std::vector<protocol::Uuid>{},
             .title = QStringLiteral("精讲"),
             .kind = models::ServerNodeKind::section,
             .introBody = QString::fromStdString(platform::json::encode(Json{{"ops", ops}})),
             .introBodyCosIndexes = std::vector<editor::CosIndexPtr>{models::CosIndex::create(
                 {.stringUuidKey = upload.embedUuid, .contentType = QStringLiteral("image/png")})},
             .problems = std::vector<models::Ptr<models::Problem>>{}});
    }
    // Renders whatever the scope shows at that moment, so a view must have been shown first. The
    // short wait lets the theme change reach the widgets, and the usual render theme is put back
    // at the end so later steps don't run in the dark one.
    void renderLightAndDark(const QString& name) {
        for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
            theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            QTest::qWait(60);
            account_pages_testing::render(
                *scope, name + (brightness == platform::ui::Brightness::dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
        }
        theme->setTheme(account_testing::renderTheme());
    }
    // Whether the shown lecture draws the uploads' dark cyan picture.
    bool drawsUploadsPicture(const editor::NodePtr& node, bool previewOnly) {
        // Shows the node in a fresh preview, grabs it and counts the pixels of the upload's
        // colour. Unlike a search for embed widgets, this works whichever widget or table cell
        // paints the picture.
        auto args = std::make_shared<PreviewContentArgs>(
            PreviewContentArgs{.spectrumId = kSpectrum, .node = node, .previewOnly = previewOnly});
        auto* view = show(new SectionPreviewContent(*container, args, PreviewContentState{.node = node}));
        scope->resize(520, 260);
        QTest::qWait(100);
        const QImage shot = view->grab().toImage();
        int matching = 0;
        // Only exact colour matches count, so blended edge pixels are ignored. At full size the
        // picture covers 80 x 50 = 4000 logical pixels, and the threshold of 200 leaves ample room
        // for scaling or clipping while still ruling out a few stray pixels.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == QColor(Qt::darkCyan)) ++matching;
        return matching > 200;
    }
    // The uploads the shown lecture draws from their local bytes.
    QStringList shownUploads(bool previewOnly, const editor::NodePtr& node) {
        // Returns the embed ids in the order the widgets are found. Each call shows a new preview,
        // so a render made afterwards captures the view of the latest call.
        auto args = std::make_shared<PreviewContentArgs>(
            PreviewContentArgs{.spectrumId = kSpectrum, .node = node, .previewOnly = previewOnly});
        auto* view = show(new SectionPreviewContent(*container, args, PreviewContentState{.node = node}));
        QTest::qWait(50);
        QStringList shown;
        // A widget can exist for a placeholder without having a picture to draw, so its presence
        // alone is not enough to count as shown.
        for (auto* widget : view->findChildren<content::embeds::PendingMediaEmbedWidget*>())
            if (widget->showsImage()) shown << widget->upload().embedUuid;
        return shown;
    }
};

// The text names all four uploads, and the three that must stay hidden each differ from the shown
// one in a single respect: the node, the kind of text (with its content id), or the spectrum. A
// failure thus points to the comparison that was missed.
TEST_F(AuthorPreviewMediaTest, TheAuthorsLectureShowsOnlyItsOwnPendingPicturesAndAReadersNone) {
    const auto nodeId = protocol::Uuid::v4();
    const auto mine = added(nodeId, models::DeltaType::introBody);
    const auto otherNode = added(protocol::Uuid::v4(), models::DeltaType::introBody);
    const auto aProblems = added(nodeId, models::DeltaType::problemContent, protocol::Uuid::v4());
    const auto otherSpectrum = added(nodeId, models::DeltaType::introBody, std::nullopt, kSpectrum + 1);
    const auto node = section(nodeId, {mine, otherNode, aProblems, otherSpectrum});
    EXPECT_EQ(shownUploads(false, node), QStringList{mine.embedUuid});
    scope->resize(520, 260);
    // This has to come before the preview-only call below, which replaces the view with one that
    // shows no pending picture.
    renderLightAndDark(QStringLiteral("author_lecture_preview_pending"));
    EXPECT_TRUE(shownUploads(true, node).isEmpty());
}

// Once saved, the lecture names a picture still waiting for the sync by its
// store key, which has no address yet.
TEST_F(AuthorPreviewMediaTest, APictureSavedBeforeTheSyncShowsFromItsLocalBytes) {
    const auto nodeId = protocol::Uuid::v4();
    const auto upload = added(nodeId, models::DeltaType::introBody);
    // The key joins the node id and the embed id, so the preview can find the waiting upload from
    // the stored text without any placeholder.
    const auto stored = QStringLiteral("cos://%1/%2").arg(nodeId.toString(), upload.embedUuid);
    const Json ops = Json::array({Json{{"insert", "前 "}}, Json{{"insert", Json{{"image", stored.toStdString()}}}},
                                  Json{{"insert", " 后\n"}}});
    const auto node = savedLecture(nodeId, upload, ops);
    // The same node is drawn twice and only the preview-only flag changes, so the differing
    // results come from that flag and not from the text or its index.
    EXPECT_TRUE(drawsUploadsPicture(node, false));
    EXPECT_FALSE(drawsUploadsPicture(node, true));
}

// A picture in a table cell, saved before the sync, names its upload by its
// embed id alone.
TEST_F(AuthorPreviewMediaTest, APictureInATableCellSavedBeforeTheSyncShowsFromItsLocalBytes) {
    // The program's tables, drawing their pictures through the reader's runs.
    content::tables::installContentTables();
    // The factory is registered process-wide rather than in the container, so the test must undo
    // it itself. The checks below are EXPECTs, which let the test run on to the reset at its end;
    // a failing ASSERT would skip it.
    content::tables::registerTableImageRunFactory(views::readerTableImageRunFactory());
    const auto nodeId = protocol::Uuid::v4();
    const auto upload = added(nodeId, models::DeltaType::introBody);
    // The smallest table that holds a picture: one row, one cell and one image run. The run gives
    // the bare embed id, with neither a placeholder value nor a store key around it.
    const Json table{{"id", "t-1"},
                     {"version", 1},
                     {"rows", Json::array({Json{{"cells", Json::array({Json{{"runs", Json::array({Json{
                                                                               {"type", "image"},
                                                                               {"embedUuid", upload.embedUuid.toStdString()},
                                                                               {"mimeType", "image/png"}}})}}})}}})}};
    // The table is encoded to a string first and then placed in the insert, so it ends up as JSON
    // text inside JSON once the whole body is encoded.
    const Json ops = Json::array({Json{{"insert", Json{{"table", platform::json::encode(table)}}}}, Json{{"insert", "\n"}}});
    const auto node = savedLecture(nodeId, upload, ops);
    EXPECT_TRUE(drawsUploadsPicture(node, false));
    renderLightAndDark(QStringLiteral("author_lecture_preview_table_pending"));
    EXPECT_FALSE(drawsUploadsPicture(node, true));
    content::tables::registerTableImageRunFactory(nullptr);
}

// Tests the ownership predicates on their own, without a container or widgets. The content's
// temporary id is padded with spaces on purpose: " t-7 " has to match an upload's "t-7", so the
// comparison must ignore surrounding blanks.
TEST(PendingUploadOwner, AProblemOwnsTheUploadsOfItsContentByIdOrTemporaryId) {
    const auto contentId = protocol::Uuid::v4();
    const auto content = models::ProblemContent::create({.id = contentId,
                                                         .content = QStringLiteral("[]"),
                                                         .answer = QStringLiteral("[]"),
                                                         .cosIndexes = std::vector<editor::CosIndexPtr>{},
                                                         .tempId = QStringLiteral(" t-7 ")});
    const auto problem = models::Problem::create({.content = content});
    // Builds an upload with just the three fields the predicates are tested on; the rest keep
    // their defaults.
    const auto upload = [](models::DeltaType type, std::optional<protocol::Uuid> id, std::optional<QString> temp) {
        PendingMediaUpload made;
        made.deltaType = type;
        made.problemContentId = id;
        made.problemContentTempId = temp;
        return made;
    };
    const auto owns = problemUploads(*problem);
    EXPECT_TRUE(owns(upload(models::DeltaType::problemContent, contentId, std::nullopt)));
    EXPECT_TRUE(owns(upload(models::DeltaType::problemContent, std::nullopt, QStringLiteral("t-7"))));
    // Neither the content id nor the temporary id agrees here. In the two cases above, one
    // matching id was enough with the other left unset.
    EXPECT_FALSE(owns(upload(models::DeltaType::problemContent, protocol::Uuid::v4(), QStringLiteral("t-8"))));
    // The content id matches, yet the upload was made for a lecture, so the kind of text has to be
    // checked as well as the id.
    EXPECT_FALSE(owns(upload(models::DeltaType::introBody, contentId, std::nullopt)));
    // A lecture upload is accepted without any content id, whereas the next line shows that a
    // problem's upload is refused even when it has one.
    EXPECT_TRUE(lectureUploads()(upload(models::DeltaType::introBody, std::nullopt, std::nullopt)));
    EXPECT_FALSE(lectureUploads()(upload(models::DeltaType::problemContent, contentId, std::nullopt)));
}

}  // namespace
}  // namespace learning::preview
