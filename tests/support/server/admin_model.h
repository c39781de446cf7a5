#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <set>

namespace testing_support {

class AccountModel;
class TestServer;
struct RecordedRequest;

// The stand-in's operators: the auth users who may use the operators'
// console. It answers `adminStatus.getCurrentAdminStatus` for every signed-in
// caller (401 without a session), `isAdmin` true for operators only. The
// server is the only boundary; the client adds no rights of its own.
class AdminModel {
public:
    explicit AdminModel(AccountModel& accounts) : accounts_(accounts) {}

    void addOperator(const QString& authUserId) { operators_.insert(authUserId); }
    void removeOperator(const QString& authUserId) { operators_.erase(authUserId); }
    [[nodiscard]] bool isOperator(const RecordedRequest& request) const;

    [[nodiscard]] Response currentAdminStatus(const RecordedRequest& request) const;

    void install(TestServer& server);

private:
    AccountModel& accounts_;
    std::set<QString> operators_;
};

}  // namespace testing_support
