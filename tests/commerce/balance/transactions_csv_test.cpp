/*
 * Compares the CSV text built from a small hand-made transaction list with a golden file, then
 * checks the empty list and the export's file name. One sample list feeds the byte comparison,
 * which runs on the UTF-8 form so that the byte order mark and line ends count too. None of the
 * tests needs a server or a window.
 */
#include "commerce/balance/transactions_csv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using protocol::models::BalanceTransaction;
using protocol::models::BalanceTransactionType;

// Newest first, with balances that chain: the recharge gives 500, the grant of 0 leaves 500, and
// the fee of 12 (2 commercial plus 10 promotional) leaves 488. The first note holds a comma,
// quotes and a line break, the second starts like a formula, and the last row has no note,
// spectrum or split.
std::vector<protocol::models::Ptr<BalanceTransaction>> sample() {
    const auto owner = protocol::Uuid::parse(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const auto at = [](const char* text) { return protocol::Timestamp::parse(QString::fromLatin1(text)); };
    return {
        BalanceTransaction::create({.id = 3, .authUserId = owner, .transactionType = BalanceTransactionType::creationFee,
                                    .amount = -12, .balanceAfter = 488, .timestamp = at("2026-03-05T23:59:30Z"),
                                    .note = QStringLiteral("节点 8 个, 题目 \"7\" 道\n第二批"), .relatedSpectrumId = 1001,
                                    .commercialDelta = -2, .promotionalDelta = -10}),
        BalanceTransaction::create({.id = 2, .authUserId = owner, .transactionType = BalanceTransactionType::adminGrant,
                                    .amount = 0, .balanceAfter = 500, .timestamp = at("2026-03-05T01:02:03Z"),
                                    .note = QStringLiteral("=SUM(A1)"), .relatedSpectrumId = 77}),
        BalanceTransaction::create({.id = 1, .authUserId = owner, .transactionType = BalanceTransactionType::recharge,
                                    .amount = 500, .balanceAfter = 500, .timestamp = at("2026-01-01T00:00:00Z")}),
    };
}

TEST(TransactionsCsv, TheBytesEqualTheGoldenFile) {
    QFile golden(QStringLiteral(LORVAN_BALANCE_FIXTURES "/transactions.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Names 1001 alone, so the row with spectrum 77 has an id without a title; the title's own
    // comma needs quoting.
    const QByteArray bytes = buildTransactionsCsv(sample(), {{1001, QStringLiteral("力学, 综合")}}).toUtf8();
    EXPECT_EQ(bytes, golden.readAll());
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith('\n'));
    EXPECT_FALSE(bytes.contains('\r'));
}

TEST(TransactionsCsv, AnEmptyListIsTheHeaderAlone) {
    EXPECT_EQ(buildTransactionsCsv({}, {}),
              QStringLiteral("\uFEFF交易类型,金额,交易后余额,额度变动,积分变动,时间,备注,题谱ID,题谱名称\n"));
}

TEST(TransactionsCsv, TheFileNameIsTheLocalTime) {
    EXPECT_EQ(transactionsCsvFileName(QStringLiteral("交易记录"), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2), Qt::LocalTime)),
              QStringLiteral("交易记录_20260305_090702.csv"));
}

}  // namespace
}  // namespace commerce::balance
