/*
 * Remembers unsettled recharge orders as one JSON array per user in the preferences. Public
 * operations enter a queue keyed by the user id, and the private readList and save do the work
 * inside it without queueing again. Reading also repairs: damaged elements are dropped, and a
 * value that cannot be used as a list is removed. Upsert and remove build on that same read, so
 * they start from a cleaned list.
 */
#include "commerce/balance/pending_recharge_store.h"

#include "app/preferences/app_preferences.h"
#include "platform/async/clock.h"
#include "platform/core/failure.h"
#include "platform/rpc/auth_session_manager.h"
#include "protocol/wire_enum.h"

#include <QDebug>

#include <algorithm>

namespace commerce::balance {

namespace {

using platform::json::Json;

// Rethrows the stored exception to recover its type, since an exception_ptr cannot be inspected
// directly. The last handler covers thrown values that are not exceptions, so logging a failure
// does not raise another one for them.
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::Failure& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Throws for an absent key, so the returned reference always points into json and is valid only as
// long as json is.
const Json& member(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end()) throw platform::ArgumentError(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
    return *found;
}

QString textMember(const Json& json, const char* key) {
    const Json& value = member(json, key);
    if (!value.is_string()) throw platform::ArgumentError(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(value.get<std::string>());
}

std::int64_t integerMember(const Json& json, const char* key) {
    const Json& value = member(json, key);
    // A number stored with a fraction, such as 12.0, is refused rather than rounded, because these
    // fields are cents and points.
    if (!value.is_number_integer())
        throw platform::ArgumentError(QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)));
    return value.get<std::int64_t>();
}

}  // namespace

PendingRechargeRecord PendingRechargeRecord::fromOrder(const models::RechargePaymentOrderInfo& order) {
    return {.outTradeNo = order.outTradeNo(),
            .provider = models::PaymentProvider::alipay,
            .channel = order.channel(),
            .amountCents = order.amountCents(),
            .points = order.points(),
            .createdAt = platform::async::clock().currentDateTime().toLocalTime()};
}

Json PendingRechargeRecord::toJson() const {
    Json json = Json::object();
    json["outTradeNo"] = outTradeNo.toStdString();
    json["provider"] = protocol::enumWireName(provider);
    json["channel"] = protocol::enumWireName(channel);
    json["amountCents"] = amountCents;
    json["points"] = points;
    // Converted first because ISODateWithMs adds a Z or an offset to times that are not local; a
    // local time ends in its milliseconds, as in 09:30:00.250.
    json["createdAt"] = createdAt.toLocalTime().toString(Qt::ISODateWithMs).toStdString();
    return json;
}

PendingRechargeRecord PendingRechargeRecord::fromJson(const Json& json) {
    if (!json.is_object()) throw platform::ArgumentError(QStringLiteral("not an object"));
    PendingRechargeRecord record;
    record.outTradeNo = textMember(json, "outTradeNo");
    record.provider = protocol::enumFromName<models::PaymentProvider>(textMember(json, "provider"));
    record.channel = protocol::enumFromName<models::PaymentClientChannel>(textMember(json, "channel"));
    record.amountCents = integerMember(json, "amountCents");
    record.points = integerMember(json, "points");
    // Read tolerantly: with or without fraction digits, with an offset
    // when one is there.
    record.createdAt = QDateTime::fromString(textMember(json, "createdAt"), Qt::ISODateWithMs);
    // fromString reports bad text through an invalid QDateTime and does not throw, so the check
    // turns it into the same kind of error as the other fields.
    if (!record.createdAt.isValid()) throw platform::ArgumentError(QStringLiteral("\"createdAt\" is not a date"));
    return record;
}

PendingRechargeStore& PendingRechargeStore::instance() {
    static PendingRechargeStore store;
    return store;
}

QCoro::Task<std::vector<PendingRechargeRecord>> PendingRechargeStore::listForUser(QString authUserId) {
    // The read is queued as well, because it may write the cleaned list back and must not
    // overwrite a change made in between.
    co_return co_await queue_.enqueue(authUserId, [this, authUserId]() { return readList(authUserId); });
}

// Must run inside the user's queue. Upsert and remove call it directly: going through listForUser
// there would queue a job behind the very job that waits for it.
QCoro::Task<std::vector<PendingRechargeRecord>> PendingRechargeStore::readList(QString authUserId) {
    const QString key = keyFor(authUserId);
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        const auto text = preferences->getString(key);
        // An absent key and an empty text both mean no orders, and nothing is written.
        if (!text || text->isEmpty()) co_return std::vector<PendingRechargeRecord>{};
        const Json list = platform::json::parse(text->toUtf8());
        if (!list.is_array()) {
            co_await save(authUserId, {});
            co_return std::vector<PendingRechargeRecord>{};
        }
        std::vector<PendingRechargeRecord> records;
        bool dirty = false;
        // Each element stands alone. From a valid record, the number 5 and an object without
        // points, the first is kept, the 5 goes without a log line, the object goes with one, and
        // dirty is set.
        for (const auto& element : list) {
            if (!element.is_object()) {
                dirty = true;
                continue;
            }
            try {
                records.push_back(PendingRechargeRecord::fromJson(element));
            } catch (...) {
                dirty = true;
                qWarning().noquote() << QStringLiteral("PendingRechargeStore: 跳过损坏记录 ") +
                                            describe(std::current_exception());
            }
        }
        // An intact list costs no write. When no record survived, save removes the key instead of
        // storing an empty array.
        if (dirty) co_await save(authUserId, records);
        co_return records;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("PendingRechargeStore.listForUser: ") + describe(std::current_exception());
    }
    // Reached only after an exception above. The removal stands outside that handler because C++
    // allows no co_await in a catch block; with the key gone, the next read does not trip over the
    // same text.
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        co_await preferences->remove(key);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("PendingRechargeStore.clear: ") + describe(std::current_exception());
    }
    co_return std::vector<PendingRechargeRecord>{};
}

// Both parameters are references, so they must outlive the suspensions. The callers here await the
// call directly, which also keeps a temporary such as {} alive until it finishes.
QCoro::Task<> PendingRechargeStore::save(const QString& authUserId, const std::vector<PendingRechargeRecord>& records) {
    auto* preferences = co_await app::preferences::appPreferences();
    if (records.empty()) {
        co_await preferences->remove(keyFor(authUserId));
        co_return;
    }
    Json list = Json::array();
    for (const auto& record : records) list.push_back(record.toJson());
    co_await preferences->setString(keyFor(authUserId), QString::fromStdString(platform::json::encode(list)));
}

QCoro::Task<> PendingRechargeStore::upsert(QString authUserId, PendingRechargeRecord record) {
    co_await queue_.enqueue(authUserId, [this, authUserId, record]() -> QCoro::Task<> {
        try {
            auto records = co_await readList(authUserId);
            // Erasing before appending keeps one record per trade number: upserting B into A, B, C
            // gives A, C, B.
            std::erase_if(records, [&](const auto& item) { return item.outTradeNo == record.outTradeNo; });
            records.push_back(record);
            co_await save(authUserId, records);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("PendingRechargeStore.upsert: ") + describe(std::current_exception());
        }
    });
}

QCoro::Task<> PendingRechargeStore::remove(QString authUserId, QString outTradeNo) {
    co_await queue_.enqueue(authUserId, [this, authUserId, outTradeNo]() -> QCoro::Task<> {
        try {
            auto records = co_await readList(authUserId);
            const auto before = records.size();
            std::erase_if(records, [&](const auto& item) { return item.outTradeNo == outTradeNo; });
            // An unknown trade number leaves the size unchanged and skips the write.
            if (records.size() != before) co_await save(authUserId, records);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("PendingRechargeStore.remove: ") + describe(std::current_exception());
        }
    });
}

QCoro::Task<> PendingRechargeStore::clear(QString authUserId) {
    co_await queue_.enqueue(authUserId, [this, authUserId]() -> QCoro::Task<> {
        try {
            // Saving no records removes the key. Nothing is read first, so text that cannot be
            // parsed is cleared too.
            co_await save(authUserId, {});
        } catch (...) {
            qWarning().noquote() << QStringLiteral("PendingRechargeStore.clear: ") + describe(std::current_exception());
        }
    });
}

QCoro::Task<> PendingRechargeStore::removeForCurrentUser(const platform::rpc::AuthSessionManager& session,
                                                         QString outTradeNo) {
    const auto user = session.authUserId();
    if (!user) co_return;
    // The id's text form is part of the key, so orders are found here only if they were stored
    // under that same form.
    co_await remove(user->toString(), std::move(outTradeNo));
}

}  // namespace commerce::balance
