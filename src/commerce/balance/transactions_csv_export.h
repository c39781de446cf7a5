#pragma once

#include "protocol/models/balance.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <vector>

class QWidget;

// Saving the transaction list as a CSV file where the author chooses.
namespace commerce::balance {

// How a save ended. The desktop gives the first three; the others are the
// outcomes of platforms without a free choice of place, handled all the same.
struct CsvSaveResult {
    enum class Kind { cancelled, failed, exported, unsupported, writtenInternally };
    Kind kind = Kind::cancelled;
    QString path;   // exported, writtenInternally
    QString error;  // failed: the message for the user
};

// `name` as it is when it ends in ".csv" (in any case), else with ".csv".
[[nodiscard]] QString ensureCsvExtension(const QString& name);
// A chosen path without any extension gets ".csv"; one with another
// extension is used as the author gave it.
[[nodiscard]] QString csvPathOf(const QString& chosen);

// The save dialog ("保存 CSV", the proposed name, the "csv" suffix), then the
// text in UTF-8, written atomically.
[[nodiscard]] QCoro::Task<CsvSaveResult> saveCsvFile(QWidget* parent, QString csvText, QString proposedName);

// Builds the CSV of `transactions` with the names, names the file after
// `prefix` and the local time, saves it and tells the outcome in a toast
// around `context`. True when a file was written. Nothing to export gives
// the toast "暂无可导出的记录"; a context gone meanwhile gives false quietly.
[[nodiscard]] QCoro::Task<bool> exportTransactionsCsv(
    QWidget* context, QString prefix, std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>> transactions,
    std::map<std::int64_t, QString> spectrumNames);

}  // namespace commerce::balance
