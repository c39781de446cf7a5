/*
 * Runs pictures and clips through the mind map's node editor, from the toolbar pick to the object
 * stored at a synchronisation, against a test server and a modelled object store. A picker with a
 * preset path answers the toolbar, so each pick becomes an entry in the pending media provider and
 * an embed in the edited field. Confirming the page saves the body, the sync command uploads what
 * it refers to, and the tests then compare three places: the map's state, the server's rows and
 * the store's objects. Tests that need the store install it before opening the spectrum. Waiting
 * is done by polling with time limits, since editors, uploads and loads finish on later turns of
 * the event loop.
 */
#include "body_fixture.h"

#include "app/palette/command_registry.h"
#include "spectrum_editor/session/services/pending_media_adapter.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_status_badge.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/stored_media_seed.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"

#include "content/format/stored_json.h"
#include "content/media/deferred_media_uploader.h"
#include "content/media/pending_media_notifier.h"
#include "content/toolbar/node_rich_toolbar.h"
#include "node_editor/actions/media_picker.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_content_editor.h"
#include "node_editor/body/problem_tabs_toolbar.h"
#include "node_editor/body/section_node_editor.h"
#include "node_editor/content/node_content_state.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"

#include <QImage>
#include <QRegularExpression>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {

using namespace node_body_testing;
using node_editor::NodeEditorConfirmPressSemantics;
using node_editor::body::ProblemNodeEditor;
namespace actions = node_editor::actions;

// Answers the toolbar's request for a file without a dialog. The fixture keeps a shared handle to
// the registered picker, so a test can point it at another file between two clicks.
class OneFilePicker final : public actions::MediaPicker {
public:
    // The coroutine has no suspension point, so the answer is there as soon as it is asked. The
    // kind of media asked for is ignored: what comes back is whatever path is set, and an unset
    // path comes back as no choice.
    QCoro::Task<std::optional<QString>> choose(actions::MediaPickKind, QWidget*) override {
        ++calls;
        std::optional<QString> chosen = path;
        co_return chosen;
    }
    // Read at the moment of the call, so it must be set before the toolbar button is clicked.
    std::optional<QString> path;
    int calls = 0;
};

class StemMediaTest : public NodeBodyTest {
protected:
    // The base fixture is set up first. A fatal failure here, such as a temporary folder that
    // could not be made, keeps the test body from running without a picture to pick.
    void SetUp() override {
        NodeBodyTest::SetUp();
        ASSERT_TRUE(files.isValid());
        QImage image(4, 4, QImage::Format_RGB32);
        // QImage leaves its pixels uninitialised, so they are filled before saving to give the
        // file a defined content.
        image.fill(Qt::red);
        picker->path = files.filePath(QStringLiteral("red.png"));
        ASSERT_TRUE(image.save(*picker->path));
        actions::setMediaPicker(picker);
    }
    // The picker and the pending media service are registered outside the fixture and would
    // outlast it, so both are cleared before the base fixture goes. Clearing the service also
    // covers the tests that never installed it.
    void TearDown() override {
        actions::setMediaPicker(nullptr);
        editor::registerPendingMediaService(nullptr);
        NodeBodyTest::TearDown();
    }
    // Finds a button by its visible text or its accessible name, so a button that shows only an
    // icon can be found as well. The labels are the Chinese ones the user sees, "插入图片" for
    // inserting a picture and "插入视频" for a video, and must follow the toolbar's wording.
    static platform::ui::Button* toolbarButton(content::toolbar::NodeRichToolbar* toolbar, const QString& label) {
        for (auto* button : toolbar->findChildren<platform::ui::Button*>())
            if (button->text() == label || button->accessibleName() == label) return button;
        return nullptr;
    }

    // The pending embed the stem shows for an upload, if any.
    static content::embeds::PendingMediaEmbedWidget* pendingEmbedOf(node_editor::body::BodyRichField* field,
                                                                     const QString& embedUuid) {
        // Compares the upload's key rather than taking the first embed, since a field may hold
        // several at once, such as a picture and a clip.
        for (auto* widget : field->editor()->findChildren<content::embeds::PendingMediaEmbedWidget*>())
            if (widget->upload().embedUuid == embedUuid) return widget;
        return nullptr;
    }
    // Searches the store's log for a successful GET of exactly this path. The PUT that uploaded
    // the object and a refused GET do not count, but a fetch from earlier in the same test does,
    // because the log is not cut at a starting point.
    [[nodiscard]] bool fetchedFromTheStore(const QString& path) const {
        for (const auto& request : objects.requests())
            if (request.method == "GET" && request.path == path && request.status == 200) return true;
        return false;
    }

    // A problem added in the node's open editor, shown, its stem focused:
    // the stem, or null when its editor did not come.
    static node_editor::body::BodyRichField* addedProblemStem(ProblemNodeEditor* body, int index) {
        // The toolbar's signal is emitted directly in place of a click. The new editor arrives
        // later, so it is polled for at the index the problem will take, which is the number of
        // problems before the addition.
        emit body->toolbar()->addRequested();
        if (!QTest::qWaitFor([&] { return body->editorAt(index); }, 5000)) return nullptr;
        // The order matters: the problem is selected so that its stem is shown, the stem takes the
        // focus, and the events are then processed so that the toolbar, which shows only for a
        // stem in use, is there for the caller to click.
        body->selectProblem(index);
        auto* stem = body->editorAt(index)->stemField();
        stem->editor()->setFocus();
        QCoreApplication::processEvents();
        return stem;
    }
    // The picked picture inserted into the field, the page confirmed and
    // the spectrum synchronised: the upload's key, empty when a step failed.
    QString insertPictureAndSync(node_editor::body::BodyRichField* field) {
        // The sync command runs only after a confirmed page, so an empty key tells the caller that
        // no synchronisation took place either.
        const QString key = insertPictureAndConfirm(field);
        if (!key.isEmpty())
            testing_support::awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext()));
        return key;
    }
    // The same up to the sync.
    QString insertPictureAndConfirm(node_editor::body::BodyRichField* field) {
        // Reads the provider anew at each call and returns a copy of the list, so the waits below
        // see uploads added after the lambda was made.
        const auto uploads = [&] { return container->read(content::media::pendingMediaProvider).uploads; };
        // Counted before the click so that the helper also works while older uploads are still
        // waiting: with 2 in the list it waits for 3.
        const auto before = uploads().size();
        QTest::mouseClick(toolbarButton(field->toolbar(), QStringLiteral("插入图片")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return uploads().size() == before + 1; }, 5000)) return {};
        // A new upload joins the end of the list, so the last entry is the one this click made.
        const QString key = uploads().back().embedUuid;
        runFrames();
        QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
        // The page's opening task becomes ready once the confirmation has closed it. Only then is
        // the edited body in the map, where a sync can find the reference to the upload.
        if (!QTest::qWaitFor([&] { return opening->isReady(); }, 5000)) return {};
        return key;
    }

    // Holds the files to pick, and in one test a copy of the program's folders; it is deleted
    // along with the fixture.
    QTemporaryDir files;
    std::shared_ptr<OneFilePicker> picker = std::make_shared<OneFilePicker>();
    testing_support::ObjectStoreModel objects;
    // Null until installObjectStore() has run. It is declared after the store it is built with, so
    // it is destroyed before that store.
    std::unique_ptr<testing_support::PendingMediaCalls> media;
    // The object store and the media calls on the test server.
    void installObjectStore() {
        ASSERT_TRUE(objects.listen());
        // The session's seam to the pending media, as the program registers it.
        editor::installPendingMediaAdapter();
        media = std::make_unique<testing_support::PendingMediaCalls>(accounts, *model, objects);
        media->install(server);
    }
};

// The whole road in the editor: the picked picture shows at once as its
// pending embed (not a chip), the sync sends it to the object store and
// charges it once, and the embed keeps showing the picture, its badge gone.
TEST_F(StemMediaTest, APickedPictureShowsAsItsPendingEmbedUntilTheSyncHasStoredIt) {
    installObjectStore();
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(0)->stemField();
    // Its toolbar shows once the stem is in use.
    stem->editor()->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(toolbarButton(stem->toolbar(), QStringLiteral("插入图片")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->read(content::media::pendingMediaProvider).uploads.empty(); },
                                5000));
    const auto upload = container->read(content::media::pendingMediaProvider).uploads.back();
    // A QPointer becomes null if the editor rebuilds its embeds and deletes this widget, where a
    // plain pointer would go on pointing at freed memory.
    QPointer<content::embeds::PendingMediaEmbedWidget> shown(pendingEmbedOf(stem, upload.embedUuid));
    ASSERT_TRUE(shown) << "the placeholder shows as a chip";
    EXPECT_TRUE(shown->showsImage());
    // The badge is given its own time to appear, as it may show later than the picture. Its status
    // must still be the waiting one, because nothing has been synchronised yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->badge()->isVisible(); }, 2000));
    EXPECT_EQ(shown->badge()->status(), content::media::PendingMediaStatus::awaitingSync);

    runFrames();
    QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    testing_support::awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext()));
    // An upload leaves the provider's list when it has been stored and confirmed, so an empty list
    // is the sign to look into the store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(content::media::pendingMediaProvider).uploads.empty(); },
                                20000));
    // An object's path is made from the spectrum's id, the author and the upload's key. 1001 is
    // the spectrum these tests open.
    const auto path = testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, upload.embedUuid);
    ASSERT_NE(objects.object(path), nullptr);
    QFile picked(*picker->path);
    ASSERT_TRUE(picked.open(QIODevice::ReadOnly));
    EXPECT_EQ(objects.object(path)->bytes, picked.readAll());
    EXPECT_EQ(media->confirmations().size(), 1u);
    // Confirmations are looked up by key, so a second one for the same picture might not show in
    // their number. The count of calls catches a repeat.
    EXPECT_EQ(media->confirmCalls(), 1);
}

// Opening a stem whose stored addresses expired signs them again: the
// pictures come from the object store, none refused.
TEST_F(StemMediaTest, ExpiredAddressesOfTheStemsStoredMediaAreSignedAgainOnOpening) {
    installObjectStore();
    testing_support::seedStoredMedia(*model, objects, 1001, QByteArray("clip"));
    (void)openLoaded();
    const auto node = firstProblemNode();
    const auto content = node->problems()[0]->content();
    ASSERT_GE(content->cosIndexes().size(), 2u) << "the seed put a picture and a clip into the first stem";
    // The seed puts the picture and then the clip at the end of the index, so the picture is the
    // last entry but one: with 2 entries it is entry 0, with 5 it is entry 3.
    const auto picture = content->cosIndexes()[content->cosIndexes().size() - 2];
    // Checks the starting point: if the seeded address were still valid, the picture would load
    // without being signed again and the test would prove nothing.
    ASSERT_TRUE(content::format::signedUrlNeedsRefresh(*picture->stringUrl(), QDateTime::currentDateTimeUtc()));
    const auto path = testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, picture->stringUuidKey());
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fetchedFromTheStore(path); }, 10000));
    // Goes through the whole log and not just the picture's path, so a single request made with an
    // old address, the clip's included, fails the test.
    for (const auto& request : objects.requests()) EXPECT_NE(request.status, 403) << request.path.toStdString();
    // Addresses signed again are no edit of the node.
    runFrames();
    EXPECT_NE(host->findChild<node_editor::NodeEditPage*>()->confirmState().semantics,
              NodeEditorConfirmPressSemantics::commitSave);
}

// The problems open with their stored addresses already signed again, so
// the stem's first builders load the pictures (no skeleton waiting for a
// refresh after the editor showed).
TEST_F(StemMediaTest, TheNodesProblemsOpenWithTheirExpiredAddressesSignedAgain) {
    installObjectStore();
    testing_support::seedStoredMedia(*model, objects, 1001, QByteArray("clip"));
    (void)openLoaded();
    const auto node = firstProblemNode();
    // The list is taken before the editor opens, to be compared by key and position with what the
    // editor received.
    const auto expired = node->problems()[0]->content()->cosIndexes();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    // The page's own arguments form the provider's key, so the read gives the content this page
    // was opened with and does not start another load.
    const auto args = host->findChild<node_editor::NodeEditPage*>()->inputs().args;
    const auto loaded = container->read(node_editor::editContentProvider(node_editor::EditContentKey{args}));
    // There is no waiting here on purpose: the content must already be loaded, with its addresses
    // signed, by the time the body exists.
    ASSERT_TRUE(loaded.valueOrNull());
    const auto opened = loaded.valueOrNull()->problems[0]->content()->cosIndexes();
    // Equal sizes are required before the loop pairs the entries of both lists by position.
    ASSERT_EQ(opened.size(), expired.size());
    // Taken once, so that all addresses are judged against the same instant.
    const auto now = QDateTime::currentDateTimeUtc();
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i]->stringUuidKey(), expired[i]->stringUuidKey()) << "the order is kept";
        EXPECT_FALSE(content::format::signedUrlNeedsRefresh(opened[i]->stringUrl().value_or(QString()), now))
            << opened[i]->stringUuidKey().toStdString();
    }
}

// Follows the image button as far as the saved content, with no object store and no
// synchronisation. The pick alone must record the upload under its node and content and give the
// page something to save; confirming must then write the index entry and the reference.
TEST_F(StemMediaTest, TheStemsImageButtonRecordsAPendingUploadAndConfirmSavesItsReference) {
    (void)openLoaded();
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    auto* stem = body->editorAt(0)->stemField();
    stem->editor()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(stem->toolbar());
    auto* image = toolbarButton(stem->toolbar(), QStringLiteral("插入图片"));
    ASSERT_TRUE(image);
    // Taken before the pick, because the seeded content may already have index entries; after the
    // save exactly one more is expected.
    const auto indexBefore = node->problems()[0]->content()->cosIndexes().size();
    runFrames();
    // This is the baseline for the same check after the pick. Without it, a page that offered to
    // save from the start would pass.
    EXPECT_NE(host->findChild<node_editor::NodeEditPage*>()->confirmState().semantics,
              NodeEditorConfirmPressSemantics::commitSave) << "opening alone is no edit";
    QTest::mouseClick(image, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->read(content::media::pendingMediaProvider).uploads.empty(); },
                                5000));
    EXPECT_EQ(picker->calls, 1);
    const auto upload = container->read(content::media::pendingMediaProvider).uploads.back();
    EXPECT_EQ(upload.nodeId, node->id());
    EXPECT_EQ(upload.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(upload.problemContentId, node->problems()[0]->content()->id());
    // The key must be in the field's document itself. An upload that was recorded but never
    // inserted would satisfy the checks above.
    EXPECT_TRUE(stem->controller()->document().toJson().dump().find(upload.embedUuid.toStdString()) != std::string::npos);
    EXPECT_EQ(lastToast().first, QStringLiteral("图片已插入"));
    runFrames();
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    EXPECT_EQ(editPage->confirmState().semantics, NodeEditorConfirmPressSemantics::commitSave);

    QTest::mouseClick(editPage->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    // The node is looked up again by its id, since the one fetched at the start still shows the
    // content from before the edit.
    const auto saved = state().findNode(node->id())->problems()[0]->content();
    // The index keeps the upload's entry, and the stem refers to it under the content's id.
    ASSERT_EQ(saved->cosIndexes().size(), indexBefore + 1);
    EXPECT_EQ(saved->cosIndexes().back()->stringUuidKey(), upload.embedUuid);
    const auto reference = QStringLiteral("cos://%1/%2").arg(saved->id()->toString(), upload.embedUuid);
    EXPECT_TRUE(saved->content().contains(reference)) << saved->content().toStdString();
}

// A section body's seeded picture: its expired address is signed again at
// opening, and the picture comes from the object store.
TEST_F(StemMediaTest, ASectionBodysExpiredPictureIsSignedAgainOnOpening) {
    installObjectStore();
    // An empty clip is passed here, so the seeded picture is the last index entry, and back()
    // below finds it.
    testing_support::seedStoredMedia(*model, objects, 1001, {});
    (void)openLoaded();
    NodePtr section;
    for (const auto& node : state().snapshot().nodes())
        if (node->kind() == models::ServerNodeKind::section && node->introBodyCosIndexes() &&
            !node->introBodyCosIndexes()->empty())
            section = node;
    ASSERT_TRUE(section);
    const auto picture = section->introBodyCosIndexes()->back();
    const auto path = testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, picture->stringUuidKey());
    // The template argument names the body editor expected for the node's kind; a null result
    // means that this editor did not open.
    ASSERT_TRUE(openBody<node_editor::body::SectionNodeEditor>(section));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fetchedFromTheStore(path); }, 10000));
    for (const auto& request : objects.requests()) EXPECT_NE(request.status, 403) << request.path.toStdString();
}

// The intro's whole road: a picture and an MP4 clip picked into a section
// body show at once as their pending embeds, the sync stores both byte for
// byte under their types, and the reopened section loads the picture from
// the object store.
TEST_F(StemMediaTest, ASectionBodysPickedPictureAndClipUploadAtTheSyncAndLoadFromTheStoreAfterReopening) {
    installObjectStore();
    (void)openLoaded();
    const auto section = nodeOfKind(models::ServerNodeKind::section);
    ASSERT_TRUE(section);
    auto* body = openBody<node_editor::body::SectionNodeEditor>(section);
    ASSERT_TRUE(body);
    auto* field = body->bodyField();
    // The toolbar is shown directly here, so the test does not depend on the field having the
    // focus.
    field->setToolbarShown(true);
    ASSERT_TRUE(field->toolbar());
    const auto uploads = [&] { return container->read(content::media::pendingMediaProvider).uploads; };
    // The bytes are made in memory and written to the file unchanged, so the stored object can
    // later be compared with exactly what was picked.
    const QByteArray pictureBytes = pngPicture(QSize(320, 180), QColor(0x3a, 0x7b, 0xd5));
    picker->path = files.filePath(QStringLiteral("blue.png"));
    QFile pictureFile(*picker->path);
    ASSERT_TRUE(pictureFile.open(QIODevice::WriteOnly) && pictureFile.write(pictureBytes) == pictureBytes.size());
    // Closing flushes QFile's buffer; only then is the whole picture on disk for the editor to
    // read by its path.
    pictureFile.close();
    QTest::mouseClick(toolbarButton(field->toolbar(), QStringLiteral("插入图片")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 1; }, 5000));
    // A small ISO media file: "ftyp" with an MP4 brand, then its data.
    QByteArray clip("\0\0\0\x18" "ftypisom\0\0\x02\0isommp42", 24);
    // The header above is built with an explicit length of 24, since its zero bytes would
    // otherwise end the string at once. 24 is also the box size 0x18 given in its first four
    // bytes. With 4096 bytes of filler the file comes to 4120 bytes.
    clip += QByteArray(4096, '\x5a');
    const QString clipPath = files.filePath(QStringLiteral("clip.mp4"));
    QFile clipFile(clipPath);
    ASSERT_TRUE(clipFile.open(QIODevice::WriteOnly) && clipFile.write(clip) == clip.size());
    clipFile.close();
    picker->path = clipPath;
    QTest::mouseClick(toolbarButton(field->toolbar(), QStringLiteral("插入视频")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 2; }, 5000));
    // Uploads are listed in the order of the picks, so entry 0 is the picture and entry 1 the
    // clip.
    const auto picture = uploads()[0];
    const auto video = uploads()[1];
    for (const auto& upload : {picture, video}) {
        EXPECT_TRUE(upload.isSectionUpload());
        EXPECT_EQ(upload.nodeId, section->id());
    }
    EXPECT_EQ(video.contentType, QStringLiteral("video/mp4"));
    QPointer<content::embeds::PendingMediaEmbedWidget> shown(pendingEmbedOf(field, picture.embedUuid));
    ASSERT_TRUE(shown) << "the placeholder shows as a chip";
    EXPECT_TRUE(shown->showsImage());
    ASSERT_TRUE(pendingEmbedOf(field, video.embedUuid));
    window->resize(1000, 900);
    field->editor()->setFocus();
    // The renders are made while both embeds are still pending, once for each brightness. The
    // short wait lets the new theme be painted. The check is only that an image was saved, not
    // what it looks like.
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        QTest::qWait(200);
        EXPECT_TRUE(testing_support::saveRender(
            *window, QStringLiteral("section_body_pending_media_") +
                         (brightness == platform::ui::Brightness::light ? "light" : "dark")));
    }

    runFrames();
    QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    testing_support::awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().empty(); }, 20000));
    const auto picturePath = testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, picture.embedUuid);
    const auto clipStored = objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, video.embedUuid));
    ASSERT_NE(objects.object(picturePath), nullptr);
    ASSERT_NE(clipStored, nullptr);
    // Equality of the bytes shows that the picture was neither scaled nor encoded again on its way
    // to the store.
    EXPECT_EQ(objects.object(picturePath)->bytes, pictureBytes);
    EXPECT_EQ(clipStored->bytes, clip);
    EXPECT_EQ(clipStored->contentType, QByteArray("video/mp4"));
    EXPECT_EQ(media->confirmations().size(), 2u);

    // The node fetched at the start still has the body from before the edit, so the one now in the
    // map is opened.
    const auto reopened = state().findNode(section->id());
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(openBody<node_editor::body::SectionNodeEditor>(reopened));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fetchedFromTheStore(picturePath); }, 10000))
        << "the stored picture did not load";
}

// A picture inserted, saved and synchronised: once it is in the object
// store, the server and the map keep the body referring to it by its key
// (no upload placeholder), and opening the node again is no draft. The
// section body, a problem stem, and the stem of a problem added in the
// editor, which has no content id until the sync gives it one, alike.
TEST_F(StemMediaTest, AStoredPictureReopensWithoutADraftAndIsStoredAsItsReference) {
    installObjectStore();
    (void)openLoaded();
    enum class Body { section, stem, newProblem };
    // The three cases share one session, store and server, so each starts from what the one before
    // left behind. The node is therefore fetched anew in each round; the two problem cases use the
    // same one.
    for (const auto kind : {Body::section, Body::stem, Body::newProblem}) {
        SCOPED_TRACE(kind == Body::section ? "section body" : kind == Body::stem ? "problem stem" : "new problem's stem");
        const auto node = kind == Body::section ? nodeOfKind(models::ServerNodeKind::section) : firstProblemNode();
        ASSERT_TRUE(node);
        node_editor::body::BodyRichField* field = nullptr;
        std::size_t problem = 0;
        if (kind == Body::section) {
            auto* body = openBody<node_editor::body::SectionNodeEditor>(node);
            ASSERT_TRUE(body);
            field = body->bodyField();
            field->setToolbarShown(true);
        } else {
            auto* body = openBody<ProblemNodeEditor>(node);
            ASSERT_TRUE(body);
            if (kind == Body::newProblem) {
                // The new problem is appended, so its index is the present number of problems:
                // with 2 of them, at 0 and 1, it gets index 2. In the other cases the index stays
                // 0.
                problem = node->problems().size();
                field = addedProblemStem(body, int(problem));
                ASSERT_TRUE(field);
            } else {
                field = body->editorAt(0)->stemField();
                field->editor()->setFocus();
                QCoreApplication::processEvents();
            }
        }
        const auto uploads = [&] { return container->read(content::media::pendingMediaProvider).uploads; };
        const QString key = insertPictureAndSync(field);
        ASSERT_FALSE(key.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().empty(); }, 20000));
        ASSERT_NE(objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, key)), nullptr);

        // Every mention of the key is a reference to the stored object.
        const auto refersToTheObject = [&](const QString& text) {
            QString rest = text;
            rest.remove(QRegularExpression(QStringLiteral("cos://[0-9a-fA-F-]{36}/") + key));
            return text.contains(key) && !rest.contains(key);
        };
        const auto mapped = state().findNode(node->id());
        ASSERT_TRUE(mapped);
        const auto row = model->store().spectrum(1001);
        ASSERT_TRUE(row);
        QString stored;
        for (const auto& entry : row->doc["spectrum"]["nodes"])
            if (entry.value("id", std::string()) == node->id().toString().toStdString())
                stored = QString::fromStdString(kind == Body::section ? entry.value("introBody", std::string())
                                                                      : entry["problems"].dump());
        // A problem's text is stored in a content row of its own, so the dump taken from the node
        // above is replaced by that row's text. For a new problem, the required id also shows that
        // the sync gave it one.
        if (kind != Body::section) {
            ASSERT_GT(mapped->problems().size(), problem);
            const auto contentId = mapped->problems()[problem]->contentId();
            ASSERT_TRUE(contentId);
            const auto content = model->store().content(contentId->toString());
            ASSERT_TRUE(content);
            stored = QString::fromStdString(content->value("content", std::string()));
        }
        EXPECT_TRUE(refersToTheObject(stored)) << stored.toStdString();
        // The server's copy was checked above; this is the map's own copy, which the editor opens
        // from.
        const QString kept = kind == Body::section ? mapped->introBody().value_or(QString())
                                                   : mapped->problems()[problem]->content()->content();
        EXPECT_TRUE(refersToTheObject(kept)) << kept.toStdString();

        if (kind == Body::section)
            ASSERT_TRUE(openBody<node_editor::body::SectionNodeEditor>(mapped));
        else
            ASSERT_TRUE(openBody<ProblemNodeEditor>(mapped));
        // That no draft appears is nothing one can poll for, so the page is given time in which a
        // late change, such as newly signed addresses, could wrongly count as an edit.
        QTest::qWait(300);
        runFrames();
        EXPECT_FALSE(container->read(workspace::pendingDraftNodeIdsProvider()).contains(node->id()));
        EXPECT_NE(host->findChild<node_editor::NodeEditPage*>()->confirmState().semantics,
                  NodeEditorConfirmPressSemantics::commitSave);
        // Closes the page, so that the next round begins with no editor open.
        QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    }
}

// An upload records its MIME type; its placeholder, even one that lost its
// kind, opens as an image (not as a video without an address).
TEST_F(StemMediaTest, APlaceholderOfAnImagePngUploadOpensAsAnImage) {
    const auto contentId = protocol::Uuid::v4();
    const QString key = protocol::Uuid::v4().toString();
    // The placeholder is JSON text inside JSON: a "custom" insert whose text maps the upload's key
    // to an empty object. Nothing in it tells a picture from a video, so the content type in the
    // index entry below has to decide.
    const auto placeholder = platform::json::Json{{"custom", content::format::encodeJsonText(platform::json::Json{
                                                                 {key.toStdString(), "{}"}})}};
    // A document of this rich text format ends with a line break, so one follows the embed.
    const auto ops = platform::json::Json::array({platform::json::Json{{"insert", placeholder}},
                                                  platform::json::Json{{"insert", "\n"}}});
    const auto content = models::ProblemContent::create(
        {.id = contentId,
         .content = content::format::encodeJsonText(ops),
         .answer = QStringLiteral("[{\"insert\":\"\\n\"}]"),
         .cosIndexes = std::vector{models::CosIndex::create({.stringUuidKey = key, .contentType = QStringLiteral("image/png")})}});
    const auto state = node_editor::buildProblemEditorState(models::Problem::create({.content = content}));
    // The embed was inserted first, so it is the first operation of the document the controller
    // built.
    const auto first = state.contentController->document().ops().front();
    ASSERT_TRUE(first.isEmbed());
    const auto embed = first.embed();
    ASSERT_TRUE(embed.contains("image")) << embed.dump();
    EXPECT_EQ(platform::json::toQString(embed["image"]), QStringLiteral("cos://%1/%2").arg(contentId.toString(), key));
    // The test built this state itself, without an editor around it, so it also disposes of the
    // controllers.
    state.disposeControllers();
}

}  // namespace

namespace {

// Uploads whose placeholder no content keeps (an editor's draft left
// unsaved, or a restored upload whose draft was gone) are not sent and
// charged at a synchronisation; the picture the saved body holds is. The
// others wait, so a draft that still holds one can send it later.
TEST_F(StemMediaTest, ASyncSendsOnlyTheUploadsTheSavedContentRefersTo) {
    installObjectStore();
    (void)openLoaded();
    const auto section = nodeOfKind(models::ServerNodeKind::section);
    const auto problemNode = firstProblemNode();
    ASSERT_TRUE(section && problemNode);
    const auto problemId = problemNode->problems()[0]->contentId();
    ASSERT_TRUE(problemId);
    const auto notifier = container->read(content::media::pendingMediaProvider.notifier());
    // Makes an upload under a fresh key that no content mentions. Apart from that it looks like a
    // real one, with node, spectrum, type and bytes, so the missing reference is what must keep it
    // from being sent. Only a stem's upload names a problem content.
    const auto orphanOf = [&](const models::ServerNode& node, models::DeltaType type) {
        content::media::PendingMediaUpload upload;
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = node.id();
        upload.spectrumId = 1001;
        upload.deltaType = type;
        if (type != models::DeltaType::introBody) upload.problemContentId = problemId;
        upload.contentType = QStringLiteral("image/png");
        upload.fileName = QStringLiteral("gone.png");
        upload.bytes = pngPicture(QSize(8, 8), Qt::green);
        return upload;
    };
    const auto sectionOrphan = orphanOf(*section, models::DeltaType::introBody);
    const auto stemOrphan = orphanOf(*problemNode, models::DeltaType::problemContent);
    // Both go straight to the notifier, past the editor, so that no placeholder is written
    // anywhere. They are added before the pick, which makes the picked picture the third and last
    // entry.
    notifier->addUpload(sectionOrphan);
    notifier->addUpload(stemOrphan);

    auto* body = openBody<node_editor::body::SectionNodeEditor>(section);
    ASSERT_TRUE(body);
    auto* field = body->bodyField();
    field->setToolbarShown(true);
    const auto uploads = [&] { return container->read(content::media::pendingMediaProvider).uploads; };
    QTest::mouseClick(toolbarButton(field->toolbar(), QStringLiteral("插入图片")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 3; }, 5000));
    const QString kept = uploads().back().embedUuid;
    runFrames();
    QTest::mouseClick(host->findChild<node_editor::NodeEditPage*>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));
    testing_support::awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext()));
    // Of the three uploads only the saved one leaves the list, so two must remain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().size() == 2; }, 20000));

    EXPECT_NE(objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, kept)), nullptr);
    EXPECT_EQ(media->confirmations().size(), 1u);
    for (const auto& orphan : {sectionOrphan, stemOrphan}) {
        EXPECT_EQ(objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, orphan.embedUuid)),
                  nullptr);
        EXPECT_FALSE(media->confirmations().contains(orphan.embedUuid));
        // One copy is kept for the search, because each call of uploads() returns a new list and
        // iterators from two calls would not belong together.
        const auto held = uploads();
        const auto left = std::find_if(held.begin(), held.end(),
                                       [&](const auto& upload) { return upload.embedUuid == orphan.embedUuid; });
        ASSERT_NE(left, held.end());
        // The status must be unchanged: an upload that was tried and failed would also still be in
        // the list.
        EXPECT_EQ(left->status, content::media::PendingMediaStatus::awaitingSync);
    }
    // An upload that was attempted but not kept would leave no object behind, so the log is
    // checked for PUT requests to other paths.
    for (const auto& request : objects.requests())
        if (request.method == "PUT")
            EXPECT_EQ(request.path, testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, kept));
}

}  // namespace

// The round after the uploads that stores a new problem's stem with its
// references fails: the author is told, the map keeps the bound stem as a
// change, and the next sync stores it.
TEST_F(StemMediaTest, AFailedRoundAfterTheUploadsIsToldAndTheNextSyncStoresTheReferences) {
    installObjectStore();
    (void)openLoaded();
    // The server's own handler is copied before it is replaced, so the wrapper can pass requests
    // on to it.
    auto sync = server.endpoints().node.sync;
    int syncs = 0;
    server.endpoints().node.sync = [&](const testing_support::RecordedRequest& request,
                                       const models::Ptr<models::EditSpectrumSnapshot>& snapshot) {
        // The first sync brings the new problem to the server and gets its content id; the second,
        // after the upload, would store the reference and is dropped. The third is the author's
        // next sync and goes through.
        if (++syncs == 2) return testing_support::Response::drop();
        return sync(request, snapshot);
    };
    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    const int added = int(node->problems().size());
    auto* field = addedProblemStem(body, added);
    ASSERT_TRUE(field);
    const QString key = insertPictureAndSync(field);
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(container->read(content::media::pendingMediaProvider).uploads.empty());
    ASSERT_NE(objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, key)), nullptr);
    // Exactly two: the failed round is not repeated until a sync is asked for again.
    EXPECT_EQ(syncs, 2);
    // The message says that the media was uploaded but the problem's content could not be updated,
    // and asks the author to synchronise again later.
    EXPECT_EQ(lastToast().first, QStringLiteral("媒体已上传，但题目内容未能更新，请稍后重新同步"));
    EXPECT_FALSE(state().isSyncing());

    // The id in front of the key was given by the server during the sync, so a pattern stands in
    // for it.
    const auto reference = QRegularExpression(QStringLiteral("cos://[0-9a-fA-F-]{36}/") + key);
    // Finds the server's row through the content id in the map, anew at each call. A missing id or
    // row gives an empty text, which contains no reference.
    const auto storedStem = [&]() -> QString {
        const auto problem = state().findNode(node->id())->problems()[std::size_t(added)];
        const auto stored = problem->contentId() ? model->store().content(problem->contentId()->toString())
                                                 : std::nullopt;
        return stored ? QString::fromStdString(stored->value("content", std::string())) : QString();
    };
    const auto held = state().findNode(node->id());
    // The two sides differ at this point: the map has the reference and the server still has the
    // placeholder. The changed mark is what makes the next sync send the node.
    EXPECT_TRUE(state().snapshot().changedNodeIds().contains(node->id()));
    EXPECT_TRUE(held->problems()[std::size_t(added)]->content()->content().contains(reference));
    EXPECT_FALSE(storedStem().contains(reference)) << "the first sync could not name the owner yet";

    testing_support::awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext()));
    EXPECT_EQ(syncs, 3);
    EXPECT_TRUE(storedStem().contains(reference)) << storedStem().toStdString();
    EXPECT_FALSE(state().snapshot().changedNodeIds().contains(node->id()));
}

namespace {

// Makes the target a copy of the source's files, hidden ones included, under the same relative
// paths: from/a/b.txt becomes to/a/b.txt. The target is deleted first, partly because QFile::copy
// does not overwrite, so the two folders must not lie inside each other. Folders without files are
// not recreated.
void copyTree(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        // QFile::copy does not create folders, so the parent of each target is made first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// The program ended after the sync that gave a new problem its content id,
// while the upload of its picture ran: the server holds the stem with its
// placeholder. The next opening uploads the picture and then stores the
// stem with its reference to the object.
TEST_F(StemMediaTest, AnUploadCutShortByTheProgramsEndIsBoundToItsObjectAfterTheNextOpeningsUpload) {
    installObjectStore();
    (void)openLoaded();
    // Big enough to be caught uploading at 256 KB a second, small enough to
    // go without the compression and fee dialogs.
    QImage noise(460, 460, QImage::Format_RGB32);
    // The fixed seed gives the same picture in each run. Noise hardly compresses, so the PNG stays
    // near 460 × 460 × 3 = 634800 bytes, about 620 KB. That lies between the limits checked below
    // and takes some two and a half seconds at the slow rate.
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, QRgb(random()) | 0xff000000u);
    picker->path = files.filePath(QStringLiteral("noise.png"));
    ASSERT_TRUE(noise.save(*picker->path));
    // Gives an empty array if the file cannot be read, which the lower size limit then reports.
    const QByteArray picture = [&] {
        QFile file(*picker->path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_GT(picture.size(), 300 * 1024);
    ASSERT_LT(picture.size(), 1024 * 1024);
    objects.setSlowUploads(true);
    // The round after the uploads never reaches the server, as when the
    // program ends first.
    const auto sync = server.endpoints().node.sync;
    int syncs = 0;
    // While this is set, the first sync reaches the server and later ones are dropped. The handler
    // holds it and the counter by reference, so clearing it after the restart lets the second run
    // through without installing another handler.
    bool ending = true;
    server.endpoints().node.sync = [&](const testing_support::RecordedRequest& request,
                                       const models::Ptr<models::EditSpectrumSnapshot>& snapshot) {
        if (++syncs > 1 && ending) return testing_support::Response::drop();
        return sync(request, snapshot);
    };

    const auto node = firstProblemNode();
    auto* body = openBody<ProblemNodeEditor>(node);
    ASSERT_TRUE(body);
    const auto added = node->problems().size();
    auto* field = addedProblemStem(body, int(added));
    ASSERT_TRUE(field);
    const QString key = insertPictureAndConfirm(field);
    ASSERT_FALSE(key.isEmpty());
    const auto notifier = container->read(content::media::pendingMediaProvider.notifier());
    // The task is kept and not awaited, because the test has to act while the upload is still
    // running.
    auto syncing = app::palette::runWorkspaceCommand(QStringLiteral("mindmap.sync"), commandContext());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto upload = notifier->upload(key);
            return upload && upload->status == content::media::PendingMediaStatus::uploading;
        },
        20000));
    // The upload list is written to disk asynchronously. Waiting for that makes sure the copy of
    // the folders contains this upload.
    testing_support::awaitTask(notifier->persisted());
    // What the program's folders hold at its end.
    const QString folders = platform::storage::AppDirectories::applicationSupport();
    const QString atTheEnd = files.filePath(QStringLiteral("at-the-end"));
    // Copied before the cancellation, which the program's end would not have carried out and which
    // may change what the folders hold.
    copyTree(folders, atTheEnd);
    container->read(content::media::deferredMediaUploaderProvider)->cancelAll();
    // The first run must have finished its sync before the restart, so that nothing of it is still
    // at work afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncing.isReady(); }, 20000));
    // Takes the node as an argument, because it is asked about the map both before and after the
    // restart.
    const auto storedStem = [&](const NodePtr& of) -> QString {
        const auto problem = of->problems()[added];
        const auto stored =
            problem->contentId() ? model->store().content(problem->contentId()->toString()) : std::nullopt;
        return stored ? QString::fromStdString(stored->value("content", std::string())) : QString();
    };
    const auto reference = QRegularExpression(QStringLiteral("cos://[0-9a-fA-F-]{36}/") + key);
    // These three checks establish the interrupted state: the server's stem has the key but no
    // reference to it, and the store has no object. Without them the second run might have nothing
    // left to do.
    ASSERT_TRUE(storedStem(state().findNode(node->id())).contains(key));
    ASSERT_FALSE(storedStem(state().findNode(node->id())).contains(reference));
    ASSERT_EQ(objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, key)), nullptr);

    restartProgram();
    // Puts back the folders as they were in the middle of the upload, over anything the first run
    // wrote while it was being wound up. This has to happen before the spectrum is opened, so that
    // the opening finds the unfinished upload.
    copyTree(atTheEnd, folders);
    ending = false;
    objects.setSlowUploads(false);
    // Counts from zero again, so that the checks below concern only the second run.
    syncs = 0;
    (void)openLoaded();
    // The round, and the load after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return syncs == 1 && !state().isSyncing(); }, 30000));
    // The number of version reads is noted once the round is over, so the wait is for a read that
    // comes after it and not for one made during the opening.
    const auto versionReads = callsTo("spectrum", "getEditSpectrumVersion");
    ASSERT_TRUE(QTest::qWaitFor([&] { return callsTo("spectrum", "getEditSpectrumVersion") > versionReads; }, 10000));
    testing_support::waitForCallsToSettle(*client, 10000);
    (void)awaitState();
    EXPECT_TRUE(container->read(content::media::pendingMediaProvider).uploads.empty());
    const auto* object = objects.object(testing_support::PendingMediaCalls::mediaPath(1001, kAuthor, key));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->bytes, picture);
    EXPECT_TRUE(media->confirmations().contains(key));
    const auto reopened = state().findNode(node->id());
    EXPECT_TRUE(storedStem(reopened).contains(reference)) << storedStem(reopened).toStdString();
    // "custom" is the name of the placeholder's insert, so its absence shows that the placeholder
    // was replaced and not merely joined by a reference.
    EXPECT_FALSE(storedStem(reopened).contains(QStringLiteral("custom"))) << storedStem(reopened).toStdString();
    EXPECT_TRUE(reopened->problems()[added]->content()->content().contains(reference));
    EXPECT_FALSE(state().snapshot().changedNodeIds().contains(node->id()));
    // One round, and none after it.
    QTest::qWait(500);
    EXPECT_EQ(syncs, 1);
}

}  // namespace
