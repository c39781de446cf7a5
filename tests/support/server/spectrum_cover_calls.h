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
// The cover's object key is the spectrum's themeImage. Another author's
// spectrum gets the model's not-found error.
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

private:
    AccountModel& accounts_;
    SpectrumModel& spectra_;
    ObjectStoreModel& store_;
};

}  // namespace testing_support
