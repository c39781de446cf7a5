/*
 * Exercises the store of pending recharges together with the preference it keeps for a user, a
 * JSON array ordered by latest upsert. The tests write through the store, or plant a raw string
 * under the user's key, and then compare the list read back and the text left in the preferences.
 * Store calls are asynchronous and are awaited one at a time, except in the test about overlapping
 * writers.
 */
#include "commerce/balance/pending_recharge_store.h"

#include "support/preferences_test.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using testing_support::awaitTask;

const QString kUser = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// Prices a point at 10 cents, so the default 250 points make 2500 cents. The 125 ms in the time
// show whether milliseconds survive storage.
PendingRechargeRecord record(const char* outTradeNo, std::int64_t points = 250) {
    return {.outTradeNo = QString::fromLatin1(outTradeNo),
            .amountCents = points * 10,
            .points = points,
            .createdAt = QDateTime(QDate(2026, 12, 27), QTime(10, 0, 0, 125))};
}

QStringList numbers(const std::vector<PendingRechargeRecord>& records) {
    QStringList list;
    for (const auto& item : records) list << item.outTradeNo;
    return list;
}

class PendingRechargeStoreTest : public testing_support::PreferencesTest {
protected:
    PendingRechargeStore& store = PendingRechargeStore::instance();
    const QString key = PendingRechargeStore::keyFor(kUser);
};

TEST_F(PendingRechargeStoreTest, RecordsKeepTheirKeysInOrderAndReadBack) {
    awaitTask(store.upsert(kUser, record("A")));
    // Compares the exact text, so the order of the keys, the compact form and the three digits of
    // milliseconds are all fixed here.
    EXPECT_EQ(storedString(key), QStringLiteral(
        R"([{"outTradeNo":"A","provider":"alipay","channel":"qr","amountCents":2500,"points":250,"createdAt":"2026-12-27T10:00:00.125"}])"));
    const auto read = awaitTask(store.listForUser(kUser));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].createdAt, record("A").createdAt);
}

TEST_F(PendingRechargeStoreTest, AnUpsertOfAKnownTradeMovesItToTheEndAndTheLastRemoveDropsTheKey) {
    awaitTask(store.upsert(kUser, record("A")));
    awaitTask(store.upsert(kUser, record("B")));
    // The second upsert of A replaces the first one instead of adding to it: [A, B] becomes [B,
    // A], with 300 points in A.
    awaitTask(store.upsert(kUser, record("A", 300)));
    const auto read = awaitTask(store.listForUser(kUser));
    EXPECT_EQ(numbers(read), (QStringList{"B", "A"}));
    EXPECT_EQ(read[1].points, 300);
    awaitTask(store.remove(kUser, QStringLiteral("A")));
    awaitTask(store.remove(kUser, QStringLiteral("B")));
    // Removing the last record deletes the key; no empty array stays behind.
    EXPECT_FALSE(storedString(key).has_value());
}

// Each writer reads, changes and writes the whole list across an
// asynchronous write; unqueued, these three lose the fresh order or bring
// back a removed one.
TEST_F(PendingRechargeStoreTest, AnUpsertAndTwoRemovesStartedTogetherLeaveExactlyTheExpectedList) {
    awaitTask(store.upsert(kUser, record("A")));
    awaitTask(store.upsert(kUser, record("B")));
    // All three tasks are running before the first is awaited. Taken in starting order, the list
    // goes from [A, B] to [A, B, C], [B, C] and finally [C].
    auto upsert = store.upsert(kUser, record("C"));
    auto removeA = store.remove(kUser, QStringLiteral("A"));
    auto removeB = store.remove(kUser, QStringLiteral("B"));
    awaitTask(std::move(upsert));
    awaitTask(std::move(removeA));
    awaitTask(std::move(removeB));
    EXPECT_EQ(numbers(awaitTask(store.listForUser(kUser))), (QStringList{"C"}));
}

TEST_F(PendingRechargeStoreTest, WhatAFileOrAHostileValueHoldsIsDroppedWithoutACrash) {
    const QString valid = QStringLiteral(
        R"({"outTradeNo":"OK","provider":"alipay","channel":"qr","amountCents":2500,"points":250,"createdAt":"2026-12-27T10:00:00"})");
    // Each case holds a raw stored value, the trade numbers a read must return and the text under
    // the key after that read. When a record is dropped, the survivors are written anew, so
    // "T10:00:00" comes back as "T10:00:00.000". When nothing is dropped the text stays as it was,
    // which is why ".5+08:00" is not normalised.
    const struct {
        const char* what;
        QString stored;
        QStringList kept;
        std::optional<QString> rewritten;  // none: the key is gone
    } cases[] = {
        {"an object", QStringLiteral(R"({"outTradeNo":"A"})"), {}, std::nullopt},
        {"not JSON", QStringLiteral("[{"), {}, std::nullopt},
        {"a million-deep array", QString(1'000'000, u'[') + QString(1'000'000, u']'), {}, std::nullopt},
        {"one record missing points", QStringLiteral("[") + valid + QStringLiteral(R"(,{"outTradeNo":"X","provider":"alipay","channel":"qr","amountCents":1,"createdAt":"2026-12-27T10:00:00"}])"),
         {"OK"}, QStringLiteral("[") + QString(valid).replace(QStringLiteral("T10:00:00\""), QStringLiteral("T10:00:00.000\"")) + u']'},
        {"wrong kinds and unknown names", QStringLiteral(R"([1,"x",null,{"outTradeNo":5,"provider":"alipay","channel":"qr","amountCents":1,"points":1,"createdAt":"2026-12-27T10:00:00"},{"outTradeNo":"Y","provider":"paypal","channel":"qr","amountCents":1,"points":1,"createdAt":"2026-12-27T10:00:00"},{"outTradeNo":"Z","provider":"alipay","channel":"qr","amountCents":1.5,"points":1,"createdAt":"2026-12-27T10:00:00"}])"),
         {}, std::nullopt},
        {"a date with an offset", QStringLiteral(R"([{"outTradeNo":"T","provider":"alipay","channel":"wap","amountCents":100,"points":10,"createdAt":"2026-12-27T10:00:00.5+08:00"}])"),
         {"T"}, QStringLiteral(R"([{"outTradeNo":"T","provider":"alipay","channel":"wap","amountCents":100,"points":10,"createdAt":"2026-12-27T10:00:00.5+08:00"}])")},
    };
    for (const auto& item : cases) {
        // Writes past the store, since its own upsert would not produce such values.
        awaitTask(preferences().setString(key, item.stored));
        EXPECT_EQ(numbers(awaitTask(store.listForUser(kUser))), item.kept) << item.what;
        // Has to follow the read above, because it is the read that cleans up the stored value.
        EXPECT_EQ(storedString(key), item.rewritten) << item.what;
    }
}

}  // namespace
}  // namespace commerce::balance
