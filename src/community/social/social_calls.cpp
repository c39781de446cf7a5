/*
 * Forwards each social operation to the matching caller of the server client, fixing the arguments
 * that don't vary. Most functions hand on the caller's task directly, while the two that take text
 * are coroutines. `client` is held by reference throughout, so it has to outlive the returned
 * task.
 */
#include "community/social/social_calls.h"

#include "app/server/server_client.h"

namespace community::social::calls {

QCoro::Task<std::vector<models::Ptr<models::FriendRequest>>> findMyFriendRequests(ServerClient& client,
                                                                                   protocol::Uuid myAuthUserId) {
    return client.socialize().findMyFriendRequests(myAuthUserId, true);
}

QCoro::Task<std::vector<models::Ptr<models::Contact>>> getContactsFromDatabase(ServerClient& client) {
    return client.socialize().getContactsFromDatabase();
}

// As a coroutine this keeps `value` in its own frame until the reply arrives. A plain return would
// destroy the parameter while the task may still be using it.
QCoro::Task<models::Ptr<models::User>> searchUser(ServerClient& client, QString value) {
    co_return co_await client.socialize().searchUser(value);
}

// A coroutine for the same reason as searchUser(): `message` has to last until the call ends.
QCoro::Task<models::Ptr<models::FriendRequest>> sendFriendRequest(ServerClient& client, protocol::Uuid sendToUserId,
                                                                QString message) {
    co_return co_await client.socialize().sendFriendRequest(sendToUserId, message);
}

// Takes the user who sent the request, not the request's id; Request::acceptFriendRequest() passes
// sendById().
QCoro::Task<bool> acceptFriendRequest(ServerClient& client, protocol::Uuid fromUserId) {
    return client.socialize().acceptFriendRequest(fromUserId);
}

platform::rpc::MethodStream<models::ContactEvent> subscribeContactEvents(ServerClient& client) {
    return client.socialize().subscribe(true);
}

QCoro::Task<std::vector<models::Ptr<models::SpectrumAccessRequest>>> getPendingAccessRequests(ServerClient& client) {
    return client.spectrumAccess().getPendingAccessRequests();
}

QCoro::Task<std::vector<models::Ptr<models::SpectrumAccessRequest>>> getMyAccessRequests(ServerClient& client) {
    return client.spectrumAccess().getMyAccessRequests();
}

// `offset` counts notifications, not pages: the third page starts at 40.
QCoro::Task<std::vector<models::Ptr<models::AppNotification>>> getNotifications(ServerClient& client,
                                                                               std::int64_t offset) {
    return client.notification().getNotifications(kNotificationPageSize, offset);
}

QCoro::Task<std::int64_t> getUnreadCount(ServerClient& client) { return client.notification().getUnreadCount(); }

QCoro::Task<> markAsRead(ServerClient& client, std::int64_t notificationId) {
    return client.notification().markAsRead(notificationId);
}

QCoro::Task<> markAllAsRead(ServerClient& client) { return client.notification().markAllAsRead(); }

}  // namespace community::social::calls
