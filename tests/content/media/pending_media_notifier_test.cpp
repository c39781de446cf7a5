/*
 * Drives the in-memory list of pending uploads through its life: added, matched to saved problems
 * after a synchronisation, uploaded, discarded or restored after a restart. Changes to the list
 * take effect at once, while their cache writes follow in a chain that settle waits for; files are
 * therefore examined after settling. A new container stands for a restart, since it shares nothing
 * with the old one but the disk. Uploads are found by embedUuid and keep the order in which they
 * were added, which the index checks rely on.
 */
#include "content/media/pending_media_cache_store.h"
#include "content/media/pending_media_notifier.h"
#include "media_fixture.h"
#include "platform/json/json.h"
#include "platform/state/container.h"
#include "support/preferences_test.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using content::media::PendingMediaNotifier;
using content::media::PendingMediaStatus;
using content::media::PendingMediaUpload;
using content::media::pendingMediaProvider;
using media_testing::cacheFiles;
using media_testing::kSpectrum;
using media_testing::readyImage;
using protocol::Uuid;
using testing_support::awaitTask;

// Gives each test its own container, so no uploads carry over from one test to the next.
class PendingMediaNotifierTest : public testing_support::PreferencesTest {
protected:
    // The cache writes end before the folder goes.
    void TearDown() override {
        // Needs the container, because the notifier that knows the write chain is read from it;
        // the order of these three lines matters.
        settle();
        container.reset();
        PreferencesTest::TearDown();
    }
    std::unique_ptr<platform::state::Container> container = std::make_unique<platform::state::Container>();

    std::shared_ptr<PendingMediaNotifier> notifier() { return container->read(pendingMediaProvider.notifier()); }
    // Returns a copy of the list, so a test must call it again to see later changes.
    std::vector<PendingMediaUpload> uploads() { return container->read(pendingMediaProvider).uploads; }
    void settle() { awaitTask(notifier()->persisted()); }
    // Has a temporary problem id, "temp-1", but no real one. Such a problem upload cannot be
    // placed until a mapping or the server supplies the id.
    static PendingMediaUpload waiting(std::int64_t spectrumId = kSpectrum) {
        auto upload = readyImage(media_testing::patternBytes(64), spectrumId);
        upload.status = PendingMediaStatus::awaitingSync;
        upload.problemContentId.reset();
        return upload;
    }
    static QString cacheName(std::int64_t spectrumId) { return QStringLiteral("spectrum_%1.json").arg(spectrumId); }
};

TEST_F(PendingMediaNotifierTest, EachSpectrumGetsItsOwnFileAndAnEmptiedSpectrumsFileIsCleared) {
    const auto first = waiting();
    const auto other = waiting(media_testing::kOtherSpectrum);
    notifier()->addUpload(first);
    notifier()->addUpload(other);
    settle();
    QStringList expected{first.embedUuid + ".bin", other.embedUuid + ".bin", cacheName(kSpectrum),
                         cacheName(media_testing::kOtherSpectrum)};
    // The listing is sorted by name and the ids are random, so the expected names need sorting
    // too.
    expected.sort();
    EXPECT_EQ(cacheFiles(), expected);
    notifier()->remove(other.embedUuid);
    settle();
    // No sorting is needed here: an id starts with a hexadecimal digit, which comes before the "s"
    // of "spectrum_".
    EXPECT_EQ(cacheFiles(), (QStringList{first.embedUuid + ".bin", cacheName(kSpectrum)}));
    notifier()->remove(first.embedUuid);
    settle();
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(PendingMediaNotifierTest, UnknownIdsChangeAndWriteNothing) {
    notifier()->markFailed(QStringLiteral("nope"), QStringLiteral("x"));
    notifier()->markUploading(QStringLiteral("nope"));
    notifier()->remove(QStringLiteral("nope"));
    settle();
    EXPECT_TRUE(uploads().empty());
    // Passes when the folder was never made as well as when it is empty; what matters is that no
    // file was written.
    EXPECT_FALSE(QDir(media_testing::cacheFolder()).exists() && !cacheFiles().isEmpty());
}

TEST_F(PendingMediaNotifierTest, EachWriteSavesTheStateOfItsOwnStart) {
    auto upload = waiting();
    notifier()->addUpload(upload);
    // Three changes follow each other without waiting. Their writes must land in the order of the
    // changes: if an earlier one ended last, the file would show the first error text.
    notifier()->markFailed(upload.embedUuid, QStringLiteral("第一次"));
    notifier()->markFailed(upload.embedUuid, QStringLiteral("第二次"));
    settle();
    const auto file = platform::json::parse(
        media_testing::fileBytes(media_testing::cacheFolder() + u'/' + cacheName(kSpectrum)));
    EXPECT_EQ(file["uploads"][0]["error"], "第二次");
}

TEST_F(PendingMediaNotifierTest, RestoreRunsOncePerSpectrumAndHandsOnTheMapping) {
    const auto first = waiting();
    const auto other = waiting(media_testing::kOtherSpectrum);
    notifier()->addUpload(first);
    notifier()->addUpload(other);
    // Set once, but saved with both spectra, which is why each restore below hands on a mapping of
    // one entry.
    notifier()->setProblemIdMapping({{QStringLiteral("temp-1"), media_testing::kProblem}});
    settle();

    // The old container is replaced only after settling, so the new one starts empty with complete
    // files to read.
    container = std::make_unique<platform::state::Container>();
    int mappings = 0;
    const auto onMapping = [&](const app::state::ProblemIdMapping& mapping) {
        ++mappings;
        EXPECT_EQ(mapping.size(), 1u);
    };
    awaitTask(notifier()->restorePendingMediaOnce(kSpectrum, onMapping));
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(uploads()[0].embedUuid, first.embedUuid);
    EXPECT_EQ(uploads()[0].bytes, first.bytes);
    // Another spectrum restores too; the first is not read again.
    QFile::remove(media_testing::cacheFolder() + u'/' + cacheName(kSpectrum));
    awaitTask(notifier()->restorePendingMediaOnce(media_testing::kOtherSpectrum, onMapping));
    awaitTask(notifier()->restorePendingMediaOnce(kSpectrum, onMapping));
    EXPECT_EQ(uploads().size(), 2u);
    // Three calls give two callbacks, one for each spectrum; the repeated call for the first adds
    // neither a callback nor a duplicate upload.
    EXPECT_EQ(mappings, 2);
}

TEST_F(PendingMediaNotifierTest, SyncResultMovesEachUploadByItsRule) {
    const auto savedId = Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43009"));
    auto byMapping = waiting();
    // The spaces are deliberate: the id has to match the mapping's "temp-1" after trimming.
    byMapping.problemContentTempId = QStringLiteral("  temp-1 ");
    auto listedUnknown = waiting();
    listedUnknown.problemContentTempId = QStringLiteral("temp-x");
    listedUnknown.status = PendingMediaStatus::failed;
    listedUnknown.error = QStringLiteral("old");
    auto byServer = waiting();
    byServer.problemContentTempId.reset();
    auto sectionSynced = waiting();
    sectionSynced.deltaType = protocol::models::DeltaType::introBody;
    auto sectionFailed = sectionSynced;
    // A copied upload needs an id of its own, because the notifier finds uploads by it.
    sectionFailed.embedUuid = Uuid::v4().toString();
    sectionFailed.status = PendingMediaStatus::failed;
    // Still carries "temp-1", which the mapping knows. It must wait all the same, since a section
    // upload is released by its node and this node is not among the synchronised ones.
    auto sectionElsewhere = sectionSynced;
    sectionElsewhere.embedUuid = Uuid::v4().toString();
    sectionElsewhere.nodeId = Uuid::v4();
    for (const auto& upload : {byMapping, listedUnknown, byServer, sectionSynced, sectionFailed, sectionElsewhere})
        notifier()->addUpload(upload);

    const app::state::ProblemIdMapping mapping{{QStringLiteral("temp-1"), savedId}};
    // The server lists two uploads: for one it knows no problem id yet, for the other, which has
    // no temporary id at all, it supplies one.
    const std::map<QString, std::optional<Uuid>> serverPending{{listedUnknown.embedUuid, std::nullopt},
                                                               {byServer.embedUuid, media_testing::kProblem}};
    // Counts the uploads that moved: the first four. The failed section upload and the one on
    // another node stay as they were.
    EXPECT_EQ(notifier()->applySyncResult(mapping, serverPending, {media_testing::kNode.toString()}), 4);
    const auto after = uploads();
    EXPECT_EQ(after[0].status, PendingMediaStatus::readyToUpload);
    EXPECT_EQ(after[0].problemContentId, savedId);
    // A failed upload that the server still lists without a problem id goes back to waiting and
    // keeps its old error text.
    EXPECT_EQ(after[1].status, PendingMediaStatus::waitingForProblemId);
    EXPECT_EQ(after[1].error, QStringLiteral("old"));
    EXPECT_EQ(after[2].problemContentId, media_testing::kProblem);
    EXPECT_EQ(after[3].status, PendingMediaStatus::readyToUpload);
    EXPECT_EQ(after[4].status, PendingMediaStatus::failed);
    EXPECT_EQ(after[5].status, PendingMediaStatus::awaitingSync);
    // Three rather than four, since the upload waiting for its problem id moved but is not ready.
    EXPECT_EQ(notifier()->readyUploads().size(), 3u);
}

// With the media keys of what the synchronisation sent, only uploads that
// content keeps (or the server lists) become ready; the others wait as they
// were, so no bytes go up for a placeholder no saved content holds.
TEST_F(PendingMediaNotifierTest, ASyncReleasesOnlyWhatTheSentContentOrTheServerKeeps) {
    auto problemKept = waiting();
    problemKept.problemContentId = media_testing::kProblem;
    // Has a real problem id, so it could be placed, yet its key is neither sent nor listed by the
    // server. It must go on waiting.
    auto problemDropped = problemKept;
    problemDropped.embedUuid = Uuid::v4().toString();
    auto problemListed = problemDropped;
    problemListed.embedUuid = Uuid::v4().toString();
    auto sectionKept = waiting();
    sectionKept.embedUuid = Uuid::v4().toString();
    sectionKept.deltaType = protocol::models::DeltaType::introBody;
    auto sectionDropped = sectionKept;
    sectionDropped.embedUuid = Uuid::v4().toString();
    for (const auto& upload : {problemKept, problemDropped, problemListed, sectionKept, sectionDropped})
        notifier()->addUpload(upload);

    // Listing by the server is enough by itself: this upload becomes ready although its key is
    // missing from the sent set.
    const std::map<QString, std::optional<Uuid>> serverPending{{problemListed.embedUuid, media_testing::kProblem}};
    const QSet<QString> sent{problemKept.embedUuid, sectionKept.embedUuid};
    // The fourth argument turns on the check against the sent keys. The test above leaves it out,
    // and there a section upload becomes ready by its node alone.
    EXPECT_EQ(notifier()->applySyncResult({}, serverPending, {media_testing::kNode.toString()}, sent), 3);
    const auto after = uploads();
    const std::vector<PendingMediaStatus> expected{PendingMediaStatus::readyToUpload, PendingMediaStatus::awaitingSync,
                                                   PendingMediaStatus::readyToUpload, PendingMediaStatus::readyToUpload,
                                                   PendingMediaStatus::awaitingSync};
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(after[i].status, expected[i]) << i;
}

TEST_F(PendingMediaNotifierTest, TemporaryIdsResolveExactlyThenTrimmed) {
    const auto a = Uuid::v4();
    const auto b = Uuid::v4();
    // The first key has spaces around it, so "t" finds it only by the trimmed comparison. The
    // second is nothing but spaces and can be found only by an exact match.
    const app::state::ProblemIdMapping mapping{{QStringLiteral(" t "), a}, {QStringLiteral("   "), b}};
    using content::media::resolveTemporaryProblemId;
    EXPECT_EQ(resolveTemporaryProblemId(mapping, QStringLiteral("t")), a);
    EXPECT_EQ(resolveTemporaryProblemId(mapping, QStringLiteral("   ")), b);
    // One space is not the three-space key, and an id that trims to nothing must not match another
    // blank one, so there is no result instead of b.
    EXPECT_EQ(resolveTemporaryProblemId(mapping, QStringLiteral(" ")), std::nullopt);
    EXPECT_EQ(resolveTemporaryProblemId(mapping, std::nullopt), std::nullopt);
    EXPECT_EQ(resolveTemporaryProblemId({}, QStringLiteral("t")), std::nullopt);
}

TEST_F(PendingMediaNotifierTest, ErrataRequeuesWaitingAndFailedUploadsThatCanBePlaced) {
    auto failedProblem = waiting();
    failedProblem.status = PendingMediaStatus::failed;
    failedProblem.error = QStringLiteral("x");
    auto unplaced = waiting();
    unplaced.problemContentTempId = QStringLiteral("nowhere");
    // Its temporary id is in the mapping too, so it could be placed. It is left alone because its
    // upload is already under way, and requeueing could send the same bytes twice.
    auto uploading = waiting();
    uploading.status = PendingMediaStatus::uploading;
    for (const auto& upload : {failedProblem, unplaced, uploading}) notifier()->addUpload(upload);
    notifier()->requeueForErrata({{QStringLiteral("temp-1"), media_testing::kProblem}});
    const auto after = uploads();
    EXPECT_EQ(after[0].status, PendingMediaStatus::readyToUpload);
    // The error goes away with the requeue, unlike after a synchronisation that moves a failed
    // upload back to waiting.
    EXPECT_FALSE(after[0].error);
    EXPECT_EQ(after[1].status, PendingMediaStatus::awaitingSync);
    EXPECT_EQ(after[2].status, PendingMediaStatus::uploading);
}

// "离开并取消上传" names the uploads on their way; the others stay, since
// their placeholders may already be in saved content.
TEST_F(PendingMediaNotifierTest, DiscardingCancelsOnlyThisSpectrumsRunningAndReadyUploads) {
    auto ready = readyImage(media_testing::patternBytes(8));
    auto running = readyImage(media_testing::patternBytes(8));
    running.status = PendingMediaStatus::uploading;
    const auto waitingOne = waiting();
    // Ready like the first upload but in another spectrum, so it shows that the discard looks at
    // the spectrum as well as at the status.
    const auto otherReady = readyImage(media_testing::patternBytes(8), media_testing::kOtherSpectrum);
    for (const auto& upload : {ready, running, waitingOne, otherReady}) notifier()->addUpload(upload);
    // Started before the discard, so that there is a running transfer whose token can be seen to
    // be cancelled.
    const auto transfer = notifier()->beginTransfer(running.embedUuid);
    awaitTask(notifier()->discardPendingUploads(kSpectrum));
    EXPECT_TRUE(transfer.token.isCancelled());
    const auto after = uploads();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].embedUuid, waitingOne.embedUuid);
    EXPECT_EQ(after[1].embedUuid, otherReady.embedUuid);
    // The spectrum's file stays because one waiting upload is still listed in it; it would go with
    // the last one.
    EXPECT_TRUE(cacheFiles().contains(cacheName(kSpectrum)));
}

TEST_F(PendingMediaNotifierTest, RemovingAnUploadCancelsItsRunningTransfer) {
    const auto upload = readyImage(media_testing::patternBytes(8));
    notifier()->addUpload(upload);
    // The transfer keeps its own token, which can still be read once the upload has left the list.
    const auto transfer = notifier()->beginTransfer(upload.embedUuid);
    notifier()->remove(upload.embedUuid);
    EXPECT_TRUE(transfer.token.isCancelled());
}

TEST_F(PendingMediaNotifierTest, AStatusChangeSharesTheBytesInsteadOfCopyingThem) {
    const auto upload = readyImage(media_testing::patternBytes(1 << 20));
    notifier()->addUpload(upload);
    notifier()->markUploading(upload.embedUuid);
    // Compares addresses, not content: QByteArray shares its data until someone writes to it, and
    // constData does not detach. A deep copy of this 1 MiB on a status change would give a
    // different address.
    EXPECT_EQ(uploads()[0].bytes.constData(), upload.bytes.constData());
}

}  // namespace
