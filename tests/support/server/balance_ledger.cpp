/*
 * Keeps each owner's balance and list of movements in memory and mirrors both to a JSON file when
 * a path is set. charge and credit decide whether a movement is allowed and how it splits into
 * commercial and promotional points; record then books it, numbers it and saves. Movements are
 * stored oldest first and handed out newest first, an order the paged and recent lists depend on.
 * The endpoints read through account and transactions and change nothing. setBalance, clear and
 * seedHistory set up state directly, bypassing the checks and the credit listeners.
 */
#include "support/server/balance_ledger.h"

#include "protocol/models/analytics.h"
#include "protocol/models/people.h"
#include "protocol/timestamp.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

namespace {

using platform::json::Json;
using protocol::models::BalanceTransaction;
using protocol::models::BalanceTransactionType;
using protocol::models::Ptr;

// The keys here and in accountFrom must stay the same, or a saved value would come back as 0.
Json accountJson(const BalanceLedger::Account& account) {
    return Json{{"commercial", account.commercial},   {"promotional", account.promotional},
                {"frozen", account.frozen},           {"totalRecharge", account.totalRecharge},
                {"totalConsume", account.totalConsume}, {"freeUsed", account.freeUsed}};
}

// A field missing from the file reads as 0, so files written without it still load.
BalanceLedger::Account accountFrom(const Json& json) {
    return {.commercial = json.value("commercial", std::int64_t{0}),
            .promotional = json.value("promotional", std::int64_t{0}),
            .frozen = json.value("frozen", std::int64_t{0}),
            .totalRecharge = json.value("totalRecharge", std::int64_t{0}),
            .totalConsume = json.value("totalConsume", std::int64_t{0}),
            .freeUsed = json.value("freeUsed", std::int64_t{0})};
}

}  // namespace

// Loads at once, so a file that exists but cannot be read makes construction throw.
BalanceLedger::BalanceLedger(AccountModel& accounts, Options options) : accounts_(accounts), options_(std::move(options)) {
    load();
}

std::int64_t BalanceLedger::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// Gives an empty string for a caller who is not signed in; the endpoints below test for that
// before looking up an account.
QString BalanceLedger::callerId(const RecordedRequest& request) const {
    const auto* user = accounts_.callerOf(request.authorization());
    return user ? user->authUserId : QString();
}

// No path means a ledger held only in memory, and a path without a file means a fresh one. In an
// existing file nextId may be missing and then starts at 1, but accounts and movements are
// required and at() throws without them.
void BalanceLedger::load() {
    if (options_.filePath.isEmpty()) return;
    QFile file(options_.filePath);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("BalanceLedger: cannot read " + options_.filePath.toStdString());
    const Json doc = platform::json::parse(file.readAll());
    nextId_ = doc.value("nextId", std::int64_t{1});
    for (const auto& [owner, account] : doc.at("accounts").items()) balances_[QString::fromStdString(owner)] = accountFrom(account);
    for (const auto& [owner, list] : doc.at("movements").items())
        movements_[QString::fromStdString(owner)] = list.get<std::vector<Json>>();
}

// Rewrites the whole ledger each time. QSaveFile writes to a temporary file and replaces the real
// one on commit, so a failed write leaves the previous contents in place.
void BalanceLedger::save() const {
    if (options_.filePath.isEmpty()) return;
    Json accounts = Json::object();
    for (const auto& [owner, account] : balances_) accounts[owner.toStdString()] = accountJson(account);
    Json movements = Json::object();
    for (const auto& [owner, list] : movements_) movements[owner.toStdString()] = list;
    QSaveFile file(options_.filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(platform::json::encodeBytes(Json{{"nextId", nextId_}, {"accounts", accounts}, {"movements", movements}})) < 0 ||
        !file.commit())
        throw std::runtime_error("BalanceLedger: cannot write " + options_.filePath.toStdString());
}

// Returns a copy, with zeros for an unknown owner. It uses find rather than the index operator, so
// asking adds no entry, and a refused charge leaves none behind.
BalanceLedger::Account BalanceLedger::account(const QString& owner) const {
    const auto found = balances_.find(owner);
    return found == balances_.end() ? Account{} : found->second;
}

// Takes as many units as the free limit still covers and returns that number; the caller deals
// with the rest. With a limit of 100 and 90 used, a request for 25 covers 10. Only freeUsed
// changes, and no movement is booked.
std::int64_t BalanceLedger::useFreePool(const QString& owner, std::int64_t units) {
    auto& account = balances_[owner];
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Negative units, or a freeUsed already over the limit, give 0.
    const std::int64_t covered = std::clamp<std::int64_t>(options_.monthlyFreeLimit - account.freeUsed, 0, std::max<std::int64_t>(units, 0));
    if (covered == 0) return 0;
    account.freeUsed += covered;
    save();
    return covered;
}

// Books a payment whose points are given as a positive number. If they are negative or exceed what
// may pay, nothing changes and the outcome carries the present account with done false. There is
// no partial charge.
BalanceLedger::Outcome BalanceLedger::charge(const QString& owner, const Movement& movement) {
    const Account before = account(owner);
    const std::int64_t payable = movement.commercial ? before.commercial : before.balance();
    if (movement.points < 0 || movement.points > payable) return {.done = false, .account = before};
    // Promotional points go first, unless only bought ones may pay.
    const std::int64_t fromPromotional = movement.commercial ? 0 : std::min(before.promotional, movement.points);
    // With 30 commercial and 20 promotional points, a charge of 35 is booked as -35, of which -15
    // is commercial and -20 promotional. The same charge limited to commercial points is refused,
    // as only 30 may pay.
    return record(owner, movement, -movement.points, -(movement.points - fromPromotional), -fromPromotional, nowMs());
}

// Adds points to one of the two parts, chosen by movement.commercial. A key already present among
// this owner's movements refuses the credit; the same key under another owner does not. Without a
// key, repeated calls add points again.
BalanceLedger::Outcome BalanceLedger::credit(const QString& owner, const Movement& movement) {
    if (movement.points < 0 || (movement.idempotencyKey && wasCredited(owner, *movement.idempotencyKey)))
        return {.done = false, .account = account(owner)};
    const auto outcome = record(owner, movement, movement.points, movement.commercial ? movement.points : 0,
                                movement.commercial ? 0 : movement.points, nowMs());
    // Listeners run once the movement is booked and saved, so they see the new balance when they
    // ask the ledger. A refused credit does not reach them, and a replayed key therefore has no
    // second effect through a listener.
    if (outcome.done) {
        // By index: a listener's own credit runs the listeners again.
        for (std::size_t i = 0; i < creditListeners_.size(); ++i) creditListeners_[i](owner, movement);
    }
    return outcome;
}

// Scans the stored JSON, so keys loaded from the file count just like those booked since the
// start. Charges that carry the key match too.
bool BalanceLedger::wasCredited(const QString& owner, const QString& idempotencyKey) const {
    const auto found = movements_.find(owner);
    if (found == movements_.end()) return false;
    const std::string key = idempotencyKey.toStdString();
    return std::any_of(found->second.begin(), found->second.end(),
                       [&key](const Json& item) { return item.value("idempotencyKey", std::string()) == key; });
}

// The one place where movements are added. It does not check funds or keys, so callers must have
// done that, and the two deltas must add up to signedAmount. The time is a parameter because
// seedHistory books movements in the past.
BalanceLedger::Outcome BalanceLedger::record(const QString& owner, const Movement& movement, std::int64_t signedAmount,
                                             std::int64_t commercialDelta, std::int64_t promotionalDelta,
                                             std::int64_t atMs) {
    auto& account = balances_[owner];
    account.commercial += commercialDelta;
    account.promotional += promotionalDelta;
    // Only real recharges raise totalRecharge, not bonuses or grants. totalConsume grows with any
    // negative amount: -35 adds 35.
    if (movement.type == BalanceTransactionType::recharge) account.totalRecharge += signedAmount;
    if (signedAmount < 0) account.totalConsume -= signedAmount;
    // Built after the deltas are applied, so balanceAfter is the balance including this movement.
    // The id counter is shared by all owners, so one owner's ids can have gaps.
    const auto transaction = BalanceTransaction::create(
        {.id = nextId_++,
         .authUserId = protocol::Uuid::parse(owner),
         .transactionType = movement.type,
         .amount = signedAmount,
         .balanceAfter = account.balance(),
         .timestamp = protocol::Timestamp::fromMillisecondsSinceEpoch(atMs),
         .note = movement.note,
         .idempotencyKey = movement.idempotencyKey,
         .relatedSpectrumId = movement.relatedSpectrumId,
         .commercialDelta = commercialDelta,
         .promotionalDelta = promotionalDelta});
    movements_[owner].push_back(transaction->toJson());
    save();
    return {.done = true, .account = account};
}

// Walks the list backwards and parses each entry anew. The order is that of booking, not of
// timestamps. An unknown owner gets an empty list.
std::vector<Ptr<BalanceTransaction>> BalanceLedger::transactions(const QString& owner) const {
    std::vector<Ptr<BalanceTransaction>> newestFirst;
    const auto found = movements_.find(owner);
    if (found == movements_.end()) return newestFirst;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        newestFirst.push_back(BalanceTransaction::fromJson(*it));
    return newestFirst;
}

// Overwrites the balance without booking a movement, so the movements need not add up to it. All
// points become promotional: a charge limited to commercial points is refused until some are
// credited. Frozen points and the totals stay as they were.
void BalanceLedger::setBalance(const QString& owner, std::int64_t balance, std::int64_t freeUsed) {
    auto& account = balances_[owner];
    account.commercial = 0;
    account.promotional = balance;
    account.freeUsed = freeUsed;
    save();
}

// Ids start again at 1, and the emptied ledger is saved over the file.
void BalanceLedger::clear() {
    balances_.clear();
    movements_.clear();
    nextId_ = 1;
    save();
}

// Replaces the owner's movements with a generated history that ends at the balance held before. It
// plays count - 1 steps and adds a closing movement. Steps the balance cannot cover are dropped,
// so fewer than count may result. The split between commercial and promotional points is not
// restored, only their total.
void BalanceLedger::seedHistory(const QString& owner, int count, const std::vector<std::int64_t>& relatedSpectra) {
    using Type = BalanceTransactionType;
    // Points are signed here, unlike in Movement, where they are positive and the direction comes
    // from the call.
    struct Step {
        Type type;
        std::int64_t points;  // signed
        bool commercial;
        const char* note;
    };
    // One round over every type; the notes hold what the CSV must quote.
    static const Step round[] = {
        {Type::welcomeBonus, 20, false, "新手礼包"},
        {Type::recharge, 100, true, "支付宝充值 ¥10.00"},
        {Type::firstRechargeBonus, 10, false, "首充赠送 10%"},
        {Type::creationFee, -12, false, "同步制作费：节点 8 个，题目 7 道"},
        {Type::uploadFee, -6, false, "媒体上传：图片 3 张, 视频 1 段"},
        {Type::uploadRefund, 2, false, "上传失败退还"},
        {Type::aiGenerateSpectrumFee, -30, false, "AI 建谱「\"力学\"综合」"},
        {Type::publishFee, -20, false, "发布费\n第二次发布"},
        {Type::seatFee, -40, true, "学习能量扩容, 4 位读者"},
        {Type::readerAccessSlot, -10, true, nullptr},
        {Type::monthlyFee, -15, false, "月费（12 月）"},
        {Type::rebate, 8, false, "活动返利"},
        {Type::inviteRebate, 15, false, "邀请返利：\"王老师\", 首充"},
        {Type::adminGrant, 20, false, "运营补偿，含 \"双引号\""},
    };
    // Must be read before the reset below: it supplies the target for the closing movement. Only
    // freeUsed is carried over, since the steps do not touch it; the recharge and consume totals
    // build up again from the new movements.
    const Account present = account(owner);
    balances_[owner] = Account{.freeUsed = present.freeUsed};
    movements_[owner].clear();
    // The history ends an hour before now, so no seeded movement lies in the future.
    const std::int64_t end = nowMs() - 3'600'000;
    const std::int64_t step = 20 * 3'600'000;  // about 20 hours apart
    for (int i = 0; i < count - 1; ++i) {
        // Starts over after the 14 entries, so step 14 is the welcome bonus again.
        const Step& next = round[i % std::size(round)];
        Movement movement{.type = next.type,
                          .points = next.points < 0 ? -next.points : next.points,
                          .note = next.note ? std::optional<QString>(QString::fromUtf8(next.note)) : std::nullopt,
                          .commercial = next.commercial};
        // Every third step is tied to a spectrum, going through the list in turn: with two
        // spectra, steps 0, 3 and 6 take the first, the second and the first. The emptiness test
        // also prevents a modulo by zero. The assignment below can replace this one, as at step
        // 39, which gets 990039.
        if (!relatedSpectra.empty() && i % 3 == 0) movement.relatedSpectrumId = relatedSpectra[(i / 3) % relatedSpectra.size()];
        // A round of the old export format's movements without a spectrum
        // that the products know.
        if (i % 17 == 5) movement.relatedSpectrumId = 990000 + i;
        // Counts back from the end so that time rises with i. For a count of 40, step 0 lies 39
        // intervals, or 780 hours, before the end and step 38 one interval before it.
        const std::int64_t at = end - static_cast<std::int64_t>(count - 1 - i) * step;
        const Account now = account(owner);
        if (next.points < 0) {
            if ((next.commercial ? now.commercial : now.balance()) < movement.points) continue;
            // Splits as charge does, but goes straight to record because charge would stamp the
            // current time. In the first round the step of -30 finds 14 promotional points (20 +
            // 10 - 12 - 6 + 2) and takes the other 16 from the commercial ones.
            const std::int64_t fromPromotional = next.commercial ? 0 : std::min(now.promotional, movement.points);
            record(owner, movement, -movement.points, -(movement.points - fromPromotional), -fromPromotional, at);
        } else {
            record(owner, movement, movement.points, next.commercial ? movement.points : 0,
                   next.commercial ? 0 : movement.points, at);
        }
    }
    // The last movement brings the balance to what the author had.
    const std::int64_t gap = present.balance() - account(owner).balance();
    const Account now = account(owner);
    // A negative gap is taken from promotional points first: for -30 with 23 promotional points,
    // 23 go there and 7 come from the commercial ones. A positive gap is added entirely as
    // promotional points.
    const std::int64_t fromPromotional = gap < 0 ? std::min(now.promotional, -gap) : 0;
    // Booked even when the gap is 0, so the history is never empty. Being last and dated at the
    // end, it heads the newest-first list.
    record(owner,
           {.type = gap < 0 ? Type::creationFee : Type::adminGrant,
            .points = gap < 0 ? -gap : gap,
            .note = QStringLiteral("期末结算")},
           gap, gap < 0 ? gap + fromPromotional : 0, gap < 0 ? -fromPromotional : gap, end);
}

void BalanceLedger::install(TestServer& server) {
    auto& endpoints = server.endpoints();
    endpoints.user.getAuthorBalance = [this](const RecordedRequest& request) {
        const auto* user = accounts_.callerOf(request.authorization());
        if (!user) return AccountModel::notSignedIn();
        // A signed-in user who is no author gets a JSON null, not an error.
        if (!user->authorId) return Response::json(Json());
        const Account held = account(user->authUserId);
        return recordReply(*protocol::models::AuthorBalance::create(
            {.authorId = protocol::Uuid::parse(*user->authorId),
             .balance = held.balance(),
             .commercialBalance = held.commercial,
             .promotionalBalance = held.promotional,
             .frozenBalance = held.frozen,
             .totalRecharge = held.totalRecharge,
             .totalConsume = held.totalConsume,
             .monthlyFreePoolUsed = held.freeUsed,
             .lastUpdated = protocol::Timestamp::fromMillisecondsSinceEpoch(nowMs())}));
    };
    // Captured by value in the handlers below, because this local is gone once install returns and
    // they run later.
    const auto list = [](const std::vector<Ptr<BalanceTransaction>>& items) {
        Json answer = Json::array();
        for (const auto& item : items) answer.push_back(item->toJson());
        return Response::json(answer);
    };
    // Pages count from 0. With 25 movements and a page size of 10, page 2 gives items 20 to 24 and
    // page 3 an empty list.
    endpoints.user.getBalanceTransactions = [this, list](const RecordedRequest& request, std::int64_t page,
                                                         std::int64_t pageSize) {
        const QString caller = callerId(request);
        if (caller.isEmpty()) return AccountModel::notSignedIn();
        const auto all = transactions(caller);
        // Signed, so that negative input can be clamped instead of wrapping around: a negative
        // page size gives an empty list.
        const auto size = static_cast<std::int64_t>(all.size());
        const std::int64_t from = std::clamp<std::int64_t>(page * pageSize, 0, size);
        const std::int64_t to = std::clamp<std::int64_t>(from + std::max<std::int64_t>(pageSize, 0), from, size);
        return list({all.begin() + from, all.begin() + to});
    };
    endpoints.user.getAllBalanceTransactions = [this, list](const RecordedRequest& request) {
        const QString caller = callerId(request);
        if (caller.isEmpty()) return AccountModel::notSignedIn();
        return list(transactions(caller));
    };
    endpoints.authorAnalytics.getConsumptionStats = [this](const RecordedRequest& request) {
        const QString caller = callerId(request);
        if (caller.isEmpty()) return AccountModel::notSignedIn();
        const Account held = account(caller);
        const auto all = transactions(caller);
        // Sums and counts per type. A new entry starts at zero for both, and a type without
        // movements is left out of the breakdown. Amounts keep their sign, so fee types show
        // negative totals.
        std::map<BalanceTransactionType, std::pair<std::int64_t, std::int64_t>> byType;
        for (const auto& item : all) {
            auto& [total, count] = byType[item->transactionType()];
            total += item->amount();
            ++count;
        }
        std::vector<Ptr<protocol::models::ConsumptionByType>> breakdown;
        for (const auto& [type, sums] : byType)
            breakdown.push_back(protocol::models::ConsumptionByType::create(
                {.typeName = protocol::enumName(type), .totalAmount = sums.first, .count = sums.second}));
        // The recent list is the front of the newest-first movements, at most ten; the min keeps a
        // shorter history from being read past its end.
        return recordReply(*protocol::models::ConsumptionOverview::create(
            {.currentBalance = held.balance(),
             .commercialBalance = held.commercial,
             .promotionalBalance = held.promotional,
             .totalRecharge = held.totalRecharge,
             .totalConsume = held.totalConsume,
             .monthlyFreePoolLimit = options_.monthlyFreeLimit,
             .monthlyFreePoolUsed = held.freeUsed,
             .breakdownByType = std::move(breakdown),
             .recentTransactions = std::vector<Ptr<BalanceTransaction>>(
                 all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(all.size(), 10)))}));
    };
}

}  // namespace testing_support
