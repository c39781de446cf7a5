/*
 * Takes pending media uploads from the local cache or the notifier to the object store and the
 * server's confirmation. One test leaves an interrupted upload on disk and opens the spectrum,
 * which must resume it; the other drives the registered service by hand through mapping, release
 * and upload. Both end when the upload is confirmed and the pending list is empty.
 */
#include "content/media/pending_media_cache_store.h"
#include "content/media/pending_media_notifier.h"
#include "platform/state/provider.h"
#include "session_io_fixture.h"
#include "spectrum_editor/session/services/pending_media_adapter.h"
#include "support/server/balance_ledger.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"

#include <gtest/gtest.h>

namespace {

using content::media::PendingMediaStatus;
using content::media::PendingMediaUpload;
using namespace session_io_testing;

class PendingMediaOpenTest : public SessionIoTest {
protected:
    void SetUp() override {
        SessionIoTest::SetUp();
        // The object store has to listen before the media calls are built on it. The base class
        // has already set up the accounts, the model and the server they also use.
        ASSERT_TRUE(objects.listen());
        media = std::make_unique<testing_support::PendingMediaCalls>(accounts, *model, objects);
        media->install(server);
        editor::installPendingMediaAdapter();
    }
    void TearDown() override {
        // The base class goes first because it waits for running calls to settle, and the media
        // handlers must still exist for those. Only then are the service and the handlers let go.
        SessionIoTest::TearDown();
        editor::registerPendingMediaService(nullptr);
        media.reset();
    }
    // A section image of the spectrum's first node, cut off while uploading
    // by the end of an earlier run.
    PendingMediaUpload cutOffUpload() {
        PendingMediaUpload upload;
        // A new id for each call, as the uploads are told apart by it in the confirmations and in
        // the storage path.
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = physics.editSpectrum->spectrum()->nodes().front()->id();
        upload.spectrumId = kSpectrumId;
        upload.deltaType = protocol::models::DeltaType::introBody;
        upload.contentType = QStringLiteral("image/jpeg");
        upload.fileName = QStringLiteral("板书.jpg");
        upload.bytes = QByteArray(2 * 1048576, 'j');
        upload.status = PendingMediaStatus::uploading;
        return upload;
    }

    testing_support::ObjectStoreModel objects;
    std::unique_ptr<testing_support::PendingMediaCalls> media;
};

TEST_F(PendingMediaOpenTest, OpeningRestoresAnInterruptedUploadAndSendsItOnce) {
    // The cache is written in an inner block, so the store is gone before the route opens and the
    // upload is found on disk as after a restart.
    const auto upload = cutOffUpload();
    {
        content::media::PendingMediaCacheStore store(platform::storage::AppDirectories::applicationSupport() +
                                                     QStringLiteral("/pending_media_cache"));
        testing_support::awaitTask(store.save(kSpectrumId, {}, {upload}));
    }
    open();
    (void)awaitState();
    const QString path = testing_support::PendingMediaCalls::mediaPath(kSpectrumId, kAuthor, upload.embedUuid);
    // The upload runs on its own after opening, so the test keeps the event loop turning until the
    // confirmation arrives or ten seconds pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return media->confirmations().contains(upload.embedUuid); }, 10000));
    ASSERT_NE(objects.object(path), nullptr);
    EXPECT_EQ(objects.object(path)->bytes, upload.bytes);
    EXPECT_EQ(media->confirmCalls(), 1);
    // The fixture grants 500, and the one confirmed upload takes 1.
    EXPECT_EQ(model->ledger().account(kAuthor).balance(), 499);
    // The entry may leave the list a little after the server has the confirmation, hence a second
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->read(content::media::pendingMediaProvider).isEmpty(); }));
}

TEST_F(PendingMediaOpenTest, ASyncResultReleasesTheUploadsItNamesAndTheRunSendsThem) {
    std::optional<platform::state::Ref> kept;
    // The service's methods need a Ref, which a provider's body receives. This probe copies its
    // own out for the test.
    const platform::state::Provider<int> probe{QStringLiteral("pendingMediaSyncProbe"), [&kept](platform::state::Ref& ref) {
                                                   kept.emplace(ref);
                                                   return 0;
                                               }};
    // Listening runs the probe's body, which fills kept, and holds the probe while that Ref is in
    // use.
    auto keep = container->listen(probe, [](int) {});
    auto section = cutOffUpload();
    section.status = PendingMediaStatus::awaitingSync;
    // Shares node and bytes with the first upload but has its own id, and names its problem by a
    // temporary id.
    auto problem = section;
    problem.embedUuid = protocol::Uuid::v4().toString();
    problem.deltaType = protocol::models::DeltaType::problemContent;
    problem.problemContentTempId = QStringLiteral("temp-7");
    const auto notifier = container->read(content::media::pendingMediaProvider.notifier());
    notifier->addUpload(section);
    notifier->addUpload(problem);
    auto* service = editor::pendingMediaService();
    ASSERT_NE(service, nullptr);
    const auto saved = physics.editSpectrum->spectrum()->nodes().front()->id();
    // The temporary id is resolved before the uploads are released, so the problem image has a
    // real id by the time it is sent.
    service->setProblemIdMapping(*kept, {{QStringLiteral("temp-7"), saved}});
    const int ready = service->markReadyAfterSync(*kept, {}, {section.nodeId.toString()},
                                                 {section.embedUuid, problem.embedUuid});
    // Both uploads sit on the synced node and both ids are named, so two become ready.
    EXPECT_EQ(ready, 2);
    testing_support::awaitTask(service->uploadReady(*kept));
    EXPECT_TRUE(media->confirmations().contains(section.embedUuid));
    EXPECT_TRUE(media->confirmations().contains(problem.embedUuid));
    EXPECT_TRUE(container->read(content::media::pendingMediaProvider).isEmpty());
    // Waits for the notifier's cache writes, so none is still running during tear-down.
    testing_support::awaitTask(notifier->persisted());
}

}  // namespace
