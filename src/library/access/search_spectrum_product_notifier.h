#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/async_notifier.h"
#include "protocol/models/people.h"
#include "protocol/models/publishing.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The reader's product search: the hits of the last finished search and
// the reader's own requests and accesses, which decide what each hit row
// offers. A later search wins over an earlier one still running.
namespace library::access {

namespace models = protocol::models;

struct AccessSnapshot {
    std::map<std::int64_t, models::Ptr<models::SpectrumAccessRequest>> requestsByProductId;
    std::set<std::int64_t> learningSpectrumIds;
    std::map<std::int64_t, std::int64_t> accessIdBySpectrumId;

    friend bool operator==(const AccessSnapshot&, const AccessSnapshot&) = default;
};

struct SearchSpectrumProductState {
    bool isLoading = false;
    std::vector<models::Ptr<models::SpectrumProductSearchResult>> products;
    AccessSnapshot access;

    friend bool operator==(const SearchSpectrumProductState&, const SearchSpectrumProductState&) = default;
};

// What one hit row offers, the first rule that holds.
enum class SearchRowKind { enterLearning, grantToSelf, opening, requestAccess, requestAgain, pending };
struct SearchRowState {
    SearchRowKind kind = SearchRowKind::requestAccess;
    std::optional<std::int64_t> accessId;  // enterLearning
    bool enabled = true;                   // requestAccess without a product id: false
};
[[nodiscard]] SearchRowState searchRowStateOf(const models::SpectrumProductSearchResult& hit,
                                              const AccessSnapshot& access);

// True when `next` holds a request (with an id) that is approved while
// `previous` gave it another status or none.
[[nodiscard]] bool hasNewlyApprovedRequest(const std::vector<models::Ptr<models::SpectrumAccessRequest>>& previous,
                                           const std::vector<models::Ptr<models::SpectrumAccessRequest>>& next);

class SearchSpectrumProductNotifier final : public platform::state::AsyncNotifier<SearchSpectrumProductState> {
public:
    QCoro::Task<SearchSpectrumProductState> build() override;

    // The text exactly as typed; errors show over `context` while it lives.
    QCoro::Task<> searchSpectrumProducts(QString search, QPointer<QWidget> context);
    // The new request, or null on failure.
    QCoro::Task<models::Ptr<models::SpectrumAccessRequest>> requestAccess(std::int64_t productId,
                                                                          QPointer<QWidget> context,
                                                                          std::optional<QString> message);
    // False on failure or when the notifier went during the call.
    QCoro::Task<bool> grantOwnSpectrumToSelf(std::int64_t spectrumId, QPointer<QWidget> context);
    // Reloads the access fields, and once more 2 s later unless a search
    // started meanwhile; a failure is only logged.
    QCoro::Task<> refreshAccessSnapshot(bool isRetry = false);
    QCoro::Task<AccessSnapshot> loadAccessSnapshot();

    [[nodiscard]] int searchGeneration() const { return searchGeneration_; }

private:
    [[nodiscard]] SearchSpectrumProductState currentOrInitial() const;

    int searchGeneration_ = 0;
};

extern const platform::state::AsyncNotifierProvider<SearchSpectrumProductNotifier> searchSpectrumProductProvider;

}  // namespace library::access
