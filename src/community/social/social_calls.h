#pragma once

#include "platform/rpc/method_stream.h"
#include "protocol/models/people.h"
#include "protocol/models/social.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace app::server {
class ServerClient;
}

// The server calls of the social side, over the generated callers: the
// names the community's code reads, and the arguments it always sends the
// same way (newest first, pages of 20, presence included).
namespace community::social::calls {

namespace models = protocol::models;
using app::server::ServerClient;

inline constexpr int kNotificationPageSize = 20;

// socialize.findMyFriendRequests, descending.
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::FriendRequest>>> findMyFriendRequests(
    ServerClient& client, protocol::Uuid myAuthUserId);
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::Contact>>> getContactsFromDatabase(ServerClient& client);
// socialize.searchUser with the text as typed; null when nobody matches.
[[nodiscard]] QCoro::Task<models::Ptr<models::User>> searchUser(ServerClient& client, QString value);
[[nodiscard]] QCoro::Task<models::Ptr<models::FriendRequest>> sendFriendRequest(ServerClient& client,
                                                                              protocol::Uuid sendToUserId,
                                                                              QString message);
[[nodiscard]] QCoro::Task<bool> acceptFriendRequest(ServerClient& client, protocol::Uuid fromUserId);
// socialize.subscribe with "showOnline": true.
[[nodiscard]] platform::rpc::MethodStream<models::ContactEvent> subscribeContactEvents(ServerClient& client);

[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::SpectrumAccessRequest>>> getPendingAccessRequests(
    ServerClient& client);
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::SpectrumAccessRequest>>> getMyAccessRequests(
    ServerClient& client);

// notification.getNotifications: the page of 20 from `offset`.
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::AppNotification>>> getNotifications(ServerClient& client,
                                                                                           std::int64_t offset);
[[nodiscard]] QCoro::Task<std::int64_t> getUnreadCount(ServerClient& client);
[[nodiscard]] QCoro::Task<> markAsRead(ServerClient& client, std::int64_t notificationId);
[[nodiscard]] QCoro::Task<> markAllAsRead(ServerClient& client);

}  // namespace community::social::calls
