#pragma once

#include "protocol/models/auth_core_module.h"
#include "protocol/models/people.h"

#include <QString>

namespace account {

// The name shown for another user: the profile's user name, else its full
// name (both trimmed), else "未命名用户"; a missing profile (an account that
// is gone) reads "该用户已注销".
[[nodiscard]] QString profileDisplayName(const protocol::models::Ptr<protocol::models::UserProfileModel>& profile);
// profileDisplayName of the user's profile; a missing user counts as a
// missing profile.
[[nodiscard]] QString userDisplayName(const protocol::models::Ptr<protocol::models::User>& user);

}  // namespace account
