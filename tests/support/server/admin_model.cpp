/*
 * Decides who counts as an operator and puts that decision in front of the console endpoints. The
 * decision rests on a set of auth user ids, looked up again on every request, so adding or
 * removing an operator takes effect at the next call and for all tokens of that user. The two
 * status calls answer any signed-in caller, while the guard turns non-operators away.
 */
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
    // False also for a caller who is not signed in, so a method that must answer 401 has to ask
    // callerOf itself first.
    return caller && operators_.count(caller->authUserId) > 0;
}

Response AdminModel::currentAdminStatus(const RecordedRequest& request) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return AccountModel::notSignedIn();
    const bool admin = operators_.count(caller->authUserId) > 0;
    Json scopes = Json::array();
    if (admin) scopes.push_back("console");
    // A caller without a user record is named by the auth user id. For a non-operator grantBy is
    // null and scopes an empty array.
    return Response::json(Json{{"__className__", "AdminStatus"},
                               {"userId", utf8(caller->userId.value_or(caller->authUserId))},
                               {"isAdmin", admin},
                               {"grantBy", admin ? Json("stand-in operator list") : Json()},
                               {"strictMode", false},
                               {"scopes", scopes}});
}

std::optional<Response> AdminModel::refuseNonOperator(const RecordedRequest& request) const {
    // The order matters: isOperator alone would turn a missing session into a 403.
    if (!accounts_.callerOf(request.authorization())) return AccountModel::notSignedIn();
    if (!isOperator(request)) return Response::empty(403);
    return std::nullopt;
}

// The handlers for adminSpectrumExport and adminSpectrumLock make no operator check of their own,
// so an endpoint left out of this list is open to every caller. adminStatus and feedback are
// absent because ordinary users call them too.
const std::vector<QString>& AdminModel::consoleEndpoints() {
    static const std::vector<QString> endpoints = {
        QStringLiteral("telemetryAdmin"),       QStringLiteral("adminSpectrumExport"),
        QStringLiteral("adminSpectrumLock"),    QStringLiteral("adminGrowthDashboard"),
        QStringLiteral("adminUserBalanceCredit"), QStringLiteral("adminHelpTopicVideo"),
        QStringLiteral("adminAiDebug"),         QStringLiteral("adminAiPromptContext"),
        QStringLiteral("adminReviewDemoSeed"),
    };
    return endpoints;
}

void AdminModel::install(TestServer& server) {
    server.endpoints().adminStatus.getCurrentAdminStatus = [this](const RecordedRequest& request) {
        return currentAdminStatus(request);
    };
    server.endpoints().feedback.getMyFeedbackUiAccess = [this](const RecordedRequest& request) {
        const auto* caller = accounts_.callerOf(request.authorization());
        if (!caller) return AccountModel::notSignedIn();
        const bool ops = isOperator(request);
        return Response::json(Json{{"__className__", "FeedbackUiAccess"},
                                   {"role", ops ? "admin" : "user"},
                                   {"showOpsEntry", ops},
                                   {"showSupportPane", ops},
                                   {"showTriagePane", ops},
                                   {"showDevPane", false}});
    };
    for (const auto& endpoint : consoleEndpoints())
        server.guardEndpoint(endpoint, [this](const RecordedRequest& request) { return refuseNonOperator(request); });
}

}  // namespace testing_support
