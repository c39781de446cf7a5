#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace testing_support {

class AccountModel;
class AdminModel;
class BalanceLedger;
class TestServer;
struct RecordedRequest;

// The stand-in's operator credits, behind the operator guard.
//
// `previewUserBalanceCredit` resolves the phone and audits the credit:
// refused (auditPassed false with a blockReason) for an unknown phone, an
// operator, a user who is no author, and amounts outside 1 to 100,000. A
// passing preview issues a grant request id bound to the phone, amount and
// note. `applyUserBalanceCredit` checks the phrase and that the id was
// issued for exactly that phone, amount and note, then credits the
// author's commercial balance once through the ledger with an adminGrant
// movement; the same id again answers idempotentReplay and credits
// nothing. Issued ids and their results are kept in the file, so a replay
// after a restart credits nothing either.
class BalanceCreditModel {
public:
    struct Options {
        QString filePath;
        // What `confirmProduction` must be.
        QString confirmPhrase;
        std::int64_t maxAmount = 100'000;
        // Whether an auth user is an operator, who gets no credit.
        std::function<bool(const QString& authUserId)> isOperatorAccount;
    };

    BalanceCreditModel(AccountModel& accounts, const AdminModel& admins, BalanceLedger& ledger, Options options);

    void install(TestServer& server);

    [[nodiscard]] static QString maskPhone(const QString& phone);

private:
    struct Grant {
        QString phone;
        std::int64_t amount = 0;
        QString note;
        QString targetAuthUserId;
        // The apply's answer once credited.
        Json applied;
    };

    Response preview(const RecordedRequest& request, const QString& phone, std::int64_t amount, const QString& note,
                     const std::optional<QString>& reason);
    Response apply(const RecordedRequest& request, const QString& phone, std::int64_t amount, const QString& note,
                   const QString& reason, const QString& grantRequestId, const QString& confirmProduction);
    void load();
    void save() const;

    AccountModel& accounts_;
    const AdminModel& admins_;
    BalanceLedger& ledger_;
    Options options_;
    JsonFileStore store_;
    std::map<QString, Grant> grants_;
};

}  // namespace testing_support
