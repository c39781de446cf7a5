#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace testing_support {

class AccountModel;
class TestServer;
struct RecordedRequest;

// The stand-in's operators: the auth users who may use the operators'
// console. It answers `adminStatus.getCurrentAdminStatus` for every signed-in
// caller (401 without a session), `isAdmin` true for operators only, and
// `feedback.getMyFeedbackUiAccess` (the crash workbench for operators). It
// guards every console endpoint (refuseNonOperator). The server is the only
// boundary; the client adds no rights of its own.
class AdminModel {
public:
    explicit AdminModel(AccountModel& accounts) : accounts_(accounts) {}

    void addOperator(const QString& authUserId) { operators_.insert(authUserId); }
    void removeOperator(const QString& authUserId) { operators_.erase(authUserId); }
    [[nodiscard]] bool isOperator(const RecordedRequest& request) const;

    [[nodiscard]] Response currentAdminStatus(const RecordedRequest& request) const;
    // The one check in front of every console endpoint: 401 without a
    // session, 403 with an empty body for a caller who is no operator,
    // none (go on) for an operator.
    [[nodiscard]] std::optional<Response> refuseNonOperator(const RecordedRequest& request) const;
    // The endpoints the check stands in front of.
    [[nodiscard]] static const std::vector<QString>& consoleEndpoints();

    void install(TestServer& server);

private:
    AccountModel& accounts_;
    std::set<QString> operators_;
};

}  // namespace testing_support
