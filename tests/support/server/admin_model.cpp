#include "support/server/admin_model.h"

#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"

namespace testing_support {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

bool AdminModel::isOperator(const RecordedRequest& request) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    return caller && operators_.count(caller->authUserId) > 0;
}

Response AdminModel::currentAdminStatus(const RecordedRequest& request) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const bool admin = operators_.count(caller->authUserId) > 0;
    Json scopes = Json::array();
    if (admin) scopes.push_back("console");
    return Response::json(Json{{"__className__", "AdminStatus"},
                               {"userId", utf8(caller->userId.value_or(caller->authUserId))},
                               {"isAdmin", admin},
                               {"grantBy", admin ? Json("stand-in operator list") : Json()},
                               {"strictMode", false},
                               {"scopes", scopes}});
}

void AdminModel::install(TestServer& server) {
    server.endpoints().adminStatus.getCurrentAdminStatus = [this](const RecordedRequest& request) {
        return currentAdminStatus(request);
    };
}

}  // namespace testing_support
