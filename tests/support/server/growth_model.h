#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class AdminModel;
class BalanceLedger;
class TestServer;
struct RecordedRequest;

// The growth dashboard's figures behind the operator guard:
// `adminGrowthDashboard.getGrowthDashboardSummary` over a registration log
// (each registration's role, invite code, time and whether the account was
// deleted since) and the Alipay recharges of the registered users.
//
// Only accounts that registered through an invite code count (the
// dashboard's "registration attribution"); deleted ones never do. Windows
// are Shanghai calendar days at a fixed +8 h: the last 7 or 30 days up to
// today, or the custom first and last day (UTC midnights of those dates),
// at most 366 days and the start not after the end. A known code matches in
// any letter case and is applied as stored; an unknown one is applied as
// sent and matches nobody.
//
// `user.addUser` feeds the log (installed after the account model, whose
// answer it keeps); registrations are kept in the file.
class GrowthModel {
public:
    struct Registration {
        QString authUserId;
        bool author = false;
        std::optional<QString> inviteCode;
        std::int64_t registeredAtMs = 0;
        bool deleted = false;
    };
    struct Recharge {
        QString authUserId;
        std::int64_t points = 0;
        std::int64_t atMs = 0;
    };
    struct Options {
        QString filePath;
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
    };

    GrowthModel(AccountModel& accounts, const AdminModel& admins, Options options);

    // The codes a registration can name, as stored.
    void addInviteCode(const QString& code) { codes_.push_back(code); }
    // Whether the file held a log: then the seed is not added again.
    [[nodiscard]] bool hasStoredLog() const { return stored_; }
    void addRegistration(Registration registration);
    void addRecharge(Recharge recharge);
    // Recharges that reach the ledger (the payment model's) count too.
    void readRechargesFrom(const BalanceLedger& ledger) { ledger_ = &ledger; }

    void install(TestServer& server);

    [[nodiscard]] const std::vector<Registration>& registrations() const { return registrations_; }

private:
    Response summary(const RecordedRequest& request, const std::optional<QString>& inviteCode, const QString& preset,
                     std::optional<std::int64_t> startDayMs, std::optional<std::int64_t> endDayMs);
    [[nodiscard]] std::int64_t nowMs() const;
    void load();
    void save() const;

    AccountModel& accounts_;
    const AdminModel& admins_;
    Options options_;
    JsonFileStore store_;
    const BalanceLedger* ledger_ = nullptr;
    std::vector<QString> codes_;
    std::vector<Registration> registrations_;
    std::vector<Recharge> recharges_;
    bool stored_ = false;
};

}  // namespace testing_support
