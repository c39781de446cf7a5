#pragma once

#include "support/server/json_file_store.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class BalanceLedger;
class TestServer;
struct RecordedRequest;
struct Response;

// The stand-in's invite codes: authors' codes, which users bound one (at
// registration through `user.addUser`'s inviteCode, or later within 7 days
// of registering), and the rebates: a bound user's recharge credits the
// inviter 30 % of its points as `inviteRebate` through the ledger, once per
// recharge. Users are auth user ids, as in the ledger.
//
// It answers user.getMyInviteCodes (newest first), getInviteStats,
// createInviteCode, deleteInviteCode, bindInviteCode and
// getInviteBindStatus for the caller. With a file everything is kept
// there, rewritten whole after each change.
class InviteModel {
public:
    static constexpr int kRebatePercent = 30;
    static constexpr std::int64_t kBindWindowMs = 7LL * 24 * 60 * 60 * 1000;

    struct Options {
        // The JSON file; empty: in memory.
        QString filePath;
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
    };
    struct Code {
        std::int64_t id = 0;
        QString owner;
        QString code;
        std::int64_t createdMs = 0;
        std::optional<std::int64_t> expiredMs;
        // A deleted code binds nobody new; those bound through it stay bound.
        bool deleted = false;
    };
    struct Binding {
        QString invitee;
        QString inviter;
        std::int64_t codeId = 0;
        QString code;
        std::int64_t boundMs = 0;
    };
    struct Rebate {
        QString inviter;
        QString invitee;
        std::int64_t points = 0;
        std::int64_t atMs = 0;
    };

    InviteModel(AccountModel& accounts, BalanceLedger& ledger, Options options);

    void install(TestServer& server);

    // Seeding; each keeps what is stored already, so that seeding again
    // after a restart changes nothing. addCode gives the code's id.
    std::int64_t addCode(const QString& owner, const QString& code, std::int64_t createdMs,
                         std::optional<std::int64_t> expiredMs);
    void setRegisteredAt(const QString& user, std::int64_t atMs);
    // A binding without the checks of bindInviteCode (a registration of the
    // past); false when the user is bound already or the code is unknown.
    bool seedBinding(const QString& invitee, const QString& code, std::int64_t boundMs);
    // A rebate of the past, without a ledger movement.
    void seedRebate(const QString& invitee, std::int64_t points, std::int64_t atMs);

    [[nodiscard]] const std::vector<Code>& codes() const { return codes_; }
    // Every binding, oldest first: who registered (or bound later) through
    // whose code.
    [[nodiscard]] const std::vector<Binding>& bindings() const { return bindings_; }
    [[nodiscard]] const std::vector<Rebate>& rebates() const { return rebates_; }
    [[nodiscard]] std::optional<std::int64_t> registeredAt(const QString& user) const;

private:
    Response myCodes(const RecordedRequest& request);
    Response stats(const RecordedRequest& request);
    Response create(const RecordedRequest& request, std::optional<std::int64_t> expiredMs);
    Response remove(const RecordedRequest& request, std::int64_t id);
    Response bind(const RecordedRequest& request, const QString& text);
    Response bindStatus(const RecordedRequest& request);
    void rebateOnRecharge(const QString& owner, std::int64_t points, const std::optional<QString>& key);
    void registerUser(const QString& user, const std::optional<QString>& inviteCode);

    // The code a text names, living or not; none for an unknown or deleted one.
    [[nodiscard]] const Code* findCode(const QString& text) const;
    [[nodiscard]] const Binding* bindingOf(const QString& invitee) const;
    // The registration time, taken as now for a user met the first time.
    std::int64_t registrationOf(const QString& user);
    [[nodiscard]] QString displayNameOf(const QString& user) const;
    [[nodiscard]] Json codeJson(const Code& code) const;
    [[nodiscard]] std::int64_t nowMs() const;
    void load();
    void save() const;

    AccountModel& accounts_;
    BalanceLedger& ledger_;
    Options options_;
    JsonFileStore store_;
    std::vector<Code> codes_;
    std::vector<Binding> bindings_;
    std::vector<Rebate> rebates_;
    std::map<QString, std::int64_t> registrations_;
    std::int64_t nextId_ = 1;
    // What the ledger's and the accounts' listeners hold of this model.
    std::shared_ptr<InviteModel*> self_ = std::make_shared<InviteModel*>(this);
};

}  // namespace testing_support
