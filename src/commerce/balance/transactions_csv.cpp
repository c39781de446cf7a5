#include "commerce/balance/transactions_csv.h"

#include "commerce/balance/balance_transactions.h"

#include <QStringList>

namespace commerce::balance {

namespace {

QString csvField(const QString& field) {
    if (!field.contains(u'"') && !field.contains(u',') && !field.contains(u'\n') && !field.contains(u'\r')) return field;
    return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString optionalNumber(const std::optional<std::int64_t>& value) { return value ? QString::number(*value) : QString(); }

void appendLine(QString& text, const QStringList& fields) {
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const auto& field : fields) escaped << csvField(field);
    text += escaped.join(u',');
    text += u'\n';
}

}  // namespace

QString buildTransactionsCsv(const std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>>& transactions,
                             const std::map<std::int64_t, QString>& spectrumNames) {
    QString text(QChar(0xFEFF));
    appendLine(text, {QStringLiteral("交易类型"), QStringLiteral("金额"), QStringLiteral("交易后余额"), QStringLiteral("额度变动"),
                      QStringLiteral("积分变动"), QStringLiteral("时间"), QStringLiteral("备注"), QStringLiteral("题谱ID"),
                      QStringLiteral("题谱名称")});
    for (const auto& item : transactions) {
        const auto related = item->relatedSpectrumId();
        const auto name = related ? spectrumNames.find(*related) : spectrumNames.end();
        appendLine(text, {transactionTypeLabel(item->transactionType()), QString::number(item->amount()),
                          QString::number(item->balanceAfter()), optionalNumber(item->commercialDelta()),
                          optionalNumber(item->promotionalDelta()), formatTransactionTime(item->timestamp()),
                          item->note().value_or(QString()), optionalNumber(related),
                          name != spectrumNames.end() ? name->second : QString()});
    }
    return text;
}

QString transactionsCsvFileName(const QString& prefix, const QDateTime& now) {
    return prefix + u'_' + now.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
}

}  // namespace commerce::balance
