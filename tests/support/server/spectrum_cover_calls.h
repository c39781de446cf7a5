#pragma once

#include "platform/json/json.h"

#include <QString>

#include <cstdint>

namespace testing_support {

class AccountModel;
class ObjectStoreModel;
class SpectrumModel;
class TestServer;

// cos.getSpectrumThemePicSignedUrl {spectrumId}: a signed GET address of the
// spectrum's cover in the object store, or null when the spectrum has none.
// The cover's object key is the spectrum's themeImage, or, for an uploaded
// cover, the path of the upload address it stores.
// cos.getSpectrumThemePicUploadUrl {spectrumId, fileExtension, contentType}:
// a signed PUT address of a new cover object for an image content type.
// Another author's spectrum gets the model's not-found error.
class SpectrumCoverCalls {
public:
    SpectrumCoverCalls(AccountModel& accounts, SpectrumModel& spectra, ObjectStoreModel& store)
        : accounts_(accounts), spectra_(spectra), store_(store) {}
    void install(TestServer& server);

    // The cover's object key of a stored spectrum in edit, trimmed; empty
    // when it has none.
    [[nodiscard]] static QString coverKeyOf(const platform::json::Json& editSpectrum);
    // Where the cover of `key` of a spectrum lives in the store.
    [[nodiscard]] static QString coverPath(std::int64_t spectrumId, const QString& owner, const QString& key);
    // Where the stored cover value `themeImage` lives: the path of an
    // upload address (its host and port are the store's of the day the
    // picture came, so only the path counts), else `coverPath` of the key.
    [[nodiscard]] static QString coverPathOf(std::int64_t spectrumId, const QString& owner, const QString& themeImage);
    // Whether `themeImage` is an upload address of that spectrum's covers.
    [[nodiscard]] static bool isUploadAddressOf(std::int64_t spectrumId, const QString& owner, const QString& themeImage);
    // The stored covers are at most this large; the store refuses more.
    static constexpr qint64 kCoverByteLimit = 10LL * 1024 * 1024;

private:
    AccountModel& accounts_;
    SpectrumModel& spectra_;
    ObjectStoreModel& store_;
};

}  // namespace testing_support
