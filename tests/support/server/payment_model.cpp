/*
 * Plays the payment provider for recharge orders, from creation to the credit in the ledger.
 * Orders live in one vector, saved to a JSON file when a path is set, and move from waiting,
 * optionally through scanned, to paid or closed, with creditPending in between for a delayed
 * payment. RPC handlers create and query orders, while the buyer pages and tests call the same
 * scan, pay and close. Both immediate and delayed payments end in credit(), which also pushes the
 * notification. Time-dependent steps happen in settleDue(), run by a one-second timer and before a
 * status query. install() must run before orders can be created or pages served.
 */
#include "support/server/payment_model.h"

#include "protocol/models/errors_invites.h"
#include "protocol/models/payments.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace testing_support {

namespace {

using platform::json::Json;
using protocol::models::ErrorType;
using protocol::models::PaymentClientChannel;

// Bounds in cents, both inclusive: 1.00 to 100000.00.
constexpr std::int64_t kLowestCents = 100;
constexpr std::int64_t kHighestCents = 10'000'000;

// Indexed by the Stage enum, so the order here must match its declaration. These names are what
// the file stores, so renaming one makes load() miss it in files already written.
const char* const kStageNames[] = {"waiting", "scanned", "creditPending", "paid", "closed"};

Response refusal(const QString& message, ErrorType type) {
    return errorReply(400, *protocol::models::ServerException::create({.message = message, .errorType = type}));
}

// Formats cents with integer arithmetic, so no rounding occurs: 1205 gives "12.05" and 100 gives
// "1.00". The remainder is padded to two digits, without which 1205 would read "12.5".
QString centsText(std::int64_t cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Loads the kept orders at once, so construction throws when an existing file cannot be read or
// parsed. The timer is only configured here; install() starts it.
PaymentModel::PaymentModel(AccountModel& accounts, BalanceLedger& ledger, Options options)
    : accounts_(accounts), ledger_(ledger), options_(std::move(options)) {
    load();
    // Delayed credits and time-outs also happen while nobody asks.
    ticker_.setInterval(1000);
    connect(&ticker_, &QTimer::timeout, this, &PaymentModel::settleDue);
}

PaymentModel::~PaymentModel() = default;

// Milliseconds since the epoch. An injected clock must use the same unit, since order ages and
// credit due times are compared with millisecond counts.
std::int64_t PaymentModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// A missing file means a first run and leaves the model empty, whereas one that exists but cannot
// be opened throws, so that a later save() does not replace orders that were never read.
void PaymentModel::load() {
    if (options_.filePath.isEmpty()) return;
    QFile file(options_.filePath);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("PaymentModel: cannot read " + options_.filePath.toStdString());
    const Json doc = platform::json::parse(file.readAll());
    // Falls back to 1 when the counter is absent; the order fields below are read with at() and
    // throw when missing.
    nextNumber_ = doc.value("nextNumber", std::int64_t{1});
    for (const auto& item : doc.at("orders")) {
        Order order{.outTradeNo = QString::fromStdString(item.at("outTradeNo").get<std::string>()),
                    .owner = QString::fromStdString(item.at("owner").get<std::string>()),
                    .channel = QString::fromStdString(item.at("channel").get<std::string>()),
                    .amountCents = item.at("amountCents").get<std::int64_t>(),
                    .points = item.at("points").get<std::int64_t>(),
                    .createdMs = item.at("createdMs").get<std::int64_t>(),
                    .creditDueMs = item.at("creditDueMs").get<std::int64_t>(),
                    .notify = item.at("notify").get<bool>(),
                    .tradeNo = QString::fromStdString(item.at("tradeNo").get<std::string>())};
        const auto stage = item.at("stage").get<std::string>();
        // Maps the stored name back to its enum position. A name that matches none leaves the
        // order at its default stage, waiting.
        for (int i = 0; i < int(std::size(kStageNames)); ++i)
            if (stage == kStageNames[i]) order.stage = Stage(i);
        orders_.push_back(std::move(order));
    }
}

// Rewrites the whole file after each change of an order, including the counter, so order numbers
// go on from where they were after a restart.
void PaymentModel::save() const {
    if (options_.filePath.isEmpty()) return;
    Json orders = Json::array();
    for (const auto& order : orders_)
        orders.push_back(Json{{"outTradeNo", order.outTradeNo.toStdString()},
                              {"owner", order.owner.toStdString()},
                              {"channel", order.channel.toStdString()},
                              {"amountCents", order.amountCents},
                              {"points", order.points},
                              {"stage", kStageNames[int(order.stage)]},
                              {"createdMs", order.createdMs},
                              {"creditDueMs", order.creditDueMs},
                              {"notify", order.notify},
                              {"tradeNo", order.tradeNo.toStdString()}});
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the previous orders intact. Failure throws, because going on would let memory and
    // file drift apart.
    QSaveFile file(options_.filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(platform::json::encodeBytes(Json{{"nextNumber", nextNumber_}, {"orders", orders}})) < 0 || !file.commit())
        throw std::runtime_error("PaymentModel: cannot write " + options_.filePath.toStdString());
}

// The pointer leads into orders_ and stays valid only until create() appends another order;
// handlers therefore keep the order number and look it up again. Null when the number is unknown.
PaymentModel::Order* PaymentModel::find(const QString& outTradeNo) {
    for (auto& order : orders_)
        if (order.outTradeNo == outTradeNo) return &order;
    return nullptr;
}

// Reads the stage as it stands without settling anything. A test that moves the clock must call
// settleDue() first to see a due credit or time-out.
std::optional<PaymentModel::Stage> PaymentModel::stageOf(const QString& outTradeNo) const {
    for (const auto& order : orders_)
        if (order.outTradeNo == outTradeNo) return order.stage;
    return std::nullopt;
}

std::vector<QString> PaymentModel::orderNumbers() const {
    std::vector<QString> numbers;
    for (const auto& order : orders_) numbers.push_back(order.outTradeNo);
    return numbers;
}

void PaymentModel::install(TestServer& server) {
    // Set before the pages are registered, since registerPages() does nothing while there is no
    // server.
    server_ = &server;
    auto& payment = server.endpoints().payment;
    // The request goes on as JSON and is parsed again in create(), which keeps the protocol's
    // payment types out of the header.
    payment.createRechargeOrder = [this](const RecordedRequest& request, const auto& order) {
        return create(request, order->toJson());
    };
    payment.queryRechargeOrderStatus = [this](const RecordedRequest& request, protocol::models::PaymentProvider,
                                              const QString& outTradeNo) { return query(request, outTradeNo); };
    payment.subscribePaymentNotification = [this](const StreamOpen& open) {
        // Streams are filed under the user's id, the same id an order stores as its owner;
        // credit() relies on that match to find whom to notify. An open without a known session is
        // refused and not filed.
        const auto* user = open.authorization ? accounts_.callerOf(open.authorization->toUtf8()) : nullptr;
        if (!user) return QStringLiteral("AuthenticationError");
        streams_[user->authUserId].push_back(open.connectionId);
        return QStringLiteral("success");
    };
    server.on(QStringLiteral("dev-pay/"), QString(), [this](const RecordedRequest&) { return listPage(); });
    server.on(QStringLiteral("dev-pay"), QString(), [this](const RecordedRequest&) { return listPage(); });
    // Orders loaded from the file had no server when they were read, so their pages are registered
    // now; later orders get theirs in create().
    for (const auto& order : orders_) registerPages(order);
    // Catches up with credits and time-outs that fell due while the process was down, without
    // waiting for the first tick.
    settleDue();
    ticker_.start();
}

Response PaymentModel::create(const RecordedRequest& request, const Json& requestJson) {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    const auto order = protocol::models::CreateRechargeOrderRequest::fromJson(requestJson);
    const std::int64_t cents = order->amountCents();
    // Besides the range, the amount must be a whole number of hundreds of cents: 1000 passes, 1050
    // is refused. The check comes before the counter is used, so a refused request takes no
    // number.
    if (cents < kLowestCents || cents > kHighestCents || cents % 100 != 0)
        return refusal(QStringLiteral("充值金额超出范围"), ErrorType::InvalidOperationError);
    // "DEV", the UTC time to the second and the counter padded to four digits: counter 7 at
    // 2025-01-02 03:04:05 gives "DEV202501020304050007". The counter keeps orders made within one
    // second apart.
    const QString number = QStringLiteral("DEV%1%2")
                               .arg(QDateTime::fromMSecsSinceEpoch(nowMs()).toUTC().toString(QStringLiteral("yyyyMMddHHmmss")))
                               .arg(nextNumber_++, 4, 10, QLatin1Char('0'));
    // Ten cents buy one point, so 1000 cents give 100 points. The stage is left at waiting and the
    // trade number empty until pay() fills it.
    Order made{.outTradeNo = number,
               .owner = user->authUserId,
               .channel = protocol::enumName(order->channel()),
               .amountCents = cents,
               .points = cents / 10,
               .createdMs = nowMs()};
    orders_.push_back(made);
    save();
    registerPages(made);
    const QString page = server_->url().toString() + pagePath(number);
    if (options_.console)
        options_.console(QStringLiteral("recharge order %1: %2 元, %3 points; pay it at %4")
                             .arg(number, centsText(cents))
                             .arg(made.points)
                             .arg(page));
    const auto channel = order->channel();
    // The channel decides which one of the three payment fields is filled: qr and wap both carry
    // the buyer page's address, as QR text or as link, while app gets an order string.
    return recordReply(*protocol::models::RechargePaymentOrderInfo::create(
        {.provider = protocol::models::PaymentProvider::alipay,
         .channel = channel,
         .outTradeNo = number,
         .amountCents = cents,
         .points = made.points,
         .qrCode = channel == PaymentClientChannel::qr ? std::optional<QString>(page) : std::nullopt,
         .orderString = channel == PaymentClientChannel::app
                            ? std::optional<QString>(QStringLiteral("app_id=dev&out_trade_no=%1&total_amount=%2&sign=dev")
                                                         .arg(number, centsText(cents)))
                            : std::nullopt,
         .payUrl = channel == PaymentClientChannel::wap ? std::optional<QString>(page) : std::nullopt}));
}

Response PaymentModel::query(const RecordedRequest& request, const QString& outTradeNo) {
    const auto* user = accounts_.callerOf(request.authorization());
    if (!user) return AccountModel::notSignedIn();
    // Settles first, so that a query arriving just after a due time does not report the stage from
    // before the last tick.
    settleDue();
    Order* order = find(outTradeNo);
    // Someone else's order gets the same answer as an unknown number, which does not reveal that
    // it exists.
    if (!order || order->owner != user->authUserId)
        return refusal(QStringLiteral("订单不存在"), ErrorType::NotFoundError);
    const bool paid = order->stage == Stage::paid;
    // A waiting order has no trade status. During creditPending the status is already
    // TRADE_SUCCESS while paid is still false and the trade number withheld, which lets a client
    // be tested against a payment whose points have not arrived.
    std::optional<QString> status;
    if (order->stage == Stage::scanned) status = QStringLiteral("WAIT_BUYER_PAY");
    if (order->stage == Stage::creditPending || paid) status = QStringLiteral("TRADE_SUCCESS");
    if (order->stage == Stage::closed) status = QStringLiteral("TRADE_CLOSED");
    return recordReply(*protocol::models::RechargeOrderStatusInfo::create(
        {.provider = protocol::models::PaymentProvider::alipay,
         .outTradeNo = outTradeNo,
         .tradeStatus = status,
         .tradeNo = paid ? std::optional<QString>(order->tradeNo) : std::nullopt,
         .paid = paid}));
}

void PaymentModel::scan(const QString& outTradeNo) {
    Order* order = find(outTradeNo);
    // Scanning moves an order forward from waiting alone; in a later stage it changes nothing, so
    // a repeated click cannot take a paid order back.
    if (!order || order->stage != Stage::waiting) return;
    order->stage = Stage::scanned;
    save();
}

// Accepts a waiting order as well as a scanned one, so tests may skip scan(). The false return for
// creditPending keeps a second click from restarting the delay.
bool PaymentModel::pay(const QString& outTradeNo, bool notify, bool delayed) {
    Order* order = find(outTradeNo);
    if (!order || order->stage == Stage::closed || order->stage == Stage::paid || order->stage == Stage::creditPending)
        return false;
    order->notify = notify;
    // "2026" followed by the last eight characters of the order number: "DEV202501020304050007"
    // gives "202604050007". It is set before either branch saves, so the stored order carries it.
    order->tradeNo = QStringLiteral("2026") + outTradeNo.right(8);
    if (delayed) {
        order->stage = Stage::creditPending;
        // The due time is absolute and saved with the order, so a delayed credit survives a
        // restart and is made by settleDue() once the time has come.
        order->creditDueMs = nowMs() + options_.delayedCredit.count();
        save();
        return true;
    }
    credit(*order);
    return true;
}

void PaymentModel::close(const QString& outTradeNo) {
    Order* order = find(outTradeNo);
    // Once the payment has been accepted, closing has no effect, even while the credit is still
    // pending.
    if (!order || order->stage == Stage::paid || order->stage == Stage::creditPending) return;
    order->stage = Stage::closed;
    save();
}

// One clock reading serves the whole pass, so all orders are judged against the same moment. It
// walks orders_ by reference, hence nothing called from here may append an order.
void PaymentModel::settleDue() {
    const std::int64_t now = nowMs();
    for (auto& order : orders_) {
        if (order.stage == Stage::creditPending && now >= order.creditDueMs) credit(order);
        // Only unpaid stages time out; a pending credit is left to its due time however old the
        // order is. An age equal to the limit closes: with the default, 1,800,000 ms after
        // creation.
        if ((order.stage == Stage::waiting || order.stage == Stage::scanned) &&
            now - order.createdMs >= options_.orderTimeout.count()) {
            order.stage = Stage::closed;
            save();
        }
    }
}

// Books the points, marks the order paid and saves, in that order, before anything is pushed, so a
// client that queries on receiving the notification finds the order paid.
void PaymentModel::credit(Order& order) {
    // The ledger keys the credit by the trade number, so a crash between
    // the credit and the order's own write never credits it twice.
    const auto outcome = ledger_.credit(order.owner, {.type = protocol::models::BalanceTransactionType::recharge,
                                                      .points = order.points,
                                                      .note = QStringLiteral("支付宝充值 ¥") + centsText(order.amountCents),
                                                      .commercial = true,
                                                      .idempotencyKey = order.outTradeNo});
    order.stage = Stage::paid;
    save();
    // Ends without a push when the ledger reports nothing done, when the buyer chose silent
    // payment, or when a credit is made before install().
    if (!outcome.done || !order.notify || !server_) return;
    const auto notification = protocol::models::PaymentNotification::create(
        {.outTradeNo = order.outTradeNo, .points = order.points, .newBalance = outcome.account.balance()});
    // Connection ids stay in the list after a stream closes, so each is checked before the push.
    // An owner with several open streams gets the message on each of them.
    for (const auto& connection : streams_[order.owner])
        if (server_->isStreamOpen(connection)) server_->pushStreamMessage(connection, recordEnvelope(*notification));
}

void PaymentModel::registerPages(const Order& order) {
    if (!server_) return;
    // The handlers capture the number by value, not the order: they outlive this call, and a
    // reference into orders_ would dangle once the vector grows.
    const QString number = order.outTradeNo;
    const QString base = pagePath(number);
    server_->on(base, QString(), [this, number](const RecordedRequest&) { return orderPage(number, {}); });
    const auto action = [this, number, base](const char* tail, std::function<QString()> act) {
        // act() runs before orderPage() reads the order, so the page shows the stage after the
        // click together with its notice.
        server_->on(base + QLatin1Char('/') + QString::fromLatin1(tail), QString(),
                    [this, number, act](const RecordedRequest&) { return orderPage(number, act()); });
    };
    action("scan", [this, number] {
        scan(number);
        return QStringLiteral("已扫码，等待支付");
    });
    const auto payAction = [this, number](bool notify, bool delayed) {
        // Looks at the stage before paying just to choose the notice; pay() makes the same check
        // itself and would refuse anyway.
        const Order* current = find(number);
        if (current && (current->stage == Stage::paid || current->stage == Stage::creditPending))
            return QStringLiteral("订单已支付，不会重复入账");
        if (current && current->stage == Stage::closed) return QStringLiteral("订单已关闭，无法支付");
        pay(number, notify, delayed);
        return delayed ? QStringLiteral("已支付，10 秒后到账") : QStringLiteral("已支付并入账");
    };
    action("pay", [payAction] { return payAction(true, false); });
    action("pay-silent", [payAction] { return payAction(false, false); });
    action("pay-delayed", [payAction] { return payAction(true, true); });
    action("close", [this, number] {
        close(number);
        return QStringLiteral("订单已关闭");
    });
}

Response PaymentModel::orderPage(const QString& outTradeNo, const QString& notice) const {
    const Order* order = nullptr;
    for (const auto& item : orders_)
        if (item.outTradeNo == outTradeNo) order = &item;
    if (!order) return Response::empty(404);
    // Indexed by Stage like kStageNames, so a new stage needs an entry in both arrays at the same
    // position.
    static const char* const stageTexts[] = {"等待扫码", "已扫码，等待付款", "已支付，到账处理中", "已支付", "已关闭"};
    // The leading slash makes the links absolute. Relative ones would resolve differently on the
    // order's page and on an action page one level deeper.
    const QString base = QLatin1Char('/') + pagePath(outTradeNo) + QLatin1Char('/');
    // The final arg() call takes stage, notice and base together, so they are substituted in one
    // pass and a "%6" inside the notice would not be replaced. It also fills all five uses of %6.
    const QString html =
        QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>支付宝（开发版）</title>"
                       "<h2>支付宝收银台（开发版）</h2><p>订单号 %1</p><p>金额 ¥%2，%3 积分</p><p>状态：%4</p>"
                       "<p><b>%5</b></p><p><a href=\"%6scan\">扫码</a> · <a href=\"%6pay\">支付</a> · "
                       "<a href=\"%6pay-silent\">支付但不推送通知</a> · <a href=\"%6pay-delayed\">支付（10 秒后到账）</a> · "
                       "<a href=\"%6close\">关闭订单</a></p><p><a href=\"/dev-pay/\">全部未完成订单</a></p>")
            .arg(outTradeNo.toHtmlEscaped(), centsText(order->amountCents))
            .arg(order->points)
            .arg(QString::fromUtf8(stageTexts[int(order->stage)]), notice.toHtmlEscaped(), base);
    return Response::raw(html.toUtf8(), 200, QByteArrayLiteral("text/html; charset=utf-8"));
}

Response PaymentModel::listPage() const {
    QString rows;
    for (const auto& order : orders_) {
        // An order whose credit is pending still counts as open and stays listed.
        if (order.stage == Stage::paid || order.stage == Stage::closed) continue;
        rows += QStringLiteral("<li><a href=\"/%1\">%2</a> ¥%3</li>")
                    .arg(pagePath(order.outTradeNo), order.outTradeNo.toHtmlEscaped(), centsText(order.amountCents));
    }
    const QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>未完成订单（开发版）</title>"
                                        "<h2>未完成的充值订单</h2><ul>%1</ul>")
                             .arg(rows.isEmpty() ? QStringLiteral("<li>（无）</li>") : rows);
    return Response::raw(html.toUtf8(), 200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace testing_support
