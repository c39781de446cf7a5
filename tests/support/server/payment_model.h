#pragma once

#include "platform/json/json.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class BalanceLedger;
class TestServer;
struct RecordedRequest;
struct Response;

// The payment provider's side of the stand-in: recharge orders with their
// QR texts, the provider's trade status, and the credit of a paid order
// into the BalanceLedger (once: the ledger keys the credit by the trade
// number). A page on the stand-in's own address plays the buyer:
// "dev-pay/<outTradeNo>" shows the order with "扫码", "支付", "支付但不推送通知",
// "支付（10 秒后到账）" and "关闭订单", and "dev-pay/" lists the open orders.
//
// It answers payment.createRechargeOrder, payment.queryRechargeOrderStatus
// and the stream payment.subscribePaymentNotification, which pushes
// {outTradeNo, points, newBalance} to the caller's open streams when one of
// the caller's orders is credited. With a file the orders are kept there.
class PaymentModel : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The JSON file; empty: in memory.
        QString filePath;
        std::function<std::int64_t()> now;
        // An order unpaid this long closes by itself.
        std::chrono::milliseconds orderTimeout = std::chrono::minutes(30);
        std::chrono::milliseconds delayedCredit = std::chrono::seconds(10);
        // Where each new order's page address is told.
        std::function<void(const QString& line)> console;
    };
    enum class Stage { waiting, scanned, creditPending, paid, closed };

    PaymentModel(AccountModel& accounts, BalanceLedger& ledger, Options options);
    ~PaymentModel() override;

    void install(TestServer& server);

    // What the page's buttons do, for tests.
    void scan(const QString& outTradeNo);
    // notify false: the payment is credited but no notification is pushed.
    // delayed: the provider reports TRADE_SUCCESS now and the credit
    // follows after `delayedCredit`. False when the order is closed or was
    // credited already.
    bool pay(const QString& outTradeNo, bool notify = true, bool delayed = false);
    void close(const QString& outTradeNo);
    // Credits due delayed payments and closes timed-out orders.
    void settleDue();

    [[nodiscard]] std::optional<Stage> stageOf(const QString& outTradeNo) const;
    [[nodiscard]] std::vector<QString> orderNumbers() const;
    // The page of an order, relative to the server's address.
    [[nodiscard]] static QString pagePath(const QString& outTradeNo) { return QStringLiteral("dev-pay/") + outTradeNo; }

private:
    struct Order {
        QString outTradeNo;
        QString owner;
        QString channel;
        std::int64_t amountCents = 0;
        std::int64_t points = 0;
        Stage stage = Stage::waiting;
        std::int64_t createdMs = 0;
        std::int64_t creditDueMs = 0;
        bool notify = true;
        QString tradeNo;
    };

    Response create(const RecordedRequest& request, const platform::json::Json& requestJson);
    Response query(const RecordedRequest& request, const QString& outTradeNo);
    void credit(Order& order);
    void registerPages(const Order& order);
    Response orderPage(const QString& outTradeNo, const QString& notice) const;
    Response listPage() const;
    [[nodiscard]] Order* find(const QString& outTradeNo);
    [[nodiscard]] std::int64_t nowMs() const;
    void load();
    void save() const;

    AccountModel& accounts_;
    BalanceLedger& ledger_;
    Options options_;
    TestServer* server_ = nullptr;
    std::vector<Order> orders_;
    // Open notification streams per owner.
    std::map<QString, std::vector<QString>> streams_;
    QTimer ticker_;
    std::int64_t nextNumber_ = 1;
};

}  // namespace testing_support
