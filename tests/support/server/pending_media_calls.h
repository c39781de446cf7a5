#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace testing_support {

class AccountModel;
class ObjectStoreModel;
class SpectrumModel;
class TestServer;

// The six media calls of the `cos` endpoint for the caller's own spectra
// (another's: NotFoundError "题谱不存在或无权访问"). Objects live in the
// object store under "/media/<spectrum>/<owner>/<cosKey>"; the signed PUT
// address covers the content type given. A confirmation fails with
// `unknown` unless the object holds exactly `fileSize` bytes, refuses more
// than 800 MiB as `uploadTooLarge`, otherwise charges the upload fee from the
// owner's balance (`insufficientBalance` with the fee as `requiredPoints`
// when it is short) and succeeds; a key confirmed before succeeds with fee 0.
// A confirmed key leaves node.sync's pending uploads.
class PendingMediaCalls {
public:
    struct Confirmation {
        std::int64_t spectrumId = 0;
        std::int64_t size = 0;
        int fee = 0;
    };

    PendingMediaCalls(AccountModel& accounts, SpectrumModel& spectra, ObjectStoreModel& store);
    void install(TestServer& server);

    [[nodiscard]] static QString mediaPath(std::int64_t spectrumId, const QString& owner, const QString& key);
    // The server's fee of one upload.
    [[nodiscard]] static int uploadFee(std::int64_t size, bool isVideo);
    [[nodiscard]] const std::map<QString, Confirmation>& confirmations() const { return confirmed_; }
    [[nodiscard]] int confirmCalls() const { return confirmCalls_; }

private:
    AccountModel& accounts_;
    SpectrumModel& spectra_;
    ObjectStoreModel& store_;
    std::map<QString, Confirmation> confirmed_;
    int confirmCalls_ = 0;
};

}  // namespace testing_support
