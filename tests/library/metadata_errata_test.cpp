// "修改基本信息" against the stand-in: the stored description's forms, the
// cover's file extension, a product that is not found, nothing changed, the
// untouched plain-text description sent back as stored, a cover uploaded
// and removed, a refused upload (with no signature in the log), and a title
// moderation refuses; the published tab's reload while moderation runs.
#include "publishing_fixture.h"
#include "scripted_picker.h"

#include "app/server/server_client.h"
#include "content/toolbar/moderation_status_badge.h"
#include "library/pages/published_metadata_errata_dialog.h"
#include "library/pages/published_metadata_errata_skeleton.h"
#include "library/pages/spectrum_description_editor.h"
#include "library/pages/spectrum_description_parse.h"
#include "library/products/published_spectra_tab.h"
#include "library/state/edit_spectrum_dialog_state.h"
#include "platform/async/clock.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/popover.h"
#include "content/toolbar/rich_formatting_row.h"
#include "spectrum_editor/views/library/spectrum_cover_preview.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/captured_log.h"

#include <QFile>
#include <QTest>

namespace library_testing {
namespace {

namespace models = protocol::models;
using account_pages_testing::render;
using library::pages::PublishedMetadataErrataDialog;

// The stored forms of a description and what the dialog edits of them.
TEST(SpectrumDescriptionParse, ReadsBothDeltaFormsAndKeepsAnythingElseAsPlainText) {
    // Each row pairs a stored description with the text its parsed operations add up to, and with
    // whether it was taken as plain text rather than as a Delta.
    struct Case {
        const char* stored;
        const char* text;
        bool plain;
    };
    // Blank input gives no text and does not count as plain. Plain text is trimmed at both ends
    // and then closed with exactly one newline: "  只是文字  " becomes "只是文字\n", and "两行\n文字\n" keeps
    // its inner break without gaining a second final one. Valid JSON is not enough to be a Delta:
    // a list holding only a retain, or "ops" that is not a list, is kept literally as text, just
    // like JSON that does not parse.
    const Case cases[] = {
        {"", "", false},
        {"   ", "", false},
        {R"([{"insert":"力学\n"}])", "力学\n", false},
        {R"({"ops":[{"insert":"力学\n"}]})", "力学\n", false},
        {"  只是文字  ", "只是文字\n", true},
        {"两行\n文字\n", "两行\n文字\n", true},
        {R"([{"retain":3}])", "[{\"retain\":3}]\n", true},
        {R"({"ops":"no"})", "{\"ops\":\"no\"}\n", true},
        {"[1, 2", "[1, 2\n", true},
    };
    for (const auto& c : cases) {
        const auto parsed = library::pages::parseSpectrumDescription(QString::fromUtf8(c.stored));
        // The operations are joined before comparing, so the check covers the text and not how the
        // parser splits it into operations.
        QString text;
        for (const auto& op : parsed.document.ops()) text += op.text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.stored;
        EXPECT_EQ(parsed.wasPlainText, c.plain) << c.stored;
    }
}

TEST(SpectrumDescriptionParse, TheCoverExtensionKeepsItsCaseAndFallsBackToJpg) {
    // The extension is what follows the last dot, so "a.b.webp" gives "webp". A name ending in its
    // dot, a name without one and an empty name all give "jpg".
    const std::pair<const char*, const char*> cases[] = {
        {"photo.png", "png"}, {"x.PNG", "PNG"}, {"a.b.webp", "webp"}, {"photo.", "jpg"}, {"photo", "jpg"}, {"", "jpg"},
    };
    for (const auto& [name, extension] : cases)
        EXPECT_EQ(library::pages::coverFileExtension(QString::fromUtf8(name)), QString::fromUtf8(extension)) << name;
    // A signed address must lose everything from the question mark on before it is stored, since
    // the signature travels in the query.
    EXPECT_EQ(library::pages::withoutQuery(QStringLiteral("http://h/c/1/o/k.png?q-signature=abc")),
              QStringLiteral("http://h/c/1/o/k.png"));
}

class MetadataErrataTest : public PublishingTest {
protected:
    // The base fixture is set up first, then the scripted picker takes the place of the media
    // picker, so pickCover() gets its file from picker->path.
    void SetUp() override {
        PublishingTest::SetUp();
        node_editor::actions::setMediaPicker(picker);
    }
    // Open modals are closed before the base fixture is torn down, and the picker is unset so that
    // it does not stay registered for the next test.
    void TearDown() override {
        closeEveryModal();
        node_editor::actions::setMediaPicker(nullptr);
        PublishingTest::TearDown();
    }
    // A passed product of a draft whose stored description is `description`.
    std::int64_t publishedWith(std::int64_t id, const char* name, const QString& description,
                               std::optional<QString> cover = std::nullopt) {
        // A small spectrum: the whole of it travels with every errata.
        Json doc = testing_support::buildEditSpectrum({.nodes = 12, .seed = std::uint32_t(id)})->toJson();
        // The document gets an id of its own, apart from the spectrum's: spectrum 5102 sits in
        // document 9102. Calls and store lookups in these tests use the spectrum's id.
        doc["id"] = id + 4000;
        doc["spectrumId"] = id;
        doc["ownerId"] = account_testing::kUserA;
        doc["violationMarkers"] = Json::array();
        doc["spectrum"]["id"] = id;
        doc["spectrum"]["spectrumName"] = name;
        doc["spectrum"]["description"] = description.toStdString();
        // Without a cover the field is an explicit JSON null, not an empty string. The difference
        // matters because an empty string is what an errata sends to clear a cover.
        doc["spectrum"]["themeImage"] = cover ? Json(cover->toStdString()) : Json();
        // Reading a missing key through the non-const operator[] creates it as null, so this fills
        // in the version both when it is null and when it is absent.
        if (doc["spectrum"]["spectrumVersion"].is_null()) doc["spectrum"]["spectrumVersion"] = 1;
        spectra->addSpectrum(account_testing::kUserA, doc);
        const auto result = awaitValue(client->spectrumProduct().publishProduct(id));
        // This has to be an EXPECT: the ASSERT macros return without a value, and this helper
        // returns the product's id.
        EXPECT_TRUE(result->success()) << result->errorMessage().value_or(QString()).toStdString();
        const auto productId = *result->spectrumProduct()->id();
        // Publishing leaves the product pending. Approving it here gives every test using this
        // helper a passed product to start from.
        publishing->approve(productId);
        return productId;
    }
    // Starts the dialog's coroutine without awaiting it, then polls the top modal until its
    // content is an errata dialog that has finished loading. A failed load also ends the loading,
    // so a non-null result does not mean there is data: callers that edit must check data() too.
    // After 20 seconds it returns whatever the last poll saw, which may be null.
    PublishedMetadataErrataDialog* open(std::int64_t productId) {
        page = show(new QWidget);
        platform::async::startDetached(library::pages::showPublishedMetadataErrataDialog(page, *container, productId));
        PublishedMetadataErrataDialog* dialog = nullptr;
        waitUntil([&] {
            dialog = host->topModal() ? qobject_cast<PublishedMetadataErrataDialog*>(host->topModal()->content()) : nullptr;
            return dialog && !dialog->isLoading();
        }, 20000);
        return dialog;
    }
    // Calls the server refused are listed as well, so a title turned down by moderation still
    // counts as one call.
    std::vector<testing_support::RecordedRequest> errataCalls() const {
        return server.requestsTo(QStringLiteral("spectrumProduct"), QStringLiteral("publishErrata"));
    }
    // The index counts errata from the start of the test: 0 is the first one sent, 1 the second.
    // at() throws if that call was never made.
    Json sentSpectrum(std::size_t index = 0) const { return errataCalls().at(index).args["request"]["spectrum"]; }
    // Returns a copy, so a product read before a change keeps its old values and must be fetched
    // again to see the new ones.
    Json storedProduct(std::int64_t productId) const { return *spectra->store().product(productId); }
    // The file's name matters as much as its bytes, because the extension of the uploaded cover is
    // derived from it. The file is closed when the function ends, so the bytes are written out
    // before the caller uses the path.
    QString pictureFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    // Writes to the controller the dialog reads on saving, so the dialog must have loaded its data
    // first.
    static void setTitle(PublishedMetadataErrataDialog* dialog, const QString& title) {
        dialog->data()->titleController->setText(title);
    }
    // `calls` is the total expected since the test began, not the number this save adds: a second
    // save passes 2. It returns as soon as the request is recorded, which can be before the save
    // has finished, so tests wait separately for the toast or for the stored product.
    bool saved(PublishedMetadataErrataDialog* dialog, std::size_t calls) {
        platform::async::startDetached(dialog->handleSave());
        return waitUntil([&] { return errataCalls().size() == calls; }, 40000);
    }

    // The same object is registered in SetUp, so a test only has to set its path before calling
    // pickCover().
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    QTemporaryDir folder;
    QWidget* page = nullptr;
};

// While the product's nodes are on their way the dialog shows its skeleton.
TEST_F(MetadataErrataTest, TheSkeletonShowsUntilTheProductArrives) {
    const auto productId = publishedWith(5102, "力学专题", QStringLiteral("介绍"));
    // Installed after publishing, so only the dialog's loading meets it. The node request is
    // answered with an error after 2.5 seconds, which leaves time to see the skeleton; an empty
    // result leaves other methods to their usual answers.
    server.guardEndpoint(QStringLiteral("spectrumProduct"), [](const testing_support::RecordedRequest& request) {
        std::optional<testing_support::Response> held;
        if (request.method == QStringLiteral("findProductSpectrumNodes"))
            held = testing_support::Response::error(500, QStringLiteral("ServerException"), {{"message", "稍后重试"}})
                       .after(std::chrono::milliseconds(2500));
        return held;
    });
    // open() cannot be used here, because it returns only once loading is over and the skeleton
    // would already be gone.
    page = show(new QWidget);
    platform::async::startDetached(library::pages::showPublishedMetadataErrataDialog(page, *container, productId));
    PublishedMetadataErrataDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = host->topModal() ? qobject_cast<PublishedMetadataErrataDialog*>(host->topModal()->content()) : nullptr;
        return dialog != nullptr;
    }));
    EXPECT_TRUE(dialog->isLoading());
    EXPECT_TRUE(dialog->findChild<library::pages::PublishedMetadataErrataSkeleton*>());
    QTest::qWait(300);
    render(*scope, QStringLiteral("metadata_errata_loading"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
    // The delayed answer was an error, so this also shows that the skeleton goes away when loading
    // fails.
    EXPECT_FALSE(dialog->findChild<library::pages::PublishedMetadataErrataSkeleton*>());
}

// The description editor's toolbar menus open over the dialog.
TEST_F(MetadataErrataTest, TheDescriptionToolbarsMenusOpenOverTheDialog) {
    const auto productId = publishedWith(5103, "热学专题", QStringLiteral("介绍"));
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    auto* editor = dialog->findChild<library::pages::SpectrumDescriptionEditor*>();
    ASSERT_TRUE(editor && editor->formatting());
    auto* heading = editor->formatting()->button(QStringLiteral("标题"));
    ASSERT_TRUE(heading);
    heading->click();
    ASSERT_TRUE(waitUntil([&] {
        // The search starts from the scope and not from the dialog, so it does not depend on the
        // menu being a child of the dialog.
        for (auto* popover : scope->findChildren<platform::ui::Popover*>())
            if (popover->isShown()) return true;
        return false;
    }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("metadata_errata_description_menu"));
}

TEST_F(MetadataErrataTest, AProductThatIsNotFoundShowsTheStateErrorAndOnlyClose) {
    // No product with this id was published. open() still returns the dialog, since the failure
    // ends its loading.
    auto* dialog = open(987654);
    ASSERT_TRUE(dialog);
    const auto* text = dialog->findChild<QLabel*>(QStringLiteral("published-metadata-errata-failed"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("Bad state: 未查到已发布题谱"));
    // A single action means that no save is offered beside closing. The check also has to come
    // before front(), which needs a non-empty list.
    ASSERT_EQ(dialog->actions().size(), 1);
    EXPECT_EQ(static_cast<platform::ui::Button*>(dialog->actions().front())->text(), QStringLiteral("关闭"));
    QTest::qWait(300);
    render(*scope, QStringLiteral("metadata_errata_failed"));
}

TEST_F(MetadataErrataTest, NothingChangedCallsNothingAndAnUntouchedPlainDescriptionGoesBackAsStored) {
    // The outer spaces and the missing final newline are deliberate: parsing would trim the text
    // and add a newline, so only sending the stored string itself can pass the comparison below.
    const QString stored = QStringLiteral("  这是一段纯文本介绍，\n不是 Delta。 ");
    const auto productId = publishedWith(5101, "力学专题", stored);
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    EXPECT_TRUE(dialog->data()->descriptionWasPlainText);
    QTest::qWait(300);
    render(*scope, QStringLiteral("metadata_errata_loaded"));

    // saved() does not fit here, as it waits for a request and none is expected. The toast is the
    // sign that the save came to its end, and only then does an empty call list prove anything.
    platform::async::startDetached(dialog->handleSave());
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("没有检测到可发布的题谱信息变更")); }));
    EXPECT_TRUE(errataCalls().empty());
    EXPECT_FALSE(dialog->isSaving());

    // The outer spaces check that the title is trimmed before it is sent.
    setTitle(dialog, QStringLiteral("  力学专题（修订）  "));
    ASSERT_TRUE(saved(dialog, 1));
    const auto sent = sentSpectrum();
    EXPECT_EQ(sent["spectrumName"], "力学专题（修订）");
    EXPECT_EQ(QString::fromStdString(sent["description"].get<std::string>()), stored);
    // No cover was stored and none was touched: none goes back.
    EXPECT_TRUE(sent.value("themeImage", Json()).is_null()) << sent.value("themeImage", Json()).dump();
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("题谱信息勘误成功")); }));
    // The stand-in's product and the library's card take the new title.
    const auto product = storedProduct(productId);
    EXPECT_EQ(product["name"], "力学专题（修订）");
    // The product had been approved, so an accepted errata puts it back to pending.
    EXPECT_EQ(product["moderationStatus"], "pending");
    EXPECT_EQ(spectra->store().spectrum(5101)->doc["spectrum"]["spectrumName"], "力学专题（修订）");
}

TEST_F(MetadataErrataTest, AnEditedPlainDescriptionIsSentAsDeltaAndBecomesTheProductsText) {
    const auto productId = publishedWith(5102, "电学专题", QStringLiteral("旧的介绍"));
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    auto& controller = *dialog->data()->descriptionController;
    // Replaces nothing at position 0 with two characters and puts the caret after them. The loaded
    // text "旧的介绍\n" thus becomes "新的旧的介绍\n".
    controller.replace(0, 0, platform::richtext::Delta().insert(QStringLiteral("新的")),
                       platform::richtext::Selection::collapsed(2));
    ASSERT_TRUE(saved(dialog, 1));
    const auto sent = sentSpectrum();
    // Both sides are parsed first, so spacing in the JSON does not matter. The edited text goes
    // out as the bare list, without the "ops" wrapper.
    EXPECT_EQ(platform::json::parse(sent["description"].get<std::string>()),
              platform::json::parse(R"([{"insert":"新的旧的介绍\n"}])"));
    // A stored {"ops"} description loads like the bare list.
    ASSERT_TRUE(waitUntil([&] { return storedProduct(productId)["discribtion"] == "新的旧的介绍"; }));
}

TEST_F(MetadataErrataTest, ACoverIsUploadedStoredWithoutItsQueryAndThenRemoved) {
    const auto productId = publishedWith(5103, "热学专题", QStringLiteral(R"({"ops":[{"insert":"介绍\n"}]})"));
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    EXPECT_FALSE(dialog->data()->descriptionWasPlainText);
    // The upper-case extension must survive into the object's address, while the content type is
    // still the lower-case "image/png".
    picker->path = pictureFile(QStringLiteral("cover.PNG"), coverPng(QColor(200, 90, 40)));
    // Picking only remembers the file. The upload happens during the save, before the errata is
    // sent, because the request already carries the object's address.
    platform::async::startDetached(dialog->pickCover());
    ASSERT_TRUE(waitUntil([&] { return dialog->pickedCover().has_value(); }));
    QTest::qWait(300);
    render(*scope, QStringLiteral("metadata_errata_cover_picked"));
    ASSERT_TRUE(saved(dialog, 1));
    const QString cover = QString::fromStdString(sentSpectrum()["themeImage"].get<std::string>());
    EXPECT_TRUE(cover.startsWith(objects.url().toString())) << cover.toStdString();
    EXPECT_FALSE(cover.contains(u'?'));
    EXPECT_TRUE(cover.endsWith(QStringLiteral(".PNG")));
    const auto* object = objects.object(QUrl(cover).path());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->contentType, "image/png");
    // The library's card shows it through a signed address of that object.
    const auto signed_ = awaitValue(client->cos().getSpectrumThemePicSignedUrl(5103));
    ASSERT_TRUE(signed_);
    EXPECT_EQ(QUrl(*signed_).path(), QUrl(cover).path());
    publishing->approve(productId);

    // The earlier dialog must be gone before the product is opened again: open() accepts any
    // loaded errata dialog on top, so it could otherwise return the old one.
    auto* again = [&] {
        platform::ui::closeModalOf(host->topModal() ? host->topModal()->content() : nullptr);
        waitUntil([&] { return !host->topModal(); });
        return open(productId);
    }();
    ASSERT_TRUE(again && again->data());
    again->clearCover();
    EXPECT_TRUE(again->coverCleared());
    const auto* status = again->findChild<QLabel*>(QStringLiteral("published-metadata-cover-status"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), QStringLiteral("已清空封面"));
    // Counts uploads alone, so other requests to the object store do not affect the comparison.
    const auto puts = [&] {
        return std::count_if(objects.requests().begin(), objects.requests().end(),
                             [](const auto& request) { return request.method == "PUT"; });
    };
    const auto putsBefore = puts();
    ASSERT_TRUE(saved(again, 2));
    // Clearing is sent as an empty string, unlike an untouched missing cover, which is sent as
    // null. The stored spectrum then ends up with null, and nothing is uploaded on the way.
    EXPECT_EQ(sentSpectrum(1)["themeImage"], "");
    EXPECT_EQ(puts(), putsBefore);
    EXPECT_TRUE(spectra->store().spectrum(5103)->doc["spectrum"]["themeImage"].is_null());
}

TEST_F(MetadataErrataTest, ARefusedUploadStopsTheSaveAndNoSignatureReachesTheLog) {
    const auto productId = publishedWith(5104, "光学专题", QStringLiteral("介绍"));
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    // The trailing dot leaves the name without an extension, which is the case that falls back to
    // "jpg".
    picker->path = pictureFile(QStringLiteral("photo."), coverPng());
    platform::async::startDetached(dialog->pickCover());
    ASSERT_TRUE(waitUntil([&] { return dialog->pickedCover().has_value(); }));

    // The store answers 500: the upload is refused, nothing is published.
    objects.failNextUpload();
    platform::async::startDetached(dialog->handleSave());
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("封面上传失败，请重试")); }));
    EXPECT_TRUE(waitUntil([&] { return !dialog->isSaving(); }));
    EXPECT_TRUE(errataCalls().empty());
    // "photo." asks for a "jpg" key.
    const auto asked = server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSpectrumThemePicUploadUrl"));
    // One request means that the failed save asked for an upload address once and did not ask
    // again.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().args["fileExtension"], "jpg");

    // A transfer that fails outright is reported, without the address's query.
    testing_support::CapturedLog log;
    server.on(QStringLiteral("cos"), QStringLiteral("getSpectrumThemePicUploadUrl"),
              testing_support::Response::json("http://127.0.0.1:1/covers/5104/x/c.jpg?q-signature=SECRETSIG&q-sign-time=1;2"));
    // The picked cover outlives the failed save, so saving again repeats the upload without
    // another pick.
    platform::async::startDetached(dialog->handleSave());
    // Waiting for at least one line matters: with an empty log, the check that the signature is
    // absent would pass without proving anything.
    ASSERT_TRUE(waitUntil([&] { return !log.lines().isEmpty() && !dialog->isSaving(); }, 30000));
    EXPECT_FALSE(log.contains(QStringLiteral("SECRETSIG")));
    EXPECT_FALSE(toastDescriptions().join(u'|').contains(QStringLiteral("SECRETSIG")));
    EXPECT_FALSE(toastTitles().join(u'|').contains(QStringLiteral("SECRETSIG")));
    EXPECT_TRUE(errataCalls().empty());
}

TEST_F(MetadataErrataTest, ACoverOverTenMegabytesIsRefusedByTheStore) {
    const auto productId = publishedWith(5105, "声学专题", QStringLiteral("介绍"));
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    QByteArray big = coverPng();
    // A real picture followed by 10 × 1024 × 1024 = 10,485,760 zero bytes, so the file exceeds ten
    // megabytes by the size of the picture itself.
    big.append(QByteArray(10 * 1024 * 1024, '\0'));
    picker->path = pictureFile(QStringLiteral("big.png"), big);
    platform::async::startDetached(dialog->pickCover());
    // The large file is accepted when picked; the refusal comes from the object store during the
    // save.
    ASSERT_TRUE(waitUntil([&] { return dialog->pickedCover().has_value(); }));
    platform::async::startDetached(dialog->handleSave());
    ASSERT_TRUE(waitUntil([&] { return toastTitles().contains(QStringLiteral("封面上传失败，请重试")); }, 30000));
    // back() on an empty list would be undefined, so this check stops the test first.
    ASSERT_FALSE(objects.requests().empty());
    EXPECT_EQ(objects.requests().back().status, 413);
    EXPECT_TRUE(errataCalls().empty());
}

TEST_F(MetadataErrataTest, ATitleModerationRefusesShowsTheFindingsAndChangesNothing) {
    const auto productId = publishedWith(5106, "原子物理", QStringLiteral("介绍"));
    auto* dialog = open(productId);
    ASSERT_TRUE(dialog && dialog->data());
    setTitle(dialog, QStringLiteral("含违规词的标题"));
    // The refused request is recorded too, so one call is expected even though nothing gets
    // published.
    ASSERT_TRUE(saved(dialog, 1));
    QWidget* rejection = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        rejection = host->topModal() ? host->topModal()->content() : nullptr;
        // The title is compared because the errata dialog may still be the top modal during the
        // first polls. The cast gives null for content of another type, and the poll goes on.
        const auto* shown = qobject_cast<platform::ui::Dialog*>(rejection);
        return shown && shown->titleLabel()->text() == QStringLiteral("勘误未通过审核");
    }));
    EXPECT_FALSE(rejection->findChildren<QWidget*>(QStringLiteral("publish-violation-row")).isEmpty());
    // Locating is off in this dialog.
    for (auto* button : rejection->findChildren<platform::ui::Button*>())
        EXPECT_NE(button->text(), QStringLiteral("定位"));
    QTest::qWait(300);
    render(*scope, QStringLiteral("metadata_errata_rejected"));
    // The save waits for the findings to be closed, so the dialog still counts as saving while
    // they are shown.
    EXPECT_TRUE(dialog->isSaving());
    platform::ui::closeModalOf(rejection);
    EXPECT_TRUE(waitUntil([&] { return !dialog->isSaving(); }));
    EXPECT_EQ(storedProduct(productId)["name"], "原子物理");
    EXPECT_EQ(storedProduct(productId)["moderationStatus"], "passed");
}

TEST_F(MetadataErrataTest, TheStandInRefusesAChangedStructureAndAForeignCover) {
    const auto productId = publishedWith(5107, "结构不变", QStringLiteral("介绍"));
    auto product = storedProduct(productId);
    Json spectrum = product["spectrum"];
    // Emptying the order of the root nodes changes the structure, which an errata may not do. The
    // request goes straight through the client, past the dialog.
    spectrum["rootNodeOrder"] = Json::array();
    auto request = models::PublishErrataRequest::create(
        {.spectrumProductId = productId, .spectrum = models::Spectrum::fromJson(spectrum)});
    auto result = awaitValue(client->spectrumProduct().publishErrata(request));
    EXPECT_FALSE(result->success());
    EXPECT_EQ(result->errorCode(), models::PublishErrorCode::invalidSpectrumData);
    // Starts again from the product's own spectrum, so the second request differs in its cover
    // alone and its error code can only be about that.
    spectrum = product["spectrum"];
    spectrum["themeImage"] = objects.url().toString().toStdString() + "covers/9/other/cover.png";
    result = awaitValue(client->spectrumProduct().publishErrata(models::PublishErrataRequest::create(
        {.spectrumProductId = productId, .spectrum = models::Spectrum::fromJson(spectrum)})));
    EXPECT_FALSE(result->success());
    EXPECT_EQ(result->errorCode(), models::PublishErrorCode::invalidOperation);
    // `product` was read before both requests, so equality shows that neither of them left a
    // trace.
    EXPECT_EQ(storedProduct(productId)["spectrum"], product["spectrum"]);
}

TEST_F(MetadataErrataTest, TheObjectStoreKeepsItsObjectsInItsFolder) {
    // Declared outside the inner block, so the folder outlives both stores. The first store is
    // destroyed before the second opens the same folder, which therefore has to find the objects
    // on disk.
    QTemporaryDir kept;
    {
        testing_support::ObjectStoreModel store({.folder = kept.path()});
        store.put(QStringLiteral("/covers/1/o/a.png"), {coverPng(), "image/png"});
        store.put(QStringLiteral("/covers/1/o/b.png"), {QByteArray("b"), "image/png"});
    }
    testing_support::ObjectStoreModel again({.folder = kept.path()});
    ASSERT_TRUE(again.contains(QStringLiteral("/covers/1/o/a.png")));
    EXPECT_EQ(again.object(QStringLiteral("/covers/1/o/a.png"))->bytes, coverPng());
    // The content type must come back along with the bytes; it is not part of the bytes, which
    // here are a single letter.
    EXPECT_EQ(again.object(QStringLiteral("/covers/1/o/b.png"))->contentType, "image/png");
}

// The tab follows a pending product by itself and stops once none is.
TEST_F(MetadataErrataTest, ThePublishedTabReloadsEveryFiveSecondsWhileAnythingIsPending) {
    // The override is in place before the tab exists, so the tab's reload timer runs on this clock
    // and moves only when the test advances it. The clock is declared first and so outlives the
    // override that refers to it.
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    addDraft(5120, "等待审核的", 0);
    // Not approved, unlike the products from publishedWith(), so it stays pending and keeps the
    // tab reloading.
    const auto productId = *awaitValue(client->spectrumProduct().publishProduct(5120))->spectrumProduct()->id();
    auto* tab = show(new library::products::PublishedSpectraTab(*container));
    // "?" stands for a grid without tiles and "-" for a tile without a badge. Keeping them apart
    // means that a grid which is empty for a moment during a reload cannot pass for an approved
    // product.
    const auto badgeText = [&] {
        const auto tiles = tab->grid()->tiles();
        if (tiles.empty()) return QStringLiteral("?");
        const auto* badge = tiles.front()->findChild<content::toolbar::ModerationStatusBadge*>();
        return badge && badge->face() ? badge->face()->text : QStringLiteral("-");
    };
    ASSERT_TRUE(waitUntil([&] { return badgeText() == QStringLiteral("审核中"); }));
    EXPECT_TRUE(tab->isPendingReloadArmed());
    // The author index request serves as the count of reloads.
    const auto indexCalls = [&] {
        return server.requestsTo(QStringLiteral("spectrum"), QStringLiteral("findAuthorSpectrumIndex")).size();
    };
    const auto before = indexCalls();
    // Stops 100 ms short of the interval: 4900 + 100 = 5000. The 50 ms of real time lets a reload
    // that came too early reach the server and be counted.
    clock.advance(std::chrono::milliseconds(4900));
    QTest::qWait(50);
    EXPECT_EQ(indexCalls(), before);
    clock.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitUntil([&] { return indexCalls() == before + 1; }));
    // The tab learns of the approval only through its next reload, so the clock has to move
    // another full interval before the badge can go.
    publishing->approve(productId);
    clock.advance(std::chrono::milliseconds(5000));
    ASSERT_TRUE(waitUntil([&] { return badgeText() == QStringLiteral("-"); }));
    EXPECT_FALSE(tab->isPendingReloadArmed());
    const auto settled = indexCalls();
    // Spans four intervals of 5000 ms, so a timer that was still running would show up in the
    // count.
    clock.advance(std::chrono::milliseconds(20000));
    QTest::qWait(50);
    EXPECT_EQ(indexCalls(), settled);
}

}  // namespace
}  // namespace library_testing
