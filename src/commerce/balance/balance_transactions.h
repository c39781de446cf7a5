#pragma once

#include "protocol/models/balance.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <map>
#include <vector>

namespace app::server {
class ServerClient;
}

// What the transaction list and its export share: the type labels, the
// time as delivered, the spectrum names, and the paging of the list.
namespace commerce::balance {

namespace models = protocol::models;

inline constexpr int kTransactionPageSize = 20;

[[nodiscard]] QString transactionTypeLabel(models::BalanceTransactionType type);
// "yyyy-MM-dd HH:mm" of the timestamp in UTC, as the server delivered it.
[[nodiscard]] QString formatTransactionTime(const protocol::Timestamp& timestamp);
// Published spectrum id → name ("未命名题谱" without one); products without
// a spectrum are left out.
[[nodiscard]] std::map<std::int64_t, QString> spectrumNamesById(const std::vector<models::Ptr<models::SpectrumProduct>>& products);
// The row's lines: the spectrum (by name, else by id), the time, the note.
[[nodiscard]] QString transactionSubtitle(const models::BalanceTransaction& transaction,
                                          const std::map<std::int64_t, QString>& names);
// Negative as it is, anything else with "+" ("+0" for zero).
[[nodiscard]] QString transactionAmountText(std::int64_t amount);
// The id, else −(index + 1), which never collides with an id.
[[nodiscard]] std::int64_t transactionSelectionKey(const models::BalanceTransaction& transaction, int index);

// The list's pages: appended 20 at a time while the last page was full. A
// failed page stops the loading and keeps the rows.
class BalanceTransactionPager {
public:
    [[nodiscard]] const std::vector<models::Ptr<models::BalanceTransaction>>& transactions() const { return loaded_; }
    [[nodiscard]] bool isLoading() const { return loading_; }
    [[nodiscard]] bool hasMore() const { return hasMore_; }
    [[nodiscard]] bool loadedOnce() const { return loadedOnce_; }
    [[nodiscard]] int nextPage() const { return nextPage_; }

    // The rows this load appended (none when it did nothing); a failure
    // reaches the caller after the pager stopped expecting more.
    QCoro::Task<std::size_t> loadNextPage(app::server::ServerClient& client);

private:
    std::vector<models::Ptr<models::BalanceTransaction>> loaded_;
    int nextPage_ = 0;
    bool loading_ = false;
    bool hasMore_ = true;
    bool loadedOnce_ = false;
};

}  // namespace commerce::balance
