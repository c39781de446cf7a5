#pragma once

#include "platform/json/json.h"
#include "protocol/models/balance.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class TestServer;
struct RecordedRequest;

// The stand-in server's one balance ledger: per author the commercial
// balance (额度, bought) and the promotional one (积分, given), the frozen
// balance, the totals, the month's free use and every movement as a
// BalanceTransaction, all integers. Every balance change of the stand-in
// (sync fees, recharges, AI drafts, seats, rebates, operators' credits) goes
// through charge or credit here, which record the movement.
//
// It answers user.getAuthorBalance, user.getBalanceTransactions (newest
// first), user.getAllBalanceTransactions and
// authorAnalytics.getConsumptionStats for the caller. With a file it keeps
// everything there, rewritten whole and atomically after each change, so a
// restart loses nothing and a credit keyed once is never made twice.
class BalanceLedger {
public:
    struct Options {
        // The JSON file; empty: in memory.
        QString filePath;
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
        int monthlyFreeLimit = 100;
    };
    struct Account {
        std::int64_t commercial = 0;
        std::int64_t promotional = 0;
        std::int64_t frozen = 0;
        std::int64_t totalRecharge = 0;
        std::int64_t totalConsume = 0;
        std::int64_t freeUsed = 0;
        [[nodiscard]] std::int64_t balance() const { return commercial + promotional; }
    };
    struct Movement {
        protocol::models::BalanceTransactionType type = protocol::models::BalanceTransactionType::creationFee;
        // Points, positive; charge takes them away, credit adds them.
        std::int64_t points = 0;
        std::optional<QString> note;
        std::optional<std::int64_t> relatedSpectrumId;
        // A charge: only the commercial balance may pay it. A credit: it
        // goes to the commercial balance (else the promotional one).
        bool commercial = false;
        // A credit made once per key: a second one with the same key is
        // refused (a recharge order's trade number).
        std::optional<QString> idempotencyKey;
    };
    struct Outcome {
        bool done = false;
        // The balances after the movement, or as they were when refused.
        Account account;
    };

    BalanceLedger(AccountModel& accounts, Options options);

    void install(TestServer& server);

    [[nodiscard]] int monthlyFreeLimit() const { return options_.monthlyFreeLimit; }
    [[nodiscard]] Account account(const QString& owner) const;
    // Spends the free pool first: returns how many of `units` it covered.
    std::int64_t useFreePool(const QString& owner, std::int64_t units);
    // Refused, changing nothing, when the balance that may pay is short.
    Outcome charge(const QString& owner, const Movement& movement);
    // Refused when its idempotency key was credited before.
    Outcome credit(const QString& owner, const Movement& movement);
    // Called after every credit made (not a refused one), once it is stored;
    // a listener may credit again (a recharge's invite rebate).
    void onCredited(std::function<void(const QString& owner, const Movement& movement)> listener) {
        creditListeners_.push_back(std::move(listener));
    }
    [[nodiscard]] bool wasCredited(const QString& owner, const QString& idempotencyKey) const;
    // The owner's movements, newest first.
    [[nodiscard]] std::vector<protocol::models::Ptr<protocol::models::BalanceTransaction>> transactions(
        const QString& owner) const;

    // Seeding: sets the balances (as promotional points) and the free use
    // without a movement.
    void setBalance(const QString& owner, std::int64_t balance, std::int64_t freeUsed);
    // Seeding: `count` movements over every type, ending at the owner's
    // present balance, with notes that hold commas, quotes and a line
    // break, related to the given spectra in turn.
    void seedHistory(const QString& owner, int count, const std::vector<std::int64_t>& relatedSpectra);
    void clear();

private:
    Outcome record(const QString& owner, const Movement& movement, std::int64_t signedAmount,
                   std::int64_t commercialDelta, std::int64_t promotionalDelta, std::int64_t atMs);
    [[nodiscard]] std::int64_t nowMs() const;
    QString callerId(const RecordedRequest& request) const;
    void load();
    void save() const;

    AccountModel& accounts_;
    Options options_;
    std::map<QString, Account> balances_;
    // Per owner, oldest first.
    std::map<QString, std::vector<platform::json::Json>> movements_;
    std::int64_t nextId_ = 1;
    std::vector<std::function<void(const QString&, const Movement&)>> creditListeners_;
};

}  // namespace testing_support
