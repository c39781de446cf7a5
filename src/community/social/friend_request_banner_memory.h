#pragma once

#include "protocol/models/people.h"

namespace community::social {

// Whether the friend request's banner should show: true the first time its
// key comes (the key is then remembered), false while it is remembered.
// The memory is the process's, keeps the last 200 keys and survives
// sign-out, so an event the server presents again never shows twice.
[[nodiscard]] bool rememberFriendRequestBanner(const protocol::models::FriendRequest& request);

// Forgets every key (for tests).
void forgetFriendRequestBanners();

}  // namespace community::social
