#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/make_family.h"
#include "platform/state/notifier.h"
#include "protocol/models/people.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// The seat page's state: what it is fixed on, the selection of either view,
// the rows with an operation under way and the batch flag; and the two
// loads of the accesses, keyed so that a refresh or a changed list loads
// again.
namespace commerce::seats {

namespace models = protocol::models;
using protocol::Uuid;

struct SeatGrantTarget {
    std::optional<std::int64_t> spectrumProductId;
    std::optional<Uuid> viewerId;

    [[nodiscard]] QString toString() const;
    friend bool operator==(const SeatGrantTarget&, const SeatGrantTarget&) = default;
};

struct SeatGrantState {
    std::optional<std::int64_t> spectrumProductId;
    std::optional<Uuid> viewerId;
    int reloadToken = 0;
    // Insertion-ordered sets: a batch runs in the order of selection.
    std::vector<Uuid> selectedViewerIds;
    std::vector<std::int64_t> selectedSpectrumProductIds;
    std::set<QString> pendingKeys;
    bool busy = false;

    friend bool operator==(const SeatGrantState&, const SeatGrantState&) = default;
};

class SeatGrantController final : public platform::state::FamilyNotifier<SeatGrantState, SeatGrantTarget> {
public:
    SeatGrantState build() override;
    [[nodiscard]] SeatGrantState current() const { return state(); }

    // A new reload token; selections, pending keys and the busy flag cleared.
    void refresh();
    void setPending(const QString& rowKey, bool pending);
    void toggleViewer(const Uuid& viewerId, bool selected);
    void setSelectedViewers(std::vector<Uuid> viewerIds);
    void toggleSpectrum(std::int64_t productId, bool selected);
    void setSelectedSpectra(std::vector<std::int64_t> productIds);
    void setBusy(bool busy);
    // Tested and set in one step, before any call starts: two taps on one
    // grant before the view rebuilds start one call. Not observed.
    [[nodiscard]] bool beginGrant(const QString& rowKey) { return grantsInFlight_.insert(rowKey).second; }
    void endGrant(const QString& rowKey) { grantsInFlight_.erase(rowKey); }

private:
    std::set<QString> grantsInFlight_;
};

struct SeatGrantAccessList {
    std::vector<models::Ptr<models::ViewerSpectrumAccess>> accesses;

    friend bool operator==(const SeatGrantAccessList&, const SeatGrantAccessList&) = default;
};

struct SeatGrantBankFixedKey {
    SeatGrantTarget target;
    std::int64_t spectrumProductId = 0;
    std::vector<Uuid> viewerIds;
    int reloadToken = 0;

    [[nodiscard]] QString toString() const;

    friend bool operator==(const SeatGrantBankFixedKey&, const SeatGrantBankFixedKey&) = default;
};

struct SeatGrantViewerFixedKey {
    SeatGrantTarget target;
    Uuid viewerId;
    std::vector<std::int64_t> spectrumProductIds;
    int reloadToken = 0;

    [[nodiscard]] QString toString() const;

    friend bool operator==(const SeatGrantViewerFixedKey&, const SeatGrantViewerFixedKey&) = default;
};

// A row's status by the access loaded for it.
enum class SeatStatus { granted, cancelled, notGranted };
[[nodiscard]] SeatStatus seatStatusOf(const models::ViewerSpectrumAccess* access);
[[nodiscard]] int seatSortRank(SeatStatus status);
[[nodiscard]] QString seatStatusText(SeatStatus status);
// "恢复访问", "开通访问", or none for a granted row.
[[nodiscard]] std::optional<QString> seatPrimaryLabel(SeatStatus status);

[[nodiscard]] QString viewerRowKey(const Uuid& viewerId);
[[nodiscard]] QString spectrumRowKey(std::int64_t productId);

// The batch result toast ("开通" or "取消"); none when nothing ran.
[[nodiscard]] std::optional<QString> seatBatchResultText(const QString& word, int succeeded, int failed);
// The confirmation texts of the two batches; `byReader` for the bank-fixed
// view (units "位", "人"), else the viewer-fixed view's ("个", "个题谱").
[[nodiscard]] QString seatBatchGrantText(int added, int restored, bool byReader);
[[nodiscard]] QString seatBatchRevokeText(int count, bool byReader);

}  // namespace commerce::seats

template <>
struct std::hash<commerce::seats::SeatGrantTarget> {
    std::size_t operator()(const commerce::seats::SeatGrantTarget& target) const noexcept;
};
template <>
struct std::hash<commerce::seats::SeatGrantBankFixedKey> {
    std::size_t operator()(const commerce::seats::SeatGrantBankFixedKey& key) const noexcept;
};
template <>
struct std::hash<commerce::seats::SeatGrantViewerFixedKey> {
    std::size_t operator()(const commerce::seats::SeatGrantViewerFixedKey& key) const noexcept;
};

namespace commerce::seats {

inline const auto seatGrantControllerProvider = platform::state::notifierFamily<SeatGrantController>(
    QStringLiteral("seatGrantControllerProvider"), app::state::catalogueOptions("seatGrantControllerProvider"));

extern const platform::state::Family<SeatGrantBankFixedKey, platform::state::FutureProvider<SeatGrantAccessList>>
    seatGrantBankFixedLoadProvider;
extern const platform::state::Family<SeatGrantViewerFixedKey, platform::state::FutureProvider<SeatGrantAccessList>>
    seatGrantViewerFixedLoadProvider;

}  // namespace commerce::seats
