#pragma once

#include "protocol/models/moderation.h"
#include "protocol/models/people.h"

#include <QWidget>

namespace platform::state {
class Container;
}

namespace community {

// The banner of a friend request: "新的好友" from its sender, with "点击查看"
// opening the friend requests page. Shown in the toaster around `context`.
void showFriendRequestBanner(QWidget* context, const protocol::models::FriendRequest& request);
// The banner of a moderation result; only a failed one offers "查看详情",
// which opens the product's moderation status when that dialog is there.
void showModerationResultBanner(QWidget* context, platform::state::Container& container,
                                const protocol::models::ModerationNotification& result);

}  // namespace community
