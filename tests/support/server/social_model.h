#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

class AccountModel;
class NotificationModel;
class TestServer;
struct RecordedRequest;
struct StreamOpen;

// The stand-in's social side: friend requests, contacts and each user's
// contact event streams. Users are named by their user record ids (the
// ids the wire's requests and contacts carry); every call answers for the
// caller the authorization names. A sent request reaches both sides as an
// event, an acceptance tells the sender (becomeFriends), and presence goes
// to the friends when a user's first stream opens and their last one ends.
class SocialModel : public QObject {
    Q_OBJECT

public:
    struct FriendRequest {
        std::int64_t id = 0;
        QString fromUserId;
        QString toUserId;
        QString message;
        bool accepted = false;
        std::int64_t foundMs = 0;
    };

    SocialModel(AccountModel& accounts, NotificationModel& notifications, QString filePath = {});
    ~SocialModel() override;

    void install(TestServer& server);

    // --- Seeding and the control page ---
    [[nodiscard]] bool isEmpty() const { return requests_.empty() && contacts_.empty(); }
    void addContact(const QString& userId, const QString& otherUserId);
    std::int64_t addFriendRequest(FriendRequest request);
    // What a client's "发送好友请求" does, for the control page: the request,
    // its events and the recipient's notification. An error text when the
    // server would refuse it.
    std::optional<QString> sendFriendRequest(const QString& fromUserId, const QString& toUserId, const QString& message);
    [[nodiscard]] bool areContacts(const QString& userId, const QString& otherUserId) const;
    [[nodiscard]] std::vector<FriendRequest> requests() const { return requests_; }

    // Pushes a ContactEvent with these fields ("userId" is added) to every
    // open stream of the user; the number of streams reached.
    int push(const QString& toUserId, const QString& aboutUserId, Json fields);
    // A moderation result of the author's product: its event and the
    // author's notification.
    void pushModerationResult(const QString& authorUserId, std::int64_t spectrumProductId, const QString& spectrumName,
                              bool passed);
    // Ends every open contact stream as a lost connection would.
    void dropStreams();
    [[nodiscard]] int openStreamCount(const QString& userId) const;

    // The wire JSON of a user record (null for an unknown id), with its
    // presence.
    [[nodiscard]] Json userJson(const QString& userId) const;
    [[nodiscard]] QString displayName(const QString& userId) const;
    void setClock(std::function<std::int64_t()> now) { now_ = std::move(now); }

private:
    Response friendRequestsOf(const RecordedRequest& request, const QString& myAuthUserId, bool descending);
    Response contactsOf(const RecordedRequest& request);
    Response search(const RecordedRequest& request, const QString& value);
    Response send(const RecordedRequest& request, const QString& toUserId, const QString& message);
    Response accept(const RecordedRequest& request, const QString& fromUserId);
    QString subscribe(const StreamOpen& open);
    void streamEnded(const QString& connectionId);
    void tellFriendsPresence(const QString& userId, bool online);

    [[nodiscard]] const QString* callerUserId(const QByteArray& authorization) const;
    [[nodiscard]] Json friendRequestJson(const FriendRequest& request) const;
    [[nodiscard]] static Response refusal(const QString& message);
    void load();
    void save() const;

    AccountModel& accounts_;
    NotificationModel& notifications_;
    JsonFileStore store_;
    TestServer* server_ = nullptr;
    std::vector<FriendRequest> requests_;
    std::vector<std::pair<QString, QString>> contacts_;
    // Open contact streams: connection id to user id.
    std::map<QString, QString> streams_;
    std::int64_t nextRequestId_ = 1;
    std::function<std::int64_t()> now_;
};

}  // namespace testing_support
