#pragma once

#include "protocol/models/balance.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace commerce::balance {

// The transaction list as CSV text: a byte order mark, the header line, one
// line per transaction in the given order, every line ending in "\n". Only
// fields holding '"', ',', '\n' or '\r' are quoted (quotes doubled); the
// others, those starting with "=" or "+" too, are written as they are.
[[nodiscard]] QString buildTransactionsCsv(const std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>>& transactions,
                                           const std::map<std::int64_t, QString>& spectrumNames);

// "<prefix>_yyyyMMdd_HHmmss.csv" in local time.
[[nodiscard]] QString transactionsCsvFileName(const QString& prefix, const QDateTime& now);

}  // namespace commerce::balance
