/*
 * Runs an export from the list of transactions to the toast that reports its end.
 * exportTransactionsCsv() builds text and file name, then awaits saveCsvFile(), which turns the
 * dialog's answer or an exception into a CsvSaveResult. The toast and the returned bool both
 * follow from that result. The context widget may be destroyed during the wait, so it is watched
 * by a QPointer.
 */
#include "commerce/balance/transactions_csv_export.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/save_text_to_file.h"
#include "commerce/balance/transactions_csv.h"
#include "platform/core/failure.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace commerce::balance {

QString ensureCsvExtension(const QString& name) {
    return name.toLower().endsWith(QStringLiteral(".csv")) ? name : name + QStringLiteral(".csv");
}

QString csvPathOf(const QString& chosen) {
    // Any suffix counts, not just "csv": "report" becomes "report.csv", while "report.v2" has the
    // suffix "v2" and stays as it is.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".csv") : chosen;
}

// Exceptions from the save end here as a failed result, so the caller can handle every outcome in
// one switch.
QCoro::Task<CsvSaveResult> saveCsvFile(QWidget* parent, QString csvText, QString proposedName) {
    try {
        const auto path = co_await app::dialogs::saveTextToFile(
            parent, std::move(csvText),
            {QStringLiteral("保存 CSV"), ensureCsvExtension(proposedName), QStringLiteral("csv"),
             QStringLiteral("CSV (*.csv)")},
            csvPathOf);
        // No path means the user chose none; a default CsvSaveResult already has the kind
        // cancelled.
        if (!path) co_return CsvSaveResult{};
        co_return CsvSaveResult{.kind = CsvSaveResult::Kind::exported, .path = *path};
    } catch (const platform::Failure& failure) {
        // The save's own message for the user ("写入文件失败: …"), without
        // the failure's kind in front.
        co_return CsvSaveResult{.kind = CsvSaveResult::Kind::failed, .error = failure.message()};
    } catch (...) {
        // Other exceptions carry no message made for the user, so a general description takes its
        // place.
        co_return CsvSaveResult{.kind = CsvSaveResult::Kind::failed,
                                .error = platform::describeException(std::current_exception())};
    }
}

QCoro::Task<bool> exportTransactionsCsv(QWidget* context, QString prefix,
                                        std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>> transactions,
                                        std::map<std::int64_t, QString> spectrumNames) {
    // Taken before the first wait, while `context` is still valid; afterwards the raw pointer may
    // dangle and `alive` is tested instead.
    const QPointer<QWidget> alive(context);
    if (transactions.empty()) {
        if (alive) app::dialogs::WidgetPageContext(alive).toast(QStringLiteral("暂无可导出的记录"));
        co_return false;
    }
    const QString csv = buildTransactionsCsv(transactions, spectrumNames);
    const QString name = transactionsCsvFileName(prefix, QDateTime::currentDateTime());
    const CsvSaveResult result = co_await saveCsvFile(context, csv, name);
    // The file may already be written at this point. False then means that there is no page left
    // to tell.
    if (!alive) co_return false;
    app::dialogs::WidgetPageContext page(alive);
    using Kind = CsvSaveResult::Kind;
    // True goes with the two kinds that leave a file behind; the page with the selection relies on
    // this to decide whether to end its selection mode.
    switch (result.kind) {
        case Kind::exported:
            page.toast(QStringLiteral("CSV 已导出"), result.path);
            co_return true;
        case Kind::writtenInternally:
            page.toast(QStringLiteral("CSV 已写入应用内存储"),
                       QStringLiteral("文件保存在应用内部目录，非用户选择的外部位置：") + result.path);
            co_return true;
        case Kind::cancelled:
            page.toast(QStringLiteral("已取消导出"));
            co_return false;
        case Kind::failed:
            page.toast(QStringLiteral("导出失败"), result.error);
            co_return false;
        case Kind::unsupported:
            page.toast(QStringLiteral("当前运行环境不支持文件导出"));
            co_return false;
    }
    // Reached just for a value outside the enum, as each case above returns.
    co_return false;
}

}  // namespace commerce::balance
