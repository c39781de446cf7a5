#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

class AccessReviewCalls;
class AccountModel;
class LearningModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// The author's seats on the readers of the author's products: the lists
// (spectrumAccess.getSpectrumAccesses, getViewerAccesses), a grant (charged
// the seat fee; it restores a cancelled seat with its progress), a
// cancellation and a top-up of learning energy (commercial balance only).
// Every seat is an access of the LearningModel, so the readers' own lists
// see a change at once. Granted and cancelled seats are kept in a JSON file
// and applied again at the next start, after the seeded accesses.
class AccessModel {
public:
    static constexpr std::int64_t kEnergyFee = 5;
    static constexpr std::int64_t kEnergyCredits = 20;

    AccessModel(AccountModel& accounts, SpectrumModel& spectra, LearningModel& learning, AccessReviewCalls& copies,
                QString filePath = {});

    void install(TestServer& server);
    // Applies the stored seats (after the seeds and the reviews' copies).
    void restoreSeats();

private:
    struct Seat {
        std::int64_t accessId = 0;
        QString reader;  // auth user id
        QString owner;   // auth user id
        std::int64_t productId = 0;
        bool hasAccess = true;
    };
    struct Product {
        std::int64_t id = 0;
        std::int64_t spectrumId = 0;
    };

    // The caller's product; none for another author's or an unknown one.
    [[nodiscard]] std::optional<Product> ownProduct(const QString& owner, std::int64_t productId) const;
    [[nodiscard]] std::vector<Product> ownProducts(const QString& owner) const;
    // The reader's open access to the spectrum, if any.
    [[nodiscard]] std::optional<std::int64_t> openAccess(const QString& reader, std::int64_t spectrumId) const;
    [[nodiscard]] Seat* seatOf(const QString& reader, std::int64_t productId);
    [[nodiscard]] Json accessesOf(const QString& owner, const Product& product,
                                  const std::optional<QString>& onlyReader) const;
    void save() const;

    Response grant(const RecordedRequest& request, std::int64_t productId, const QString& viewerId);
    Response revoke(const RecordedRequest& request, std::int64_t productId, const QString& viewerId);
    Response recharge(const RecordedRequest& request, std::int64_t productId, const QString& viewerId);

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    LearningModel& learning_;
    AccessReviewCalls& copies_;
    JsonFileStore store_;
    std::vector<Seat> seats_;
};

}  // namespace testing_support
