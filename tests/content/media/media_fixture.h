/*
 * Supplies the ids, sample uploads, cache folder helpers and signed-in server fixture that the
 * media tests share. The helpers work without a server, so tests of the cache alone use them
 * directly. MediaServerTest adds two spectra with different owners, an object store and the media
 * calls on top of SessionTest. Its parts refer to one another, so SetUp builds them in dependency
 * order and TearDown first waits for cache writes, then releases the parts from the last user back
 * to the base.
 */
#pragma once

#include "account/session_fixture.h"
#include "content/media/pending_media_notifier.h"
#include "content/media/pending_media_upload.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/object_store_model.h"
#include "support/server/pending_media_calls.h"
#include "support/server/balance_ledger.h"
#include "support/server/spectrum_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace media_testing {

inline const QString kAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
inline const QString kOtherAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3306");
inline constexpr std::int64_t kSpectrum = 1001;
inline constexpr std::int64_t kOtherSpectrum = 1002;
inline const protocol::Uuid kNode = protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43001"));
inline const protocol::Uuid kProblem = protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43002"));

// A problem image ready for its upload, with `bytes` in memory.
inline content::media::PendingMediaUpload readyImage(QByteArray bytes, std::int64_t spectrumId = kSpectrum) {
    // Each call draws a new embedUuid, so two uploads from here never stand for the same entry.
    // Both the temporary and the real problem id are set; a test of the waiting states has to
    // clear the real one itself.
    content::media::PendingMediaUpload upload;
    upload.embedUuid = protocol::Uuid::v4().toString();
    upload.nodeId = kNode;
    upload.spectrumId = spectrumId;
    upload.problemContentTempId = QStringLiteral("temp-1");
    upload.problemContentId = kProblem;
    upload.deltaType = protocol::models::DeltaType::problemContent;
    upload.kind = content::media::PendingMediaKind::image;
    upload.contentType = QStringLiteral("image/png");
    upload.fileName = QStringLiteral("图.png");
    upload.bytes = std::move(bytes);
    upload.status = content::media::PendingMediaStatus::readyToUpload;
    return upload;
}

// Gives repeatable bytes that run through 23 values from the seed: with 'a' they begin a, h, o, v,
// f. Different seeds give different content, and the uninitialized buffer is filled completely by
// the loop.
inline QByteArray patternBytes(qsizetype size, char seed = 'a') {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char(seed + (i * 7) % 23);
    return bytes;
}

// Worked out on each call, because the support folder changes with the root a test sets.
inline QString cacheFolder() {
    return platform::storage::AppDirectories::applicationSupport() + QStringLiteral("/pending_media_cache");
}

inline QStringList cacheFiles() { return QDir(cacheFolder()).entryList(QDir::Files, QDir::Name); }

// A file that cannot be opened reads as empty, so an empty result does not prove that the file
// exists.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The signed-in author against the stand-in's spectra, object store and
// media calls.
class MediaServerTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        // A failed assertion here leaves SetUp early with media still null; TearDown runs
        // nevertheless, and resetting a null pointer is harmless.
        ASSERT_TRUE(objects.listen());
        media = std::make_unique<testing_support::PendingMediaCalls>(model, *spectra, objects);
        media->install(server);
        // One spectrum per owner gives tests a spectrum that the signed-in author does not own.
        // The edit ids are 5001 and 5002.
        for (const auto& [id, owner] : {std::pair{kSpectrum, kAuthor}, std::pair{kOtherSpectrum, kOtherAuthor}}) {
            const auto built = testing_support::buildPhysicsSpectrum(
                {.spectrumId = id, .editSpectrumId = id + 4000, .ownerId = protocol::Uuid::parse(owner)});
            spectra->addSpectrum(owner, built.editSpectrum->toJson());
        }
        spectra->setBalance(kAuthor, 500, 0);
        model.addAuthUser(QStringLiteral("author-token"), kAuthor);
        // The token has to be known to the model before the sign-in uses it.
        signIn(kAuthor, QStringLiteral("author-token"));
    }
    void TearDown() override {
        // The cache writes end before the folder goes.
        testing_support::awaitTask(container->read(content::media::pendingMediaProvider.notifier())->persisted());
        container.reset();
        // media was built with references to spectra and objects, so it goes before them.
        media.reset();
        spectra.reset();
        SessionTest::TearDown();
    }

    [[nodiscard]] std::int64_t balance() const { return spectra->ledger().account(kAuthor).balance(); }
    [[nodiscard]] QString objectPathOf(const QString& key) const {
        return testing_support::PendingMediaCalls::mediaPath(kSpectrum, kAuthor, key);
    }
    // Counts requests of one HTTP method since the store was made, so a test can tell whether
    // bytes were sent at all.
    [[nodiscard]] std::size_t storeRequests(const QByteArray& method) const {
        return std::size_t(std::count_if(objects.requests().begin(), objects.requests().end(),
                                         [&](const auto& request) { return request.method == method; }));
    }

    std::unique_ptr<testing_support::SpectrumModel> spectra;
    testing_support::ObjectStoreModel objects;
    std::unique_ptr<testing_support::PendingMediaCalls> media;
};

}  // namespace media_testing
