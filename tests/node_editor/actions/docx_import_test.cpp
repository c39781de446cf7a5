#include "app/server/create_server_client.h"
#include "app/server/server_client.h"
#include "content/format/media_rewrites.h"
#include "platform/async/clock.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/memory_secure_store.h"
#include "support/server/test_server.h"
#include "content/format/stored_json.h"
#include "node_editor/actions/docx_import.h"
#include "node_editor/import_review/docx_import_reasons.h"
#include "node_editor/import_review/docx_import_review_dialog.h"
#include "platform/json/json.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/docx/docx_builder.h"
#include "support/render_output.h"
#include "support/server/await_task.h"
#include "support/server/doc_import_model.h"
#include "support/server/docx_conversion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using namespace node_editor::actions;
using platform::json::Json;
namespace models = protocol::models;
namespace docx = testing_support::docx;

// One decodable 2 by 2 image shared by the tests. Base64 and the data prefix hold no character
// that JSON escapes, so it can be pasted into JSON text as it is, even inside a string nested in
// another one.
const QString kPng = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(docx::pngBytes(2, 2, 0xff0000).toBase64());
const protocol::Uuid kNode = protocol::Uuid::v4();

// The fixed arguments come back on each upload: "tmp-1" as problemContentTempId and 7 as
// spectrumId, which the first test checks.
DocxMaterializeResult materialize(const QString& delta) {
    return materializeDocxDelta(delta, models::DeltaType::problemContent, kNode, std::nullopt, QStringLiteral("tmp-1"), 7);
}

// Embed ids are new on every run, so each is swapped for its place in the upload list, the first
// for $1, the second for $2. Expected texts can then be literals, and they also pin which image
// got which upload: an id missing from the list stays in the text and fails the comparison.
QString withIds(QString text, const std::vector<content::media::PendingMediaUpload>& uploads) {
    for (std::size_t i = 0; i < uploads.size(); ++i) text.replace(uploads[i].embedUuid, QStringLiteral("$%1").arg(i + 1));
    return text;
}

// Makes one op, without the surrounding brackets, for a table of one row and one cell. The table
// is encoded to text first and then stored as a string in the insert, so its quotes are escaped
// once more in the result. Input and expected text both go through here, which keeps key order and
// escaping equal on both sides.
QString tableInsert(const QString& runsJson) {
    Json table = {{"id", "t1"}, {"version", 1}, {"rows", Json::array({Json{{"cells", Json::array({Json{{"runs", platform::json::parse(runsJson.toUtf8())}}})}}})}};
    return QString::fromStdString(platform::json::encode(Json{{"insert", Json{{"table", platform::json::encode(table)}}}}));
}

// Three data images, the second undecodable: files 1 and 2 and one
// placeholder; table runs are numbered after every top-level image, keep
// their alt, and a bad run becomes a text run.
TEST(MaterializeDocxDeltaTest, ImagesBecomeNumberedUploadsTopLevelFirst) {
    // The table stands first in the delta, yet its good run becomes $3: the image with the width
    // is $1, the one after the undecodable "!!!" is $2, and only then come the table's runs. One
    // table run names its data in source and the other in dataUri. The https and cos images are
    // already hosted and must pass through untouched.
    const QString delta = QStringLiteral("[") + tableInsert(QStringLiteral(R"([{"type":"image","source":")") + kPng +
                                                            QStringLiteral(R"(","alt":"图一","sourcePath":"media/a.png"},{"type":"image","dataUri":"data:image/gif;base64,@@"}])")) +
                          QStringLiteral(R"(,{"insert":{"image":")") + kPng + QStringLiteral(R"("},"attributes":{"width":"40"}},)") +
                          QStringLiteral(R"({"insert":{"image":"data:image/png;base64,!!!"}},{"insert":{"image":")") + kPng +
                          QStringLiteral(R"("}},{"insert":{"image":"https://example.com/x.png"}},{"insert":{"image":"cos://c/k"}}])");
    const auto result = materialize(delta);
    // The lines below index up to 2, so a wrong count has to end the test here.
    ASSERT_EQ(result.uploads.size(), 3u);
    EXPECT_EQ(result.uploads[0].fileName, QStringLiteral("docx-import-1.png"));
    EXPECT_EQ(result.uploads[1].fileName, QStringLiteral("docx-import-2.png"));
    EXPECT_EQ(result.uploads[2].fileName, QStringLiteral("docx-import-3.png")) << "the table's run comes after";
    ASSERT_EQ(result.indexEntries.size(), 3u);
    // Uploads and index entries are parallel lists: entry i carries the embed id of upload i,
    // which is what ties a stored file to its place in the text.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.indexEntries[i]->stringUuidKey(), result.uploads[i].embedUuid);
        EXPECT_EQ(result.indexEntries[i]->contentType(), QStringLiteral("image"));
        EXPECT_EQ(result.uploads[i].problemContentTempId, QStringLiteral("tmp-1"));
        EXPECT_EQ(result.uploads[i].spectrumId, 7);
        EXPECT_EQ(result.uploads[i].contentType, QStringLiteral("image/png"));
        EXPECT_FALSE(result.uploads[i].bytes.isEmpty());
    }
    // The custom embed is JSON in a string whose value is JSON in a string again, hence the
    // tripled backslashes. In the table run, source gives way to embedUuid and mimeType while alt
    // and sourcePath stay. The width attribute stays on its op, and a last newline op is added
    // because the delta ended in an image.
    EXPECT_EQ(withIds(result.deltaJson, result.uploads),
              QStringLiteral("[") +
                  tableInsert(QStringLiteral(R"([{"type":"image","embedUuid":"$3","mimeType":"image/png","alt":"图一","sourcePath":"media/a.png"},{"type":"text","text":"[图片无法导入]"}])")) +
                  QStringLiteral(R"(,{"insert":{"custom":"{\"$1\":\"{\\\"type\\\":\\\"image\\\"}\"}"},"attributes":{"width":"40"}},)"
                                 R"({"insert":"[图片无法导入]"},{"insert":{"custom":"{\"$2\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},)"
                                 R"({"insert":{"image":"https://example.com/x.png"}},{"insert":{"image":"cos://c/k"}},{"insert":"\n"}])"));
}

struct ShapeCase {
    // Becomes the suffix of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    // The token PNG stands for the data image, which is built at run time and cannot be part of a
    // literal.
    const char* delta;
    const char* written;  // null: unchanged
};
class MaterializeShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(MaterializeShapeTest, WrittenInTheFormItCameIn) {
    // The match is case-sensitive, so only the upper-case token is replaced.
    const QString delta = QString::fromUtf8(GetParam().delta).replace(QStringLiteral("PNG"), kPng);
    const auto result = materialize(delta);
    // With no expected text, the result must equal the input character for character. That rules
    // out the closing newline too: noDataImage ends in an image and still gets none, as nothing in
    // it had to be rewritten.
    const QString expected = GetParam().written ? QString::fromUtf8(GetParam().written) : delta;
    EXPECT_EQ(withIds(result.deltaJson, result.uploads), expected);
}

// The ops wrapper is kept when the delta came in one, and a bare list stays bare. A text that
// already ends in a newline gets no second one. An object that is no delta comes back as it was,
// without an exception.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MaterializeShapeTest,
    testing::Values(
        ShapeCase{"wrapped", R"({"ops":[{"insert":{"image":"PNG"}}]})",
                  R"({"ops":[{"insert":{"custom":"{\"$1\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},{"insert":"\n"}]})"},
        ShapeCase{"bareEndingInNewline", R"([{"insert":{"image":"PNG"}},{"insert":"后记\n"}])",
                  R"([{"insert":{"custom":"{\"$1\":\"{\\\"type\\\":\\\"image\\\"}\"}"}},{"insert":"后记\n"}])"},
        ShapeCase{"noDataImage", R"([{"insert":"无图"},{"insert":{"image":"https://a/b.png"}}])", nullptr},
        ShapeCase{"notADelta", R"({"text":"x"})", nullptr}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Text cut off in mid-JSON throws, unlike the notADelta case above, which is well-formed JSON of
// another shape and passes through.
TEST(MaterializeDocxDeltaTest, TextThatIsNotJsonIsAnError) {
    EXPECT_ANY_THROW((void)materialize(QStringLiteral("[{\"insert\":")));
}

// The field's old UUID media are released (custom embeds and table image
// runs), formula and other non-UUID embeds are not; a delta of the wrong
// shape changes nothing.
TEST(ApplyDocxImportTest, ReplacesTheFieldAndReleasesItsOldMedia) {
    // Each id covers a different way of being stored: old1 sits both in an embed and in a table
    // run, old2 is in upper case under an object instead of a string, and old3 is a bare id with
    // spaces around it.
    const QString old1 = protocol::Uuid::v4().toString();
    const QString old2 = protocol::Uuid::v4().toString().toUpper();
    const QString old3 = protocol::Uuid::v4().toString();
    platform::richtext::Delta document;
    document.insert(QStringLiteral("旧内容"));
    document.insertEmbed(content::format::pendingMediaEmbedValue(old1, QStringLiteral("image")));
    document.insertEmbed(Json{{"custom", Json{{old2.toStdString(), "{}"}}}});
    document.insertEmbed(Json{{"custom", "{\"math\":\"x^2\"}"}});
    document.insertEmbed(Json{{"custom", " " + old3.toStdString() + " "}});
    // Parsing the helper's op and taking its insert value gives the embed itself. The second run's
    // "t-1" is not a UUID and must not be reported as released.
    document.insertEmbed(platform::json::parse(
        tableInsert(QStringLiteral(R"([{"type":"image","embedUuid":")") + old1 + QStringLiteral(R"("},{"type":"image","embedUuid":"t-1"}])"))
            .toUtf8())["insert"]);
    document.insert(QStringLiteral("\n"));
    auto controller = platform::richtext::RichTextController::create(document);

    // Removals are recorded twice because the target offers two callbacks, one called for each id
    // and one given the whole set. The lambdas below hold these vectors by reference.
    std::vector<QString> removedOne;
    std::vector<QSet<QString>> removedSets;
    std::vector<QString> added;
    std::vector<CosIndexList> indexed;
    DocxImportTarget target{.nodeId = kNode,
                            .onPendingUpload = [&](const auto& upload) { added.push_back(upload.embedUuid); },
                            .onMediaIndex = [&](const CosIndexList& list) { indexed.push_back(list); },
                            .onEmbedRemoved = [&](const QString& id) { removedOne.push_back(id); },
                            .onEmbedsRemoved = [&](const QSet<QString>& ids) { removedSets.push_back(ids); }};
    // "3" is valid JSON but no delta. The exception has to come before anything is replaced or
    // released, so the document is still equal and no id was reported.
    EXPECT_THROW(applyDocxImport(*controller, QStringLiteral("3"), target), DocxImportException);
    EXPECT_EQ(controller->document(), document);
    EXPECT_TRUE(removedOne.empty());

    applyDocxImport(*controller, QStringLiteral(R"([{"insert":"新"},{"insert":{"image":")") + kPng + QStringLiteral(R"("}}])"), target);
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(indexed.size(), 1u);
    ASSERT_EQ(indexed[0].size(), 1u);
    EXPECT_EQ(indexed[0][0]->stringUuidKey(), added[0]);
    const QSet<QString> expected{old1, old2, old3};
    // Ids must arrive in the form callers can match: old2 keeps its upper case, and old3 has lost
    // its spaces. Putting the single calls in a set means that old1, which occurs twice in the
    // document, may be reported once or twice.
    EXPECT_EQ(QSet<QString>(removedOne.begin(), removedOne.end()), expected);
    // The whole import releases its media in one batch, not one batch for each embed.
    ASSERT_EQ(removedSets.size(), 1u);
    EXPECT_EQ(removedSets[0], expected);
    // The new content is one character, one image and the closing newline, so the length is 3 and
    // the cursor lands at 2, just before that newline.
    EXPECT_EQ(controller->selection(), platform::richtext::Selection::collapsed(controller->length() - 1));
    EXPECT_EQ(controller->length(), 3);

    // With an editor media state the new media stay there.
    auto state = std::make_shared<EditorMediaState>();
    // The same controller is used again, now with a target built around the media state. The delta
    // type given here is the one found on the upload below.
    auto segment = segmentBodyImportContext(models::DeltaType::introBody, kNode, {}, state, 7, controller);
    EXPECT_EQ(segment.targetLabel, QStringLiteral("环节正文"));
    applyDocxImport(*controller, QStringLiteral(R"([{"insert":{"image":")") + kPng + QStringLiteral(R"("}}])"), segment.target);
    ASSERT_EQ(state->uploads().size(), 1u);
    EXPECT_EQ(state->uploads()[0].deltaType, models::DeltaType::introBody);
    EXPECT_EQ(state->indexEntries().size(), 1u);
    // The one entry is from the first import. The recording callbacks belong to the earlier
    // target, and this import's upload went to the state instead.
    EXPECT_EQ(added.size(), 1u) << "nothing went to the pending media";
    // A further import releases the first one from the state.
    applyDocxImport(*controller, QStringLiteral(R"([{"insert":"无图\n"}])"), segment.target);
    // The new content has no image, so the previous image's id is released, and the state must
    // drop the upload it held for it. Otherwise a file that the text no longer shows would still
    // be waiting.
    EXPECT_TRUE(state->uploads().empty());
}

// The request is the record's own JSON: the class name first, the flags as
// set, the two fields left out unwritten.
TEST(DocxPreviewRequestTest, CarriesTheBytesInBase64AndNothingElse) {
    // The length is given because the content is binary: four bytes of signature, one space and
    // two characters of three UTF-8 bytes each make 11. The request comes from a task and has to
    // be awaited.
    const auto request =
        testing_support::awaitTask(docxPreviewRequest({.bytes = QByteArray("PK\x03\x04 文档", 11), .name = QStringLiteral("卷一.docx")}));
    // The comparison is on the text and not on parsed values, so a changed key order or an extra
    // field written as null fails as well.
    EXPECT_EQ(QString::fromStdString(request->toJsonText()),
              QStringLiteral(R"({"__className__":"DocImportPreviewRequest","dryRun":true,"runOracleCompare":false,)") +
                  QStringLiteral(R"("docxBytesBase64":")") + QString::fromLatin1(QByteArray("PK\x03\x04 文档", 11).toBase64()) +
                  QStringLiteral(R"(","fileName":"卷一.docx"})"));
}

// The preview outlasts the transport's 20 s: a conversion answered after a
// minute arrives, one that takes longer than two minutes fails as timed out.
class DocxPreviewCallTest : public testing::Test {
protected:
    // Overrides nothing, so the client works with the monitor's defaults.
    class Connected final : public platform::rpc::ConnectivityMonitor {};
    // The order matters: the storage root is set before a client exists that could use it, and the
    // server listens before its address is read.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::storage::AppDirectories::setRootForTesting(dir.path());
        ASSERT_TRUE(server.listen());
        client = app::server::createServerClient(
            server.url().toString(), {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                      .connectivityMonitor = std::make_unique<Connected>()});
    }
    // The root is a static setting and outlives the fixture, so it is reset while the temporary
    // directory still exists. The members are destroyed only after this has run.
    void TearDown() override { platform::storage::AppDirectories::setRootForTesting(QString()); }
    // Virtual seconds, with the loopback traffic served in between.
    void pass(int seconds, const std::function<bool()>& until = {}) {
        // Four steps make a virtual second, so pass(25) takes 100 steps and at least some 200 ms
        // of real time. The condition is checked before each step and ends the loop early. Without
        // one, the full time passes.
        for (int i = 0; i < seconds * 4 && !(until && until()); ++i) {
            // Small steps with the event loop run between them let requests and replies cross
            // while time goes by. One big jump would reach the timeout before the traffic had a
            // chance to move.
            clock.advance(std::chrono::milliseconds(250));
            QTest::qWait(2);
        }
    }
    // Must come before the call it is to answer. The reply is the model's verdict on an empty
    // document, a blockingFailure, which gives the tests a status to recognise.
    void answerAfter(std::chrono::seconds delay) {
        server.on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                  testing_support::Response::json(
                      testing_support::DocImportModel::preview(docx::emptyDocument(), true, false)->toJson())
                      .after(delay));
    }

    QTemporaryDir dir;
    platform::async::VirtualClock clock;
    // Declared after the clock it installs and before the server and client that run under it.
    // Members are destroyed in reverse, so client and server go first, then the override, then the
    // clock.
    platform::async::ClockOverride clockOverride{clock};
    testing_support::TestServer server;
    std::unique_ptr<app::server::ServerClient> client;
    // Built directly instead of through docxPreviewRequest, since the timing tests need only
    // something to send and no worker.
    models::Ptr<models::DocImportPreviewRequest> request = models::DocImportPreviewRequest::create(
        {.dryRun = true, .runOracleCompare = false, .docxBytesBase64 = QStringLiteral("UEs="), .fileName = QStringLiteral("a.docx")});
};

TEST_F(DocxPreviewCallTest, AMinuteLongConversionArrives) {
    answerAfter(std::chrono::seconds(60));
    auto call = client->docImport().previewImport(request);
    // 25 virtual seconds are past the transport's 20 and well short of the answer at 60, so a call
    // that is ready here was ended by the shorter limit.
    pass(25);
    EXPECT_FALSE(call.isReady()) << "cut off at the transport's 20 s";
    // Together with the first 25 this allows 70 seconds, which covers the answer at 60 with some
    // room.
    pass(45, [&] { return call.isReady(); });
    ASSERT_TRUE(call.isReady());
    EXPECT_EQ(testing_support::awaitTask(std::move(call))->status(), models::DocImportPreviewStatus::blockingFailure);
}

// A document of megabytes is written on a worker and arrives whole.
TEST_F(DocxPreviewCallTest, ALargeRequestArrivesAsSent) {
    answerAfter(std::chrono::seconds(0));
    QByteArray document(1024 * 1024, '\0');
    // The values repeat every 251 bytes, a length that does not divide the usual power-of-two
    // block sizes, so a lost or swapped block shows up in the comparison. For example, byte 1 is 7
    // and byte 36 is 252 % 251 = 1. The largest product is about 7.3 million and fits an int.
    for (int i = 0; i < document.size(); ++i) document[i] = char(i * 7 % 251);
    const auto large = testing_support::awaitTask(docxPreviewRequest({.bytes = document, .name = QStringLiteral("大.docx")}));
    auto call = client->docImport().previewImport(large);
    // Real time for the worker and the upload; the virtual clock stands still.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll lets the clock deliver what is already due without moving time on, so the
            // call's time limit cannot expire while the worker is busy.
            clock.flush();
            return call.isReady();
        },
        20000));
    // Exactly one request also means that the large body was not sent a second time.
    ASSERT_EQ(server.requests().size(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.args["request"]["docxBytesBase64"].get<std::string>(), document.toBase64().toStdString());
    EXPECT_EQ(sent.args["request"]["fileName"].get<std::string>(), "大.docx");
    EXPECT_EQ(sent.method, QStringLiteral("previewImport"));
}

TEST_F(DocxPreviewCallTest, TwoMinutesIsTheLimit) {
    answerAfter(std::chrono::seconds(150));
    auto call = client->docImport().previewImport(request);
    // The answer is due at 150 seconds and the wait ends by 125, so a call that is ready by then
    // can only have run into its limit of 120.
    pass(125, [&] { return call.isReady(); });
    ASSERT_TRUE(call.isReady());
    // A failed call counts as ready too. Its error comes out only when the task is awaited.
    EXPECT_ANY_THROW((void)testing_support::awaitTask(std::move(call)));
}

// A 50 MiB document leaves the window free: its Base64 is made, turned into
// the call's JSON and written on workers. Turning it into JSON on the UI
// thread held the event loop still for as long as that took. The server
// serves on a thread of its own, so only the client's side is timed.
TEST(DocxPreviewUiThreadTest, AFiftyMegabyteDocumentLeavesTheUiThreadFree) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::storage::AppDirectories::setRootForTesting(dir.path());
    QThread serving;
    serving.start();
    QObject host;
    // The object serves only as an address for work on the other thread: a functor invoked on it
    // runs in the thread it belongs to.
    host.moveToThread(&serving);
    testing_support::TestServer* server = nullptr;
    bool listening = false;
    // The server is created on the serving thread so that it belongs there and its work stays off
    // the measured event loop. The blocking call returns after the functor has finished, so the
    // captured locals stay valid and both variables are set when the next line reads them.
    QMetaObject::invokeMethod(
        &host,
        [&] {
            server = new testing_support::TestServer;
            server->on(QStringLiteral("docImport"), QStringLiteral("previewImport"),
                       testing_support::Response::json(
                           testing_support::DocImportModel::preview(docx::emptyDocument(), true, false)->toJson()));
            listening = server->listen();
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(listening);
    {
        // The inner block ends the client's life before the server is deleted below.
        class Connected final : public platform::rpc::ConnectivityMonitor {};
        const auto client = app::server::createServerClient(
            server->url().toString(), {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                                       .connectivityMonitor = std::make_unique<Connected>()});
        QByteArray document(50 * 1024 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same document on every run. The size is a multiple of four, so
        // 13,107,200 words fill the uninitialized buffer to its last byte.
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(document.data()), document.size() / 4);

        qint64 largestGap = 0;
        QElapsedTimer sinceTick;
        QTimer pinger;
        pinger.setInterval(5);
        // restart() returns the time since the previous tick and starts anew. While the event loop
        // is free, ticks come about every 5 ms. Work that blocks it delays the next tick, and the
        // whole delay appears as one gap.
        QObject::connect(&pinger, &QTimer::timeout, [&] { largestGap = std::max(largestGap, sinceTick.restart()); });
        // Started before the timer, because restart() needs a clock that is already running.
        sinceTick.start();
        pinger.start();
        // The coroutine reaches the client and the document through the lambda's captures, which
        // live in the lambda object and not in the coroutine's frame. The lambda is therefore kept
        // in a named variable until the task is done. The document is moved into the request and
        // is not used afterwards.
        auto call = [&]() -> QCoro::Task<models::Ptr<models::DocImportPreviewResponse>> {
            auto request = co_await docxPreviewRequest({.bytes = std::move(document), .name = QStringLiteral("卷一.docx")});
            co_return co_await client->docImport().previewImport(std::move(request));
        };
        const auto response = testing_support::awaitTask(call(), 180000);
        pinger.stop();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), models::DocImportPreviewStatus::blockingFailure);
        // Real milliseconds, twenty times the tick interval, which leaves room for ordinary
        // scheduling delays.
        EXPECT_LT(largestGap, 100) << "the UI thread stalled for " << largestGap << " ms";
        std::cout << "largest UI gap " << largestGap << " ms for a 50 MiB document\n";
    }
    // Deleted on the thread it was created on, and before that thread's event loop is told to
    // stop, as a queued call needs the loop running.
    QMetaObject::invokeMethod(&host, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serving.quit();
    // A QThread must not be destroyed while it is running, so the end of the thread is awaited
    // before the locals go.
    serving.wait();
    platform::storage::AppDirectories::setRootForTesting(QString());
}

// The stand-in's verdicts and its guards.
TEST(DocImportModelTest, VerdictsOfTheStandIn) {
    using Status = models::DocImportPreviewStatus;
    const auto sample = testing_support::DocImportModel::preview(docx::sampleDocument(), true, false);
    EXPECT_EQ(sample->status(), Status::success);
    EXPECT_EQ(sample->primaryTrack(), models::DocImportPrimaryTrack::inProcessExtraction);
    EXPECT_TRUE(sample->usedFallback());
    EXPECT_EQ(sample->conversionWarnings(), std::vector<QString>{QStringLiteral("已忽略 1 条批注")});
    QStringList reasons;
    for (const auto& item : *sample->needsReviewItems()) reasons << item->reason();
    // The order is compared too, and pendingUploadRequired stands there twice: findings are listed
    // one by one and not merged by reason.
    EXPECT_EQ(reasons, (QStringList{"flattenedHeader", "pendingUploadRequired", "importedTable", "pendingUploadRequired",
                                    "flattenedTable", "flattenedList"}));
    // The same document succeeds above. Only the last argument differs, and it alone turns the
    // verdict into oracleUnavailable.
    EXPECT_EQ(testing_support::DocImportModel::preview(docx::sampleDocument(), true, true)->status(),
              Status::oracleUnavailable);
    // Bytes that are no archive and an archive without the main document part get the same
    // verdict. An empty but well-formed document below is a blockingFailure instead, with a text
    // for the user and no delta.
    EXPECT_EQ(testing_support::DocImportModel::preview(docx::notAZip(), true, false)->status(), Status::unsupportedFormat);
    EXPECT_EQ(testing_support::DocImportModel::preview(docx::zipWithoutDocument(), true, false)->status(),
              Status::unsupportedFormat);
    const auto empty = testing_support::DocImportModel::preview(docx::emptyDocument(), true, false);
    EXPECT_EQ(empty->status(), Status::blockingFailure);
    EXPECT_EQ(empty->blockingIssues(), std::vector<QString>{QStringLiteral("文档中没有可导入的正文内容")});
    EXPECT_FALSE(empty->deltaJson().has_value());
}

// A zip bomb is refused by the sizes it declares, before anything is unpacked.
TEST(DocImportModelTest, APackageOverTheUnpackedLimitIsRefused) {
    docx::DocxBuilder builder;
    builder.body(docx::paragraph(docx::run(QStringLiteral("x"))));
    // 210 MiB are 220,200,960 bytes, over the limit whether a megabyte is counted as 1,000,000 or
    // 1,048,576 bytes.
    builder.addMedia(QStringLiteral("zeros.png"), QByteArray(210 * 1024 * 1024, '\0'));
    const auto bomb = builder.build();
    // Zeros pack down to almost nothing. This shows that the refusal below cannot come from the
    // size of the package itself.
    EXPECT_LT(bomb.size(), 2 * 1024 * 1024);
    const auto refused = testing_support::DocImportModel::preview(bomb, true, false);
    EXPECT_EQ(refused->status(), models::DocImportPreviewStatus::unsupportedFormat);
    ASSERT_TRUE(refused->blockingIssues());
    EXPECT_TRUE(refused->blockingIssues()->front().contains(QStringLiteral("200MB")));
}

// Entities stay unresolved: a document that declares one pointing at a
// file of this machine gets nothing of it into the content.
TEST(DocImportModelTest, NoExternalEntityIsRead) {
    QTemporaryDir dir;
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // The file really exists and is closed, and so flushed, before the conversion. An absent text
    // then means that it was not read, not that there was nothing to find.
    secret.write("SECRET-OF-THIS-MACHINE");
    secret.close();
    // The part is put into the package by hand, because the document needs a DOCTYPE declaration
    // of its own.
    testing_support::DocxPackage package;
    package.parts[QStringLiteral("word/document.xml")] =
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file://" + secret.fileName().toUtf8() +
        "\">]><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
        "<w:t>前&x;后</w:t></w:r></w:p></w:body></w:document>";
    const auto conversion = testing_support::convertDocx(package);
    // All ops are searched as one text, so the content would be found in whatever op or attribute
    // it ended up.
    const QString text = QString::fromStdString(platform::json::encode(conversion.ops));
    EXPECT_FALSE(text.contains(QStringLiteral("SECRET"))) << text.toStdString();
}

// For trying the import by hand: LORVAN_DOCX_SAMPLE_DIR gets the generated
// sample documents.
TEST(DocImportModelTest, WritesTheSampleDocumentsWhenAsked) {
    const QString dir = qEnvironmentVariable("LORVAN_DOCX_SAMPLE_DIR");
    // An ordinary run writes nothing and reports this test as skipped.
    if (dir.isEmpty()) GTEST_SKIP() << "no LORVAN_DOCX_SAMPLE_DIR";
    for (const auto& [name, bytes] : std::vector<std::pair<QString, QByteArray>>{
             {QStringLiteral("匀变速直线运动.docx"), docx::sampleDocument()},
             {QStringLiteral("空白文档.docx"), docx::emptyDocument()},
             {QStringLiteral("旧版文档.docx"), docx::notAZip()}}) {
        // An existing file of that name is overwritten. The directory has to exist, as opening a
        // file does not create it.
        QFile file(dir + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

// The review body's parts and their texts.
models::Ptr<models::DocImportPreviewResponse> reply(const char* json) {
    // Lets a test write just the fields it cares about. The rest stay absent, which is what the
    // tests of missing parts depend on.
    return models::DocImportPreviewResponse::fromJson(platform::json::parse(QByteArray(json)));
}

// Searches nested widgets as well, so a test can look for a line without knowing the layout around
// it.
QStringList labelsOf(QWidget& widget) {
    QStringList texts;
    for (auto* label : widget.findChildren<platform::ui::Label*>()) texts << label->text();
    return texts;
}

TEST(DocxImportReviewTest, OnlyThePartsWithSomethingToSay) {
    // With only a status there is nothing to report, and the note on replacing the content is the
    // single label left.
    auto plain = reply(R"({"status":"success","dryRun":true})");
    node_editor::import_review::DocxImportReviewView bare(*plain);
    EXPECT_EQ(labelsOf(bare), QStringList{QStringLiteral("确认后将用导入结果替换当前题目内容（不含最终答案）。")});
    std::unique_ptr<platform::ui::Dialog> dialog(node_editor::import_review::docxImportReviewDialog(true, plain));
    QStringList buttons;
    // Buttons without text are skipped, so the list holds just the worded choices.
    for (auto* button : dialog->findChildren<platform::ui::Button*>())
        if (!button->text().isEmpty()) buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确认写入")}));

    // Four items for four paths: a blank severity falls back to the one belonging to its reason,
    // an unknown reason without detail is shown by its key, the same reason with a detail shows
    // the detail, and the unknown severity "fatal" drops its item. The groups therefore count 1
    // and 2, not 4 in all. The delta holds two undecodable data images and one remote image.
    const auto mixed = reply(R"({"status":"needsReview","dryRun":true,"primaryTrack":"ocr","deltaJson":)"
                             R"("[{\"insert\":{\"image\":\"data:image/png;base64,@@\"}},{\"insert\":{\"image\":\"data:image/png;base64,!\"}},)"
                             R"({\"insert\":{\"image\":\"https://a/b.png\"}}]",)"
                             R"("needsReviewItems":[{"traceId":"1","reason":"unsupportedTable","severity":"  "},)"
                             R"({"traceId":"2","reason":"somethingNew"},{"traceId":"3","reason":"somethingNew","detail":"第 3 段"},)"
                             R"({"traceId":"4","reason":"importedTable","severity":"fatal"}]})");
    node_editor::import_review::DocxImportReviewView view(*mixed);
    const auto texts = labelsOf(view);
    for (const auto& line : {QStringLiteral("转换路径：本地提取（降级轨道）"), QStringLiteral("内容占位 / 可能缺失（1）"),
                             QStringLiteral("• 表格暂不支持完整导入"), QStringLiteral("需复核（2）"),
                             QStringLiteral("• 需人工核对（somethingNew）"), QStringLiteral("• 需人工核对：第 3 段"),
                             QStringLiteral("• 另有 2 张图片（2 张格式无法解析），确认写入后将显示占位且无法上传。"),
                             QStringLiteral("• 已引用 1 张远程或已托管图片。")})
        EXPECT_TRUE(texts.contains(line)) << line.toStdString() << "\n" << texts.join(u'\n').toStdString();
    EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("表格已作为组件导入"))) << "an unknown severity is hidden";

    // With no data image in the delta, the line about embedded pictures has to be missing
    // altogether, not shown with a count of zero.
    const auto remoteOnly = reply(R"({"status":"success","dryRun":true,"deltaJson":"[{\"insert\":{\"image\":\"https://a/b.png\"}}]"})");
    node_editor::import_review::DocxImportReviewView remote(*remoteOnly);
    EXPECT_FALSE(labelsOf(remote).join(u'\n').contains(QStringLiteral("Word 内嵌图表")));
    EXPECT_TRUE(labelsOf(remote).contains(QStringLiteral("• 已引用 1 张远程或已托管图片。")));
}

TEST(DocxImportReviewTest, ReasonsFallBackToTheirDefaults) {
    using namespace node_editor::import_review;
    // An unknown reason is shown by its key, so a new one is still visible to the user. A detail
    // of blanks counts as none, and a known reason then gives its own text.
    EXPECT_EQ(docxImportItemText(QStringLiteral("x"), std::nullopt), QStringLiteral("需人工核对（x）"));
    EXPECT_EQ(docxImportItemText(QStringLiteral("needsLatex"), QStringLiteral(" ")), QStringLiteral("公式需补充 LaTeX"));
    // A missing severity is taken from the reason. A given one is trimmed and wins over it, and an
    // unknown reason without a usable severity ends up among the items to check.
    EXPECT_EQ(docxImportSeverityKey(std::nullopt, QStringLiteral("unsupportedImage")), kBlockingRisk);
    EXPECT_EQ(docxImportSeverityKey(QStringLiteral(" reviewRequired "), QStringLiteral("flattenedList")), kReviewRequired);
    EXPECT_EQ(docxImportSeverityKey(QStringLiteral(""), QStringLiteral("anything")), kReviewRequired);
    EXPECT_EQ(docxImportTrackLabel(models::DocImportPrimaryTrack::referenceFixture), QStringLiteral("参考样例占位"));
}

// Every dialog of the import in both themes, for looking at.
class DocxImportRenderTest : public testing::TestWithParam<platform::ui::Brightness> {
protected:
    void render(QWidget* content, const QString& name) {
        platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
        content->setFixedWidth(520);
        // Content with wrapped text needs a height that fits its width, so it is asked for the
        // height at 520. Other content gives its size hint.
        const int height = content->hasHeightForWidth() ? content->heightForWidth(520) : content->sizeHint().height();
        scope.setChild(content);
        // The minimum is read after the content has joined the themed scope, where its style may
        // ask for more room. The larger value wins, so nothing is cut off, and 20 pixels are added
        // in each direction.
        scope.resize(540, std::max(height, content->minimumSizeHint().height()) + 20);
        scope.show();
        // Lets the pending layout and show events run before the picture is taken.
        QCoreApplication::processEvents();
        // The theme is part of the name, as in docx_import_success_light, so the two runs do not
        // overwrite each other's pictures.
        EXPECT_TRUE(testing_support::saveRender(
            scope, "docx_import_" + name + "_" + (GetParam() == platform::ui::Brightness::light ? "light" : "dark")));
    }
};

TEST_P(DocxImportRenderTest, TheReviewForEachVerdictAndTheErrorNotice) {
    // Hides the member of the same name, which is why the body has to say this->render to reach
    // it. The flag is true just for the replies that can be written to the field.
    const auto render = [this](const QString& name, bool writing, const models::Ptr<models::DocImportPreviewResponse>& response) {
        this->render(node_editor::import_review::docxImportReviewDialog(writing, response), name);
    };
    render(QStringLiteral("success"), true, testing_support::DocImportModel::preview(docx::sampleDocument(), true, false));
    render(QStringLiteral("oracle"), false, testing_support::DocImportModel::preview(docx::sampleDocument(), true, true));
    render(QStringLiteral("unsupported"), false, testing_support::DocImportModel::preview(docx::notAZip(), true, false));
    render(QStringLiteral("blocking"), false, testing_support::DocImportModel::preview(docx::emptyDocument(), true, false));
    // Everything at once: fallback without reason, track, all six image
    // lines, warnings, the three groups, a list long enough to scroll.
    QString items;
    // The reasons take turns, which gives 5, 5 and 4 items. Each ends in a comma, and the
    // flattenedList item appended later closes the list without one, 15 in all. The first arg()
    // fills both places marked %1.
    for (int i = 0; i < 14; ++i)
        items += QStringLiteral(R"({"traceId":"r%1","reason":"%2","detail":"第 %1 处"},)")
                     .arg(i)
                     .arg(i % 3 == 0 ? QStringLiteral("unsupportedImage") : i % 3 == 1 ? QStringLiteral("needsLatex") : QStringLiteral("pendingUploadRequired"));
    const QString everything =
        QStringLiteral(R"({"status":"needsReview","dryRun":true,"primaryTrack":"pandoc","usedFallback":true,)"
                       R"("conversionWarnings":["已忽略 2 条批注","已忽略 1 条脚注"],"blockingIssues":["第 9 页的嵌入对象无法读取"],)"
                       R"("deltaJson":"[{\"insert\":{\"image\":\"PNG\"}},{\"insert\":{\"image\":\"data:image/png;base64,@@\"}},{\"insert\":{\"image\":\"https://a/b.png\"}}]",)"
                       R"("needsReviewItems":[)") + items + QStringLiteral(R"({"traceId":"z","reason":"flattenedList"}]})");
    // replace() changes its string, so it works on a copy of the constant. The lower-case png of
    // the data prefix is not touched.
    render(QStringLiteral("everything"), true,
           models::DocImportPreviewResponse::fromJson(platform::json::parse(QString(everything).replace(QStringLiteral("PNG"), kPng).toUtf8())));
    // The notices are drawn from fixed messages and no import has to fail for them. The prefix
    // keeps their file names apart from those of the reviews.
    for (const auto& [name, message] :
         std::vector<std::pair<QString, QString>>{{QStringLiteral("unreadable"), QStringLiteral("无法读取 docx 文件内容")},
                                                  {QStringLiteral("too_large"), QStringLiteral("文档超过 100.00MB，无法导入")},
                                                  {QStringLiteral("preview_failed"), QStringLiteral("导入预览失败：网络连接失败")},
                                                  {QStringLiteral("no_delta"), QStringLiteral("预览成功但缺少可写入的 Delta，请重试或联系支持。")},
                                                  {QStringLiteral("write_failed"), QStringLiteral("写入题目内容失败：不支持的 deltaJson 形态")}})
        this->render(platform::ui::noticeDialog(QStringLiteral("无法导入"), message), QStringLiteral("error_") + name);
}

// Each theme draws five reviews and five notices, 20 pictures in total.
INSTANTIATE_TEST_SUITE_P(Themes, DocxImportRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark),
                         [](const testing::TestParamInfo<platform::ui::Brightness>& info) {
                             return std::string(info.param == platform::ui::Brightness::light ? "light" : "dark");
                         });

}  // namespace
