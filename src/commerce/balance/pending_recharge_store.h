#pragma once

#include "platform/async/serial_queue.h"
#include "platform/json/json.h"
#include "protocol/models/payments.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace platform::rpc {
class AuthSessionManager;
}

namespace commerce::balance {

namespace models = protocol::models;

// One recharge order the client created and has not yet seen settled,
// closed or expired.
struct PendingRechargeRecord {
    QString outTradeNo;
    models::PaymentProvider provider = models::PaymentProvider::alipay;
    models::PaymentClientChannel channel = models::PaymentClientChannel::qr;
    std::int64_t amountCents = 0;
    std::int64_t points = 0;
    // Local time, written without an offset.
    QDateTime createdAt;

    // Provider alipay, created now (on the process clock).
    [[nodiscard]] static PendingRechargeRecord fromOrder(const models::RechargePaymentOrderInfo& order);
    // The keys in their fixed order: outTradeNo, provider, channel,
    // amountCents, points, createdAt.
    [[nodiscard]] platform::json::Json toJson() const;
    // Every key with its kind and a known value name, else a
    // platform::ArgumentError naming what is wrong.
    [[nodiscard]] static PendingRechargeRecord fromJson(const platform::json::Json& json);
};

// The remembered orders per auth user, in the preference store under
// "pending_recharge_v1_" + the auth user id. Every read-change-write of one
// user's list runs in one queue per key, so that an upsert and removes
// started together never lose a fresh order or bring back a removed one.
// Failures are logged and never reach the author.
class PendingRechargeStore {
public:
    [[nodiscard]] static PendingRechargeStore& instance();

    [[nodiscard]] static QString keyFor(const QString& authUserId) {
        return QStringLiteral("pending_recharge_v1_") + authUserId;
    }

    // Corrupt records are dropped (one log line each) and the cleaned list
    // written back; a value that is not an array, or not JSON, clears the key.
    [[nodiscard]] QCoro::Task<std::vector<PendingRechargeRecord>> listForUser(QString authUserId);
    // Replaces a record of the same trade number, appending it at the end.
    QCoro::Task<> upsert(QString authUserId, PendingRechargeRecord record);
    QCoro::Task<> remove(QString authUserId, QString outTradeNo);
    QCoro::Task<> clear(QString authUserId);
    // Nothing when nobody is signed in.
    QCoro::Task<> removeForCurrentUser(const platform::rpc::AuthSessionManager& session, QString outTradeNo);

private:
    [[nodiscard]] QCoro::Task<std::vector<PendingRechargeRecord>> readList(QString authUserId);
    QCoro::Task<> save(const QString& authUserId, const std::vector<PendingRechargeRecord>& records);

    platform::async::SerialQueue<QString> queue_;
};

}  // namespace commerce::balance
