#pragma once

#include "support/server/scripted_response.h"

#include <optional>

namespace testing_support {

class AccountModel;
class AdminModel;
struct RecordedRequest;

// The refusal every console call gets from a caller who is no operator:
// 401 without a session, a bare 403 for any other user (the client's
// "无权限执行该操作", after which the console asks the admin status again);
// none for an operator, whose call goes on.
[[nodiscard]] std::optional<Response> refuseNonOperator(const AdminModel& admins, AccountModel& accounts,
                                                        const RecordedRequest& request);

}  // namespace testing_support
