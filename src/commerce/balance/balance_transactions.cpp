/*
 * Turns balance transactions into the texts of a list row and loads them page by page. Amounts and
 * times are formatted without the locale, so the output is the same on every machine. The pager
 * keeps its state across suspensions, with loading_ guarding against overlapping loads.
 */
#include "commerce/balance/balance_transactions.h"

#include "app/server/server_client.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace commerce::balance {

QString transactionTypeLabel(models::BalanceTransactionType type) {
    // The schema's labels are this list's (and the CSV's) vocabulary.
    return models::label(type);
}

QString formatTransactionTime(const protocol::Timestamp& timestamp) {
    // Written by hand: a format string is parsed again on every call, and
    // an export formats every transaction.
    const QDateTime utc = timestamp.toDateTime().toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year(), date.month(), date.day(),
                                     time.hour(), time.minute());
    // snprintf returns the length it wanted, or a negative value on error; the clamp keeps the
    // read inside the 31 usable characters. A four-digit year gives 16.
    return QString::fromLatin1(text, std::clamp(length, 0, int(sizeof text) - 1));
}

std::map<std::int64_t, QString> spectrumNamesById(const std::vector<models::Ptr<models::SpectrumProduct>>& products) {
    std::map<std::int64_t, QString> names;
    for (const auto& product : products) {
        if (!product || !product->spectrum() || !product->spectrum()->id()) continue;
        const QString& name = product->spectrum()->spectrumName();
        // Assignment lets the last product win when two share a spectrum id.
        names[*product->spectrum()->id()] = name.isEmpty() ? QStringLiteral("未命名题谱") : name;
    }
    return names;
}

QString transactionSubtitle(const models::BalanceTransaction& transaction, const std::map<std::int64_t, QString>& names) {
    QStringList lines;
    if (const auto related = transaction.relatedSpectrumId()) {
        const auto found = names.find(*related);
        lines << (found != names.end() ? QStringLiteral("题谱：") + found->second
                                       : QStringLiteral("题谱ID：") + QString::number(*related));
    }
    lines << QStringLiteral("时间：") + formatTransactionTime(transaction.timestamp());
    if (transaction.note() && !transaction.note()->isEmpty()) lines << *transaction.note();
    return lines.join(u'\n');
}

QString transactionAmountText(std::int64_t amount) {
    return amount < 0 ? QString::number(amount) : QStringLiteral("+") + QString::number(amount);
}

std::int64_t transactionSelectionKey(const models::BalanceTransaction& transaction, int index) {
    // Index 0 gives -1 and index 4 gives -5; without the + 1 the first row would get 0.
    return transaction.id().value_or(-(std::int64_t(index) + 1));
}

QCoro::Task<std::size_t> BalanceTransactionPager::loadNextPage(app::server::ServerClient& client) {
    if (loading_ || !hasMore_) co_return std::size_t{0};
    // Set before the await, so a second call during the request returns 0 instead of fetching the
    // same page twice.
    loading_ = true;
    try {
        const auto page = co_await client.user().getBalanceTransactions(nextPage_, kTransactionPageSize);
        loaded_.insert(loaded_.end(), page.begin(), page.end());
        ++nextPage_;
        // A page of 13 ends the list. With exactly 40 transactions, pages 0 and 1 are full and an
        // empty page 2 ends it.
        hasMore_ = static_cast<int>(page.size()) >= kTransactionPageSize;
        loading_ = false;
        loadedOnce_ = true;
        co_return page.size();
    } catch (...) {
        // nextPage_ still names the failed page, but later calls return 0 because hasMore_ is now
        // false.
        hasMore_ = false;
        loading_ = false;
        loadedOnce_ = true;
        throw;
    }
}

}  // namespace commerce::balance
