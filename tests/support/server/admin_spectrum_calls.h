#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// The operators' export and lock tools over the spectra in edit
// (`adminSpectrumExport`, `adminSpectrumLock`). An export is the spectrum,
// its nodes (the subtree under the options' root) and, per option, the
// problem contents, the published product, the author and the moderation
// state, as one JSON text; the file name is the spectrum's name + "_" +
// id + ".json", as the server proposes it. The lock calls read and force-
// release the editing session's lock. The operator check (AdminModel)
// stands in front of every call.
class AdminSpectrumCalls {
public:
    AdminSpectrumCalls(AccountModel& accounts, SpectrumModel& spectra) : accounts_(accounts), spectra_(spectra) {}

    void install(TestServer& server);

    // The JSON text of one export, or none for an unknown spectrum or root.
    struct Options {
        bool problemContents = true;
        bool product = true;
        bool author = true;
        bool moderation = true;
        std::optional<QString> rootNodeId;
    };
    struct Export {
        QString fileName;
        std::optional<QByteArray> payload;
        QString reasonCode;
        QString failure;
    };
    [[nodiscard]] Export exportOne(std::int64_t spectrumId, const Options& options) const;

private:
    AccountModel& accounts_;
    SpectrumModel& spectra_;
};

}  // namespace testing_support
