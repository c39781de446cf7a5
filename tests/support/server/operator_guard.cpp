/*
 * Turns a caller away in two steps: the session lookup runs before the operator check, so someone
 * without a session gets the sign-in refusal and not the 403.
 */
#include "support/server/operator_guard.h"

#include "support/server/account_model.h"
#include "support/server/admin_model.h"
#include "support/server/recorded_request.h"

namespace testing_support {

std::optional<Response> refuseNonOperator(const AdminModel& admins, AccountModel& accounts,
                                          const RecordedRequest& request) {
    if (!accounts.callerOf(request.authorization())) return AccountModel::notSignedIn();
    if (admins.isOperator(request)) return std::nullopt;
    return Response::empty(403);
}

}  // namespace testing_support
