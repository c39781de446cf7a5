#pragma once

#include "protocol/models/records_fwd.h"
#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class FeedbackModel;
class TestServer;
struct RecordedRequest;

// The stand-in's crash desk. It takes the crash reporter's uploads
// (`telemetry.reportCrashBatch`), stores each log with the uploading user
// (none when signed out), and groups the logs into issues by fingerprint:
// the SHA-1 hex of the message's first line with its digits masked and the
// first three stack lines. It answers the console's `telemetryAdmin` calls
// (the operator check stands in front of them, AdminModel); a report opens
// a feedback case bridged to the team's Feishu chat. Kept in one JSON file.
class CrashModel {
public:
    struct Log {
        QString id;
        std::optional<QString> userId;
        QString appVersion;
        QString osVersion;
        QString deviceModel;
        QString errorMessage;
        QString stackTrace;
        QString fingerprint;
        QString issueId;
        std::int64_t occurredAtMs = 0;
        std::int64_t createdAtMs = 0;
    };
    struct Note {
        std::int64_t id = 0;
        QString authorId;
        QString content;
        std::int64_t createdAtMs = 0;
    };
    struct Issue {
        QString id;
        QString fingerprint;
        QString sampleErrorMessage;
        QString status = QStringLiteral("newIssue");  // the CrashIssueStatus's wire name
        std::optional<QString> linkedFeedbackCaseId;
        std::optional<std::int64_t> lastReportedAtMs;
        std::int64_t createdAtMs = 0;
        std::int64_t updatedAtMs = 0;
        std::vector<Note> notes;
    };

    CrashModel(AccountModel& accounts, FeedbackModel& feedback, QString filePath = {});

    void install(TestServer& server);

    [[nodiscard]] static QString fingerprintOf(const QString& errorMessage, const QString& stackTrace);
    // Stores the logs and groups them; gives how many were stored.
    int ingest(const std::optional<QString>& userId, const std::vector<protocol::models::Ptr<protocol::models::CrashLog>>& logs);
    // Three earlier uploads from these users (at least one), with one issue
    // reported and bridged, one archived and one with notes; only into an
    // empty desk.
    void seedIfEmpty(const std::vector<QString>& userIds, const QString& operatorUserId);

    [[nodiscard]] const std::vector<Issue>& issues() const { return issues_; }
    [[nodiscard]] const std::vector<Log>& logs() const { return logs_; }

private:
    [[nodiscard]] Issue* find(const QString& issueId);
    [[nodiscard]] Json issueJson(const Issue& issue, bool withNotes) const;
    [[nodiscard]] Json noteJson(const Issue& issue, const Note& note) const;
    [[nodiscard]] Json logJson(const Log& log) const;
    [[nodiscard]] const QString* callerUserId(const RecordedRequest& request) const;

    Response list(std::optional<QString> status, std::int64_t limit, std::int64_t offset) const;
    Response detail(const QString& issueId);
    Response issueLogs(const QString& issueId, std::int64_t limit, std::int64_t offset);
    Response appendNote(const RecordedRequest& request, const QString& issueId, const QString& content);
    Response updateStatus(const QString& issueId, const QString& status);
    Response report(const RecordedRequest& request, const QString& issueId, const QString& decision,
                    const QStringList& tags, const std::optional<QString>& extraNotes);
    QString openBridgedCase(Issue& issue, const QString& submitterId, const QStringList& tags,
                            const std::optional<QString>& extraNotes);

    void load();
    void save() const;

    AccountModel& accounts_;
    FeedbackModel& feedback_;
    JsonFileStore store_;
    TestServer* server_ = nullptr;
    std::vector<Log> logs_;
    std::vector<Issue> issues_;
    std::int64_t nextNoteId_ = 1;
};

}  // namespace testing_support
