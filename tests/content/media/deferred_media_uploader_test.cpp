#include "content/media/deferred_media_uploader.h"
#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_notifier.h"
#include "media_fixture.h"
#include "platform/async/unawaited.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using content::media::DeferredMediaUploader;
using content::media::deferredMediaUploaderProvider;
using content::media::MediaUploadBalanceError;
using content::media::PendingMediaStatus;
using content::media::PendingMediaUpload;
using content::media::pendingMediaProvider;
using media_testing::readyImage;
using platform::json::Json;
using testing_support::awaitTask;
using testing_support::Response;

// The helpers go through the container on each call and hold nothing themselves, so a test that
// swaps in a new container gets its notifier, list and uploader.
class DeferredMediaUploaderTest : public media_testing::MediaServerTest {
protected:
    std::shared_ptr<content::media::PendingMediaNotifier> notifier() {
        return container->read(pendingMediaProvider.notifier());
    }
    std::shared_ptr<DeferredMediaUploader> uploader() { return container->read(deferredMediaUploaderProvider); }
    std::vector<PendingMediaUpload> uploads() { return container->read(pendingMediaProvider).uploads; }
    PendingMediaUpload add(PendingMediaUpload upload) {
        notifier()->addUpload(upload);
        return upload;
    }
    void answerPutUrlWith(const QString& address) {
        server.on(QStringLiteral("cos"), QStringLiteral("putSpectrumContentSignedUrl"),
                  Response::json(address.isNull() ? Json() : Json(address.toStdString())));
    }
    // Gives nothing for an empty list as well as for two or more entries. Tests that dereference
    // the result straight away count on exactly one upload being pending.
    std::optional<PendingMediaUpload> only() {
        const auto all = uploads();
        return all.size() == 1 ? std::optional(all[0]) : std::nullopt;
    }
};

TEST_F(DeferredMediaUploaderTest, AReadyUploadReachesTheStoreByteForByteAndIsChargedOnce) {
    const auto image = add(readyImage(media_testing::patternBytes(3 * 1048576)));
    auto section = readyImage(media_testing::patternBytes(1000, 'q'));
    // The introBody type without a problem id sends this upload down the section path, where the
    // request names a node.
    section.deltaType = protocol::models::DeltaType::introBody;
    section.problemContentId.reset();
    add(section);
    awaitTask(uploader()->uploadReady());

    EXPECT_TRUE(uploads().empty());
    const auto* stored = objects.object(objectPathOf(image.embedUuid));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bytes, image.bytes);
    EXPECT_EQ(stored->contentType, "image/png");
    EXPECT_EQ(balance(), 499);
    EXPECT_EQ(media->confirmations().at(image.embedUuid).fee, 1);
    EXPECT_EQ(callsOf("cos", "confirmSectionUpload"), 1u);
    const auto sectionPut = server.requestsTo(QStringLiteral("cos"), QStringLiteral("putSectionContentSignedUrl"));
    ASSERT_EQ(sectionPut.size(), 1u);
    EXPECT_EQ(sectionPut[0].args["nodeId"], media_testing::kNode.toUtf8());
    EXPECT_FALSE(sectionPut[0].args.contains("problemId"));
    const auto confirm = server.requestsTo(QStringLiteral("cos"), QStringLiteral("confirmUpload"));
    ASSERT_EQ(confirm.size(), 1u);
    EXPECT_EQ(confirm[0].args["fileSize"], 3 * 1048576);
    EXPECT_EQ(callsOf("cos", "getSpectrumContentSignedUrl"), 1u);
    // The object store sees no authorization and no cookie.
    for (const auto& request : objects.requests()) {
        for (const auto& [name, value] : request.headers) {
            EXPECT_NE(name, "authorization");
            EXPECT_NE(name, "cookie");
        }
    }
    // The list is already empty in memory, but the cache folder is changed by persistence work
    // that may still be running, so the folder is read after waiting for it.
    awaitTask(notifier()->persisted());
    EXPECT_TRUE(media_testing::cacheFiles().isEmpty());
}

// The opening of a spectrum and a synchronisation can start runs together.
TEST_F(DeferredMediaUploaderTest, OverlappingRunsSendAndConfirmEachUploadOnce) {
    add(readyImage(media_testing::patternBytes(2 * 1048576)));
    add(readyImage(media_testing::patternBytes(2 * 1048576, 'z')));
    // Both tasks exist before either is awaited, so the runs overlap; awaiting the first before
    // creating the second would test two runs in sequence.
    auto first = uploader()->uploadReady();
    auto second = uploader()->uploadReady();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(storeRequests("PUT"), 2u);
    EXPECT_EQ(media->confirmCalls(), 2);
    EXPECT_EQ(balance(), 498);
}

// The opening of a spectrum starts the run from inside its provider's
// build, where no other provider may change: the run marks the upload only
// once that build is over, and still sends it.
TEST_F(DeferredMediaUploaderTest, ARunStartedInsideAProvidersBuildStillSendsTheUpload) {
    add(readyImage(media_testing::patternBytes(1000)));
    std::optional<PendingMediaStatus> seenInBuild;
    const platform::state::Provider<int> opening{QStringLiteral("uploadStartedInABuild"), [&](platform::state::Ref&) {
        platform::async::startDetached(uploader()->uploadReady(), QStringLiteral("the opening's upload run"));
        // Read straight after the start and still inside the build, so a status change made too
        // early would show up here as something other than readyToUpload.
        seenInBuild = only()->status;
        return 1;
    }};
    EXPECT_EQ(container->read(opening), 1);
    EXPECT_EQ(seenInBuild, PendingMediaStatus::readyToUpload);
    // The detached run leaves no task to await, so the test turns the event loop until the list
    // empties, for at most 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploads().empty(); }, 10000));
    EXPECT_EQ(media->confirmCalls(), 1);
}

TEST_F(DeferredMediaUploaderTest, AShortBalanceLeavesTheUploadReadyAndStopsTheRun) {
    // A balance of 2 is one short of the 3 points that the 6 MB upload costs, so its confirmation
    // is refused.
    spectra->setBalance(media_testing::kAuthor, 2, 0);
    const auto costly = add(readyImage(media_testing::patternBytes(6 * 1048576)));
    // Small enough to cost nothing, yet it must wait too, because the refusal ends the whole run.
    const auto next = add(readyImage(media_testing::patternBytes(10)));
    // Caught by hand because the points and the text inside the error are checked as well;
    // ADD_FAILURE covers a run that ends without throwing.
    try {
        awaitTask(uploader()->uploadReady());
        ADD_FAILURE() << "no balance error";
    } catch (const MediaUploadBalanceError& error) {
        // The whole fee, not the missing 1 point.
        EXPECT_EQ(error.requiredPoints(), 3);
        EXPECT_EQ(error.userMessage(), QStringLiteral("媒体上传余额不足，需要 3 积分"));
    }
    const auto after = uploads();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].status, PendingMediaStatus::readyToUpload);
    EXPECT_EQ(after[1].status, PendingMediaStatus::readyToUpload);
    // The one call is the refused one for the first upload; the second was not reached.
    EXPECT_EQ(media->confirmCalls(), 1);
    EXPECT_EQ(content::media::mediaUploadBalanceMessage(0), QStringLiteral("媒体上传余额不足，请充值后重试"));

    // After a recharge the next run sends the bytes again and confirms.
    spectra->setBalance(media_testing::kAuthor, 50, 0);
    awaitTask(uploader()->uploadReady());
    EXPECT_TRUE(uploads().empty());
    // 50 less 3 for the large upload and 0 for the 10-byte one.
    EXPECT_EQ(balance(), 47);
    (void)costly;
    (void)next;
}

TEST_F(DeferredMediaUploaderTest, RefusedTransfersFailWithTextsThatHoldNoSignature) {
    const auto refused = add(readyImage(media_testing::patternBytes(100)));
    objects.failNextUpload();
    awaitTask(uploader()->uploadReady());
    auto after = only();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, PendingMediaStatus::failed);
    EXPECT_TRUE(after->error->contains(QStringLiteral("500")));
    EXPECT_FALSE(after->error->contains(QStringLiteral("q-signature")));
    awaitTask(notifier()->persisted());
    for (const auto& name : media_testing::cacheFiles())
        EXPECT_FALSE(media_testing::fileBytes(media_testing::cacheFolder() + u'/' + name).contains("q-signature"));
    // Failed uploads are not retried by a later run.
    awaitTask(uploader()->uploadReady());
    EXPECT_EQ(storeRequests("PUT"), 1u);
    notifier()->remove(refused.embedUuid);
}

TEST_F(DeferredMediaUploaderTest, AnAddressThatIsMissingOrNotHttpCountsAsNone) {
    // The three cases are a null answer, a scheme other than http, and an http address with an
    // empty host. Each must end in the same error as having no address.
    for (const QString& address : {QString(), QStringLiteral("file:///tmp/owned.bin"), QStringLiteral("http:///x")}) {
        const auto upload = add(readyImage(media_testing::patternBytes(10)));
        answerPutUrlWith(address);
        awaitTask(uploader()->uploadReady());
        const auto after = only();
        ASSERT_TRUE(after);
        EXPECT_EQ(after->error, QStringLiteral("获取上传地址失败")) << address.toStdString();
        // Without this the next turn would find two entries and only() would return nothing.
        notifier()->remove(upload.embedUuid);
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/owned.bin")));
    EXPECT_EQ(storeRequests("PUT"), 0u);
}

TEST_F(DeferredMediaUploaderTest, AnOtherwiseRefusedConfirmationDeletesTheObject) {
    const auto upload = add(readyImage(media_testing::patternBytes(10)));
    // The HTTP call itself succeeds; the refusal is in the body. Its code is neither a short
    // balance nor a too large file, so the general text is used and the stored object is deleted.
    server.on(QStringLiteral("cos"), QStringLiteral("confirmUpload"),
              Response::json(Json{{"__className__", "ConfirmUploadResult"}, {"success", false}, {"fee", 0},
                                  {"errorCode", "staleSnapshot"}}));
    awaitTask(uploader()->uploadReady());
    EXPECT_EQ(only()->error, QStringLiteral("上传确认失败"));
    EXPECT_EQ(storeRequests("DELETE"), 1u);
    EXPECT_FALSE(objects.contains(objectPathOf(upload.embedUuid)));
}

// The counterpart of the case above: this error code has its own text, and the bytes already
// stored stay where they are, with no DELETE sent.
TEST_F(DeferredMediaUploaderTest, ATooLargeRefusalKeepsTheObject) {
    const auto upload = add(readyImage(media_testing::patternBytes(10)));
    server.on(QStringLiteral("cos"), QStringLiteral("confirmUpload"),
              Response::json(Json{{"__className__", "ConfirmUploadResult"}, {"success", false}, {"fee", 0},
                                  {"errorCode", "uploadTooLarge"}}));
    awaitTask(uploader()->uploadReady());
    EXPECT_EQ(only()->status, PendingMediaStatus::failed);
    EXPECT_EQ(only()->error, QStringLiteral("文件过大，已禁止上传"));
    EXPECT_EQ(storeRequests("DELETE"), 0u);
    EXPECT_TRUE(objects.contains(objectPathOf(upload.embedUuid)));
}

TEST_F(DeferredMediaUploaderTest, ALostByteSourceFailsWithItsText) {
    // Empty bytes make the uploader turn to localPath, and that file does not exist, so neither
    // source can supply anything.
    auto upload = readyImage({});
    upload.localPath = path() + QStringLiteral("/deleted.png");
    add(upload);
    awaitTask(uploader()->uploadReady());
    EXPECT_EQ(only()->error, QStringLiteral("本地文件不存在或已被清理"));
}

// A store that takes the connection and never answers.
class SilentStore {
public:
    SilentStore() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (auto* socket = server_.nextPendingConnection()) sockets_.push_back(socket);
        });
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/media/x").arg(server_.serverPort()); }
    [[nodiscard]] bool connected() const { return !sockets_.empty(); }

private:
    QTcpServer server_;
    // Not owning: a socket from nextPendingConnection is a child of server_ and is deleted with
    // it.
    std::vector<QTcpSocket*> sockets_;
};

TEST_F(DeferredMediaUploaderTest, ATransferWithoutProgressFailsAsTimedOut) {
    // The container is replaced before add(), because an upload put into the old one would be
    // unknown to the new uploader.
    container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
        app::state::clientProvider.overrideWithValue(client.get()),
        app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
        deferredMediaUploaderProvider.overrideWith([](platform::state::Ref& ref) {
            return std::make_shared<DeferredMediaUploader>(ref, std::chrono::milliseconds(300));
        })});
    SilentStore silent;
    add(readyImage(media_testing::patternBytes(10)));
    answerPutUrlWith(silent.url());
    awaitTask(uploader()->uploadReady());
    ASSERT_TRUE(only());
    EXPECT_EQ(only()->status, PendingMediaStatus::failed);
    EXPECT_TRUE(only()->error->contains(QStringLiteral("timed out"))) << only()->error->toStdString();
}

// The stand-in's slowed store takes longer than the stall limit for one
// upload yet keeps showing progress, as a slow link does: the upload ends
// stored and confirmed, not timed out.
TEST_F(DeferredMediaUploaderTest, ASlowedStoreThatKeepsShowingProgressIsNoStall) {
    container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
        app::state::clientProvider.overrideWithValue(client.get()),
        app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
        deferredMediaUploaderProvider.overrideWith([](platform::state::Ref& ref) {
            // The limit covers time without progress, not the whole transfer: about 1000 ms in
            // total passes under a limit of 500 ms as long as no single gap reaches it.
            return std::make_shared<DeferredMediaUploader>(ref, std::chrono::milliseconds(500));
        })});
    objects.setSlowUploads(true);
    // 256 KB: a second at the slowed rate, twice the stall limit.
    const auto image = add(readyImage(media_testing::patternBytes(256 * 1024)));
    awaitTask(uploader()->uploadReady());
    EXPECT_TRUE(uploads().empty()) << (uploads().empty() ? "" : uploads()[0].error.value_or(QString()).toStdString());
    const auto* stored = objects.object(objectPathOf(image.embedUuid));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bytes, image.bytes);
    EXPECT_EQ(media->confirmations().size(), 1u);
}

TEST_F(DeferredMediaUploaderTest, CancellingDuringTheTransferLeavesTheUploadUploadingWithoutAConfirmation) {
    SilentStore silent;
    const auto upload = add(readyImage(media_testing::patternBytes(10)));
    answerPutUrlWith(silent.url());
    bool done = false;
    // A coroutine lambda with captures would lose them once the lambda object is gone, so
    // everything is a parameter. The shared pointer is copied and keeps the uploader alive; done
    // is a reference and must outlive the run.
    auto run = [](std::shared_ptr<DeferredMediaUploader> uploader, bool& finished) -> QCoro::Task<> {
        co_await uploader->uploadReady();
        finished = true;
    };
    platform::async::startDetached(run(uploader(), done));
    ASSERT_TRUE(waitUntil([&] { return silent.connected(); }));
    uploader()->cancelAll();
    // The flag is set after co_await, so a cancelled run has to return normally; an exception
    // would leave it false.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // Cancelling is not a failure: the entry keeps its uploading status and gets no confirmation,
    // while the notifier no longer holds a transfer for it.
    EXPECT_EQ(only()->status, PendingMediaStatus::uploading);
    EXPECT_FALSE(notifier()->hasTransfer(upload.embedUuid));
    EXPECT_EQ(media->confirmCalls(), 0);
}

}  // namespace
