/*
 * Builds the whole CSV in memory as one string, appending cell by cell. Text that may need quoting
 * goes through appendField(), numbers through appendNumber(), and commas are written by hand in
 * the row loop. The sequence of cells there has to match the header line, since nothing else ties
 * a value to its column.
 */
#include "commerce/balance/transactions_csv.h"

#include "commerce/balance/balance_transactions.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace commerce::balance {

namespace {

// Appends the field, quoted (quotes doubled) only when it holds a quote,
// a comma or a line break. Written straight into the text: the list has
// tens of thousands of lines.
void appendField(QString& text, QStringView field) {
    const bool quoted = std::any_of(field.begin(), field.end(), [](QChar c) {
        return c == u'"' || c == u',' || c == u'\n' || c == u'\r';
    });
    if (!quoted) {
        text += field;
        return;
    }
    text += u'"';
    for (const QChar c : field) {
        // A quote inside the field is written twice: a"b becomes "a""b".
        if (c == u'"') text += u'"';
        text += c;
    }
    text += u'"';
}

// The longest value, -9223372036854775808, takes 20 characters, so 24 are enough and the
// conversion can't run out of room. to_chars writes no terminating zero, hence the explicit length
// below.
void appendNumber(QString& text, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text += QLatin1StringView(digits, end - digits);
}

void appendLine(QString& text, std::initializer_list<QStringView> fields) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first) text += u',';
        first = false;
        appendField(text, field);
    }
    text += u'\n';
}


}  // namespace

QString buildTransactionsCsv(const std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>>& transactions,
                             const std::map<std::int64_t, QString>& spectrumNames) {
    // The byte order mark comes before the header, so that spreadsheet programs such as Excel read
    // the Chinese text as UTF-8.
    QString text(QChar(0xFEFF));
    // About 64 characters a row is an estimate that saves repeated growth, not a limit; longer
    // rows still fit.
    text.reserve(qsizetype(transactions.size()) * 64 + 64);
    appendLine(text, {u"交易类型", u"金额", u"交易后余额", u"额度变动", u"积分变动", u"时间", u"备注", u"题谱ID", u"题谱名称"});
    for (const auto& item : transactions) {
        const auto related = item->relatedSpectrumId();
        // A row without a spectrum ID and one whose ID has no known name both end up at end(). The
        // first leaves the last two columns empty, the second just the name.
        const auto name = related ? spectrumNames.find(*related) : spectrumNames.end();
        // Numbers never need quoting; the rest goes through appendField.
        appendField(text, transactionTypeLabel(item->transactionType()));
        text += u',';
        appendNumber(text, item->amount());
        text += u',';
        appendNumber(text, item->balanceAfter());
        text += u',';
        // An absent delta leaves its column empty, which stays distinct from a real 0. The comma
        // after it is written either way, so later columns keep their place.
        if (const auto delta = item->commercialDelta()) appendNumber(text, *delta);
        text += u',';
        if (const auto delta = item->promotionalDelta()) appendNumber(text, *delta);
        text += u',';
        // Appended without a quoting check, so the time format must stay free of commas, quotes
        // and line breaks.
        text += formatTransactionTime(item->timestamp());
        text += u',';
        if (const auto& note = item->note()) appendField(text, *note);
        text += u',';
        if (related) appendNumber(text, *related);
        text += u',';
        if (name != spectrumNames.end()) appendField(text, name->second);
        text += u'\n';
    }
    return text;
}

QString transactionsCsvFileName(const QString& prefix, const QDateTime& now) {
    return prefix + u'_' + now.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
}

}  // namespace commerce::balance
