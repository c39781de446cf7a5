#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class TestServer;
struct RecordedRequest;

// The stand-in's in-app notifications: per recipient (a user record id),
// newest first, with their read flags. It answers the four `notification`
// calls for the caller the authorization names; the other models add a
// notification for each request, friendship, access request, review and
// moderation result.
class NotificationModel {
public:
    struct Notification {
        std::int64_t id = 0;
        QString recipientId;
        QString type;  // the NotificationType's wire name
        QString title;
        std::optional<QString> body;
        std::optional<std::int64_t> relatedProductId;
        std::optional<std::int64_t> relatedRequestId;
        std::optional<QString> moderationStatus;
        std::optional<QString> accessRequestStatus;
        bool read = false;
        std::int64_t createdAtMs = 0;
    };

    NotificationModel(AccountModel& accounts, QString filePath = {});

    void install(TestServer& server);

    // Adds one (its id and, unless set, its time are the model's); the id.
    std::int64_t add(Notification notification);
    [[nodiscard]] bool isEmpty() const { return items_.empty(); }
    [[nodiscard]] std::vector<Notification> of(const QString& recipientId) const;

    void setClock(std::function<std::int64_t()> now) { now_ = std::move(now); }

private:
    [[nodiscard]] static Json toJson(const Notification& notification);
    [[nodiscard]] const QString* callerUserId(const RecordedRequest& request) const;
    void save() const;

    AccountModel& accounts_;
    JsonFileStore store_;
    std::vector<Notification> items_;
    std::int64_t nextId_ = 1;
    std::function<std::int64_t()> now_;
};

}  // namespace testing_support
