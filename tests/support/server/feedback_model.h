#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::async {
class OneShotTimer;
}

namespace testing_support {

class AccountModel;
class SocialModel;
class TestServer;
struct RecordedRequest;

// The stand-in's feedback desk: each user's cases (工单) with their
// conversation, answering the `feedback` calls for the caller the
// authorization names (users by their user record ids). Three seconds after
// each message of a user the support staff reply, a new case becomes
// supportActive, and a feedbackEvent goes out on the user's contact streams
// when the social model is given. Kept in one JSON file of the data folder.
class FeedbackModel {
public:
    struct Message {
        std::int64_t id = 0;
        QString authorId;
        QString authorRole = QStringLiteral("user");  // the FeedbackRole's wire name
        QString content;
        bool isSystem = false;
        std::int64_t createdAtMs = 0;
    };
    struct Case {
        QString id;
        QString submitterId;
        QString title;
        std::optional<QString> tagsCsv;
        QString status = QStringLiteral("newCase");  // the FeedbackCaseStatus's wire name
        bool closedByUser = false;
        std::int64_t createdAtMs = 0;
        std::int64_t lastActivityAtMs = 0;
        std::vector<Message> messages;
        // The case's bridge to the team's Feishu chat and table, when it has one.
        std::optional<QString> feishuChatUrl;
        std::optional<QString> feishuChatId;
        std::optional<QString> feishuRecordUrl;
        QString feishuSyncStatus = QStringLiteral("notSynced");  // the FeishuSyncStatus's wire name
    };

    static constexpr std::chrono::milliseconds kSupportReplyDelay{3000};

    FeedbackModel(AccountModel& accounts, QString filePath = {}, SocialModel* social = nullptr);
    ~FeedbackModel();

    void install(TestServer& server);

    // --- Seeding, and what the operators' console reads ---
    [[nodiscard]] bool isEmpty() const { return cases_.empty(); }
    // Adds a case as given (a new id when it has none; message ids are the
    // model's); the id.
    QString addCase(Case feedbackCase);
    [[nodiscard]] const std::vector<Case>& cases() const { return cases_; }
    [[nodiscard]] const Case* find(const QString& caseId) const;
    // Who may read every case (the operators); others read their own only.
    void setReadsEveryCase(std::function<bool(const RecordedRequest&)> readsEveryCase) {
        readsEveryCase_ = std::move(readsEveryCase);
    }

private:
    Response myCases(const RecordedRequest& request, std::int64_t limit, std::int64_t offset) const;
    Response create(const RecordedRequest& request, const QString& title, const QString& content,
                    const std::vector<QString>& tags);
    Response detail(const RecordedRequest& request, const QString& caseId) const;
    Response brief(const RecordedRequest& request, const QString& caseId) const;
    Response append(const RecordedRequest& request, const QString& caseId, const QString& content);
    Response closeByUser(const RecordedRequest& request, const QString& caseId);
    void supportReply(const QString& caseId);

    [[nodiscard]] const QString* callerUserId(const RecordedRequest& request) const;
    // The caller's own case, or null.
    [[nodiscard]] Case* ownCase(const RecordedRequest& request, const QString& caseId);
    [[nodiscard]] Json caseJson(const Case& feedbackCase, bool withMessages) const;
    [[nodiscard]] Json messageJson(const Case& feedbackCase, const Message& message) const;
    Message& addMessage(Case& feedbackCase, Message message);
    [[nodiscard]] static Response refusal(const QString& message);
    [[nodiscard]] std::int64_t now() const;
    void load();
    void save() const;

    AccountModel& accounts_;
    JsonFileStore store_;
    SocialModel* social_;
    std::vector<Case> cases_;
    std::function<bool(const RecordedRequest&)> readsEveryCase_;
    std::int64_t nextMessageId_ = 1;
    std::map<int, std::unique_ptr<platform::async::OneShotTimer>> pendingReplies_;
    int nextReply_ = 1;
};

// The stand-in's report desk: each user's content reports, newest first. A
// report that does not fit its type is refused ("举报对象无效"); a new one is
// submitted and under review 10 s later. Kept in one JSON file.
class UgcReportModel {
public:
    struct Report {
        QString id;
        QString reporterId;
        QString targetType;  // the UgcReportTargetType's wire name
        std::optional<std::int64_t> targetIntId;
        std::optional<QString> targetNodeId;
        std::optional<QString> targetPath;
        std::optional<QString> targetDisplayTitle;
        QString reason;  // the UgcReportReason's wire name
        std::optional<QString> detail;
        QString status = QStringLiteral("submitted");
        std::int64_t createdAtMs = 0;
        std::int64_t updatedAtMs = 0;
    };

    static constexpr std::chrono::milliseconds kReviewDelay{10000};

    explicit UgcReportModel(AccountModel& accounts, QString filePath = {});
    ~UgcReportModel();

    void install(TestServer& server);

    [[nodiscard]] bool isEmpty() const { return reports_.empty(); }
    QString addReport(Report report);
    [[nodiscard]] std::vector<Report> of(const QString& reporterId) const;

private:
    [[nodiscard]] static Json reportJson(const Report& report);
    [[nodiscard]] std::int64_t now() const;
    void load();
    void save() const;

    AccountModel& accounts_;
    JsonFileStore store_;
    std::vector<Report> reports_;
    std::map<int, std::unique_ptr<platform::async::OneShotTimer>> pendingReviews_;
    int nextReview_ = 1;
};

}  // namespace testing_support
