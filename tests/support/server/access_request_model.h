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
class NotificationModel;
class SocialModel;
class TestServer;
struct RecordedRequest;

// Readers' requests for access to authors' published products. It answers
// `spectrumAccess.getPendingAccessRequests` (an author's waiting requests;
// refused for a caller who is no author) and `getMyAccessRequests` (the
// caller's own), and pushes each new request and each review as a contact
// event with a notification. Users are named by their user record ids.
class AccessRequestModel {
public:
    struct AccessRequest {
        std::int64_t id = 0;
        QString readerUserId;
        QString authorUserId;
        std::int64_t spectrumProductId = 0;
        QString productName;
        std::optional<QString> message;
        QString status = QStringLiteral("pending");  // the AccessRequestStatus wire name
        std::int64_t requestedMs = 0;
        std::optional<std::int64_t> reviewedMs;
    };

    AccessRequestModel(AccountModel& accounts, SocialModel& social, NotificationModel& notifications,
                       QString filePath = {});

    void install(TestServer& server);

    [[nodiscard]] bool isEmpty() const { return requests_.empty(); }
    // Stores one as it is (seeding); its id.
    std::int64_t add(AccessRequest request);
    // A reader asks: stored pending, pushed to the author with a notification.
    std::int64_t request(const QString& readerUserId, const QString& authorUserId, std::int64_t spectrumProductId,
                         const QString& productName, std::optional<QString> message);
    // The author's answer, pushed to the reader with a notification; false
    // for an unknown id.
    bool review(std::int64_t requestId, bool approved);
    [[nodiscard]] std::vector<AccessRequest> requests() const { return requests_; }
    // A request as the calls answer it.
    [[nodiscard]] Json wireJson(const AccessRequest& request) const { return toJson(request); }

    void setClock(std::function<std::int64_t()> now) { now_ = std::move(now); }

private:
    [[nodiscard]] Json toJson(const AccessRequest& request) const;
    [[nodiscard]] Response list(const RecordedRequest& request, bool asAuthor) const;
    void load();
    void save() const;

    AccountModel& accounts_;
    SocialModel& social_;
    NotificationModel& notifications_;
    JsonFileStore store_;
    std::vector<AccessRequest> requests_;
    std::int64_t nextId_ = 1;
    std::function<std::int64_t()> now_;
};

}  // namespace testing_support
