/*
 * Groups incoming crash logs into issues by fingerprint and serves them, with notes, status and
 * triage decisions, through the test server's telemetry endpoints. A reported batch goes through
 * ingest, which finds or creates the issue and appends the log; the admin handlers look an issue
 * up with find, change it and answer with JSON built from the stored state. Logs and issues are
 * two separate lists tied by issueId, and counts, affected users and first and last times are
 * worked out from the logs on request. Changes end in save, which writes both lists as one
 * document that the constructor reads back. A "report" decision also opens a case in the feedback
 * model, at most one per issue.
 */
#include "support/server/crash_model.h"

#include "platform/async/clock.h"
#include "protocol/models/feedback.h"
#include "protocol/models/reports_crashes.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/feedback_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <set>

namespace testing_support {

namespace {

namespace models = protocol::models;

std::string utf8(const QString& value) { return value.toStdString(); }

// A missing key, a null and a value that is not a string give nullopt alike, so an absent user or
// linked case saved as null loads as absent again.
std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// For fields where absent and empty mean the same; use optionalText where the difference must
// survive.
QString text(const Json& json, const char* key) { return optionalText(json, key).value_or(QString()); }

// Without braces the first eight characters are hex digits, which openBridgedCase relies on when
// it cuts a short id from an issue's id.
QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Time is read through the platform's clock, in milliseconds since the epoch, the unit of the
// stored ...AtMs fields.
std::int64_t processNow() { return platform::async::clock().currentDateTime().toMSecsSinceEpoch(); }

// Refusals go out as status 400 with the class ServerException; only errorType inside the body
// tells one kind from another.
Response refusal(const QString& message, const char* errorType = "InvalidOperationError") {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", message.toStdString()}, {"errorType", errorType}});
}

// An unknown issue is also a 400, not a 404: the client has to look at errorType.
Response issueNotFound() { return refusal(QStringLiteral("崩溃问题不存在"), "NotFoundError"); }

}  // namespace

// The stored state is loaded at construction, so the first reports already join the issues of an
// earlier run.
CrashModel::CrashModel(AccountModel& accounts, FeedbackModel& feedback, QString filePath)
    : accounts_(accounts), feedback_(feedback), store_(std::move(filePath)) {
    load();
}

// Two crashes are the same issue when the first line of the message, with digits masked, and the
// first three non-blank stack lines agree. "Index 12 out of 50" and "Index 37 out of 99" both
// become "Index ## out of ##". Stack lines keep their digits, so a changed line number in one of
// those three gives another fingerprint. Fingerprints are stored, so a new recipe would no longer
// match the issues already saved.
QString CrashModel::fingerprintOf(const QString& errorMessage, const QString& stackTrace) {
    // Matches a single digit, so the length of a number still counts: 9 becomes "#" but 10 becomes
    // "##".
    static const QRegularExpression digits(QStringLiteral("[0-9]"));
    QString firstLine = errorMessage.section(u'\n', 0, 0).trimmed();
    firstLine.replace(digits, QStringLiteral("#"));
    QStringList stack;
    for (const auto& line : stackTrace.split(u'\n')) {
        // Blank lines are passed over before the count, so they do not use up one of the three
        // places.
        if (line.trimmed().isEmpty()) continue;
        stack << line.trimmed();
        if (stack.size() == 3) break;
    }
    const QByteArray source = (firstLine + u'\n' + stack.join(u'\n')).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(source, QCryptographicHash::Sha1).toHex());
}

// Stores the batch and returns how many logs were kept; null records are skipped and not counted.
// The whole batch shares one creation time, while occurredAtMs comes from the record itself.
int CrashModel::ingest(const std::optional<QString>& userId,
                       const std::vector<models::Ptr<models::CrashLog>>& logs) {
    const auto now = processNow();
    int stored = 0;
    for (const auto& record : logs) {
        if (!record) continue;
        Log log{.id = newId(),
                .userId = userId,
                .appVersion = record->appVersion(),
                .osVersion = record->osVersion(),
                .deviceModel = record->deviceModel(),
                .errorMessage = record->errorMessage(),
                .stackTrace = record->stackTrace(),
                .fingerprint = fingerprintOf(record->errorMessage(), record->stackTrace()),
                .occurredAtMs = record->occurredAt().millisecondsSinceEpoch(),
                .createdAtMs = now};
        // The search also sees issues added earlier in this loop, so two equal crashes in one
        // batch make one issue with two logs.
        auto issue = std::find_if(issues_.begin(), issues_.end(),
                                  [&](const Issue& each) { return each.fingerprint == log.fingerprint; });
        if (issue == issues_.end()) {
            issues_.push_back(Issue{.id = newId(),
                                    .fingerprint = log.fingerprint,
                                    .sampleErrorMessage = log.errorMessage.section(u'\n', 0, 0).trimmed(),
                                    .createdAtMs = now,
                                    .updatedAtMs = now});
            // The iterator held the old end, which push_back has invalidated; it has to point at
            // the new element before the lines below use it.
            issue = std::prev(issues_.end());
        }
        issue->updatedAtMs = now;
        // A crash that comes back after an archive is a problem again.
        if (issue->status == u"archived") issue->status = QStringLiteral("newIssue");
        // The link can only be set now that the issue is known, and must be set before the log is
        // moved away.
        log.issueId = issue->id;
        logs_.push_back(std::move(log));
        ++stored;
    }
    // Saved once after the loop rather than per log; a batch of nothing but null records leaves
    // the store untouched.
    if (stored > 0) save();
    return stored;
}

// Ids are compared without regard to case, so the spelling a request's Uuid prints does not
// matter. The result points into issues_, or is null when nothing matches; do not keep it across
// an ingest, which may add an issue and move the others.
CrashModel::Issue* CrashModel::find(const QString& issueId) {
    const auto found = std::find_if(issues_.begin(), issues_.end(), [&](const Issue& issue) {
        return issue.id.compare(issueId, Qt::CaseInsensitive) == 0;
    });
    return found == issues_.end() ? nullptr : &*found;
}

// The account's userId wins, and authUserId stands in while there is none. Null means the
// request's authorization matches no account; callers here then go on with an empty id instead of
// refusing.
const QString* CrashModel::callerUserId(const RecordedRequest& request) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    if (!caller) return nullptr;
    return caller->userId ? &*caller->userId : &caller->authUserId;
}

// The parent issue is sent as null and only its id is given, so the note does not nest the issue
// that holds it.
Json CrashModel::noteJson(const Issue& issue, const Note& note) const {
    return Json{{"__className__", "CrashIssueNote"}, {"id", note.id},
                {"crashIssue", nullptr},             {"issueId", utf8(issue.id)},
                {"authorId", utf8(note.authorId)},   {"content", utf8(note.content)},
                {"createdAt", wireTime(note.createdAtMs)}};
}

// Derives the figures from the logs at each call, so they cannot drift from what is stored. Logs
// at 100, 300 and 200 give a count of 3, first seen 100, last seen 300 and the app version of the
// log at 300. Logs without a user raise the occurrence count but not the affected users, and a
// user with several logs counts once.
Json CrashModel::issueJson(const Issue& issue, bool withNotes) const {
    std::int64_t first = issue.createdAtMs;
    std::int64_t last = 0;
    int count = 0;
    std::set<QString> users;
    QString latestVersion;
    std::int64_t latestAt = -1;
    for (const auto& log : logs_) {
        if (log.issueId != issue.id) continue;
        ++count;
        if (log.userId) users.insert(*log.userId);
        // The first matching log replaces the creation time instead of being compared with it: for
        // an issue created at 500 whose only crash is dated 700, first seen is 700, not 500.
        first = count == 1 ? log.occurredAtMs : std::min(first, log.occurredAtMs);
        last = std::max(last, log.occurredAtMs);
        // With equal times the log stored later wins. Starting latestAt at -1 lets a log dated 0
        // still supply the version.
        if (log.occurredAtMs >= latestAt) {
            latestAt = log.occurredAtMs;
            latestVersion = log.appVersion;
        }
    }
    Json json{{"__className__", "CrashIssue"},
              {"id", utf8(issue.id)},
              {"fingerprint", utf8(issue.fingerprint)},
              {"sampleErrorMessage", utf8(issue.sampleErrorMessage)},
              {"status", utf8(issue.status)},
              {"occurrenceCount", count},
              {"affectedUserCount", static_cast<int>(users.size())},
              {"firstSeenAt", wireTime(first)},
              {"lastSeenAt", wireTime(count > 0 ? last : issue.createdAtMs)},
              {"latestAppVersion", utf8(latestVersion)},
              {"linkedFeedbackCaseId", textOrNull(issue.linkedFeedbackCaseId)},
              {"lastReportedAt", issue.lastReportedAtMs ? Json(wireTime(*issue.lastReportedAtMs)) : Json(nullptr)},
              {"createdAt", wireTime(issue.createdAtMs)},
              {"updatedAt", wireTime(issue.updatedAtMs)}};
    // The notes key is left out altogether in list pages; only the answers about a single issue
    // carry it.
    if (withNotes) {
        Json notes = Json::array();
        for (const auto& note : issue.notes) notes.push_back(noteJson(issue, note));
        json["notes"] = std::move(notes);
    }
    return json;
}

// The wire form, with times as wireTime writes them; save keeps raw milliseconds under other key
// names, so this output is not what load reads.
Json CrashModel::logJson(const Log& log) const {
    return Json{{"__className__", "CrashLog"},
                {"id", utf8(log.id)},
                {"userId", textOrNull(log.userId)},
                {"appVersion", utf8(log.appVersion)},
                {"osVersion", utf8(log.osVersion)},
                {"deviceModel", utf8(log.deviceModel)},
                {"errorMessage", utf8(log.errorMessage)},
                {"stackTrace", utf8(log.stackTrace)},
                {"fingerprint", utf8(log.fingerprint)},
                {"issueId", utf8(log.issueId)},
                {"occurredAt", wireTime(log.occurredAtMs)},
                {"createdAt", wireTime(log.createdAtMs)}};
}

// Orders issues by their latest activity, the later of creation and the last crash, newest first.
// Without a status, issues of any status are listed.
Response CrashModel::list(std::optional<QString> status, std::int64_t limit, std::int64_t offset) const {
    std::vector<std::pair<std::int64_t, const Issue*>> ordered;
    for (const auto& issue : issues_) {
        if (status && issue.status != *status) continue;
        std::int64_t last = issue.createdAtMs;
        for (const auto& log : logs_)
            if (log.issueId == issue.id) last = std::max(last, log.occurredAtMs);
        ordered.emplace_back(last, &issue);
    }
    // A stable sort keeps issues with equal times in stored order, so they do not swap places
    // between one page request and the next.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Json page = Json::array();
    // A negative offset counts as 0, and an offset past the end or a limit of 0 or less gives an
    // empty page. With five issues, offset 3 and limit 10 return the items at 3 and 4.
    for (auto i = std::max<std::int64_t>(offset, 0);
         i < static_cast<std::int64_t>(ordered.size()) && static_cast<std::int64_t>(page.size()) < limit; ++i)
        page.push_back(issueJson(*ordered[static_cast<std::size_t>(i)].second, false));
    return Response::json(page);
}

Response CrashModel::detail(const QString& issueId) {
    const auto* issue = find(issueId);
    return issue ? Response::json(issueJson(*issue, true)) : issueNotFound();
}

// An unknown issue is refused, whereas a known one without logs answers with an empty page. Paging
// follows the same rules as in list.
Response CrashModel::issueLogs(const QString& issueId, std::int64_t limit, std::int64_t offset) {
    if (!find(issueId)) return issueNotFound();
    std::vector<const Log*> mine;
    // The id is the request's text, so it is compared without regard to case here too; an exact
    // match could miss logs of an issue that find accepts.
    for (const auto& log : logs_)
        if (log.issueId.compare(issueId, Qt::CaseInsensitive) == 0) mine.push_back(&log);
    std::stable_sort(mine.begin(), mine.end(), [](const Log* a, const Log* b) { return a->occurredAtMs > b->occurredAtMs; });
    Json page = Json::array();
    for (auto i = std::max<std::int64_t>(offset, 0);
         i < static_cast<std::int64_t>(mine.size()) && static_cast<std::int64_t>(page.size()) < limit; ++i)
        page.push_back(logJson(*mine[static_cast<std::size_t>(i)]));
    return Response::json(page);
}

// Both checks come before any change, so a refused note alters neither the issue nor the store.
// The issue is checked first: a blank note on an unknown issue is answered as not found.
Response CrashModel::appendNote(const RecordedRequest& request, const QString& issueId, const QString& content) {
    auto* issue = find(issueId);
    if (!issue) return issueNotFound();
    if (content.trimmed().isEmpty()) return refusal(QStringLiteral("备注内容不能为空"));
    const auto* author = callerUserId(request);
    const auto now = processNow();
    // Note ids come from one counter shared by the issues, so they are unique across the model. A
    // caller without an account leaves an empty author.
    issue->notes.push_back(Note{.id = nextNoteId_++, .authorId = author ? *author : QString(),
                                .content = content.trimmed(), .createdAtMs = now});
    issue->updatedAtMs = now;
    save();
    return Response::json(noteJson(*issue, issue->notes.back()));
}

// Sets the status as given, from any earlier one; there is no table of permitted moves.
Response CrashModel::updateStatus(const QString& issueId, const QString& status) {
    auto* issue = find(issueId);
    if (!issue) return issueNotFound();
    issue->status = status;
    issue->updatedAtMs = processNow();
    save();
    return Response::json(issueJson(*issue, true));
}

// Builds the feedback case for an issue and returns the id that addCase gives it. The issue itself
// is not changed here: report stores the link.
QString CrashModel::openBridgedCase(Issue& issue, const QString& submitterId, const QStringList& tags,
                                    const std::optional<QString>& extraNotes) {
    // The chat id follows from the issue's id alone: an id beginning "1a2b3c4d-" gives
    // "oc_1a2b3c4d".
    const QString chatId = QStringLiteral("oc_%1").arg(issue.id.left(8));
    // server_ is set by install; before that the local address stands in. The paths below are
    // appended without a separator, so the base has to end in a slash.
    const QString base = server_ ? server_->url().toString() : QStringLiteral("http://127.0.0.1/");
    // Passing both values to one arg call fills them in a single pass, so a "%1" inside the crash
    // message is kept as text and not replaced.
    QString body = QStringLiteral("崩溃指纹：%1\n样本：%2").arg(issue.fingerprint, issue.sampleErrorMessage);
    if (extraNotes) body += QStringLiteral("\n附加说明：") + *extraNotes;
    FeedbackModel::Case feedbackCase{.submitterId = submitterId,
                                     .title = QStringLiteral("[崩溃] ") + issue.sampleErrorMessage,
                                     .tagsCsv = tags.join(u','),
                                     .status = QStringLiteral("triageReported")};
    // The case opens with this system message, which carries the fingerprint, the sample and any
    // extra notes.
    feedbackCase.messages.push_back({.authorId = submitterId, .authorRole = QStringLiteral("admin"),
                                     .content = body, .isSystem = true});
    feedbackCase.feishuChatId = chatId;
    feedbackCase.feishuChatUrl = base + QStringLiteral("feishu/chat/") + chatId;
    feedbackCase.feishuRecordUrl = base + QStringLiteral("feishu/base/crash-triage/record/") + issue.id.left(8);
    feedbackCase.feishuSyncStatus = QStringLiteral("synced");
    return feedback_.addCase(std::move(feedbackCase));
}

// Applies a triage decision: "report" links a feedback case and marks the issue reported,
// "review2" marks it triaging, and anything else archives it. An archived issue is not closed for
// good, since ingest reopens it when the same fingerprint comes in again.
Response CrashModel::report(const RecordedRequest& request, const QString& issueId, const QString& decision,
                            const QStringList& tags, const std::optional<QString>& extraNotes) {
    auto* issue = find(issueId);
    if (!issue) return issueNotFound();
    const auto now = processNow();
    if (decision == u"report") {
        // A second report keeps the first case: it renews the status and the report time, and its
        // tags and extra notes go unused.
        if (!issue->linkedFeedbackCaseId) {
            const auto* submitter = callerUserId(request);
            issue->linkedFeedbackCaseId = openBridgedCase(*issue, submitter ? *submitter : QString(), tags, extraNotes);
        }
        issue->status = QStringLiteral("reported");
        issue->lastReportedAtMs = now;
    } else if (decision == u"review2") {
        issue->status = QStringLiteral("triaging");
    } else {
        issue->status = QStringLiteral("archived");
    }
    issue->updatedAtMs = now;
    save();
    return Response::json(issueJson(*issue, true));
}

// The handlers capture this model and server_ keeps the server's address, so the model must live
// as long as the server may call them, and the server as long as reports may be made.
void CrashModel::install(TestServer& server) {
    server_ = &server;
    auto& endpoints = server.endpoints();
    // Crash reports are taken from callers without an account too; their logs simply have no user.
    // The answer is true whatever number was stored.
    endpoints.telemetry.reportCrashBatch = [this](const RecordedRequest& request, const auto& logs) {
        const auto* caller = accounts_.callerOf(request.authorization());
        const std::optional<QString> user =
            caller ? std::optional(caller->userId.value_or(caller->authUserId)) : std::nullopt;
        const int stored = ingest(user, logs);
        std::printf("telemetry.reportCrashBatch: %d crash log(s)\n", stored);
        // Flushed at once, so that a process reading this output through a pipe sees the line
        // without waiting for the buffer to fill.
        std::fflush(stdout);
        return Response::json(true);
    };
    auto& admin = endpoints.telemetryAdmin;
    admin.getCrashIssueList = [this](const RecordedRequest&, std::optional<models::CrashIssueStatus> status,
                                     std::int64_t limit, std::int64_t offset) {
        // Statuses are held as enum names, so the filter is turned into the same text before it is
        // compared.
        return list(status ? std::optional(protocol::enumName(*status)) : std::nullopt, limit, offset);
    };
    admin.getCrashIssueDetail = [this](const RecordedRequest&, protocol::Uuid id) { return detail(id.toString()); };
    admin.getCrashIssueLogs = [this](const RecordedRequest&, protocol::Uuid id, std::int64_t limit, std::int64_t offset) {
        return issueLogs(id.toString(), limit, offset);
    };
    admin.appendCrashIssueNote = [this](const RecordedRequest& request, protocol::Uuid id, const QString& content) {
        return appendNote(request, id.toString(), content);
    };
    admin.updateCrashIssueStatus = [this](const RecordedRequest&, protocol::Uuid id, models::CrashIssueStatus status) {
        return updateStatus(id.toString(), protocol::enumName(status));
    };
    admin.reportCrashIssue = [this](const RecordedRequest& request, protocol::Uuid id, models::TriageDecision decision,
                                    const std::vector<models::FeedbackTagType>& tags,
                                    const std::optional<QString>& extraNotes) {
        QStringList tagNames;
        // Tags travel as their enum names too, and openBridgedCase joins them with commas.
        for (const auto tag : tags) tagNames << protocol::enumName(tag);
        return report(request, id.toString(), protocol::enumName(decision), tagNames, extraNotes);
    };
    // A known issue without a case answers null, which the client can tell from the refusal for an
    // unknown issue.
    admin.getLinkedFeedbackCaseId = [this](const RecordedRequest&, protocol::Uuid id) {
        const auto* issue = find(id.toString());
        if (!issue) return issueNotFound();
        return Response::json(textOrNull(issue->linkedFeedbackCaseId));
    };
}

// With nothing stored, or something other than an object, the model starts empty. Missing text
// becomes empty and missing numbers 0. Fingerprints are taken as saved, not computed again.
void CrashModel::load() {
    const auto stored = store_.load();
    if (!stored || !stored->is_object()) return;
    for (const auto& item : stored->value("logs", Json::array()))
        logs_.push_back(Log{.id = text(item, "id"),
                            .userId = optionalText(item, "userId"),
                            .appVersion = text(item, "appVersion"),
                            .osVersion = text(item, "osVersion"),
                            .deviceModel = text(item, "deviceModel"),
                            .errorMessage = text(item, "errorMessage"),
                            .stackTrace = text(item, "stackTrace"),
                            .fingerprint = text(item, "fingerprint"),
                            .issueId = text(item, "issueId"),
                            .occurredAtMs = item.value("occurredAtMs", std::int64_t{0}),
                            .createdAtMs = item.value("createdAtMs", std::int64_t{0})});
    for (const auto& item : stored->value("issues", Json::array())) {
        Issue issue{.id = text(item, "id"),
                    .fingerprint = text(item, "fingerprint"),
                    .sampleErrorMessage = text(item, "sampleErrorMessage"),
                    .status = text(item, "status"),
                    .linkedFeedbackCaseId = optionalText(item, "linkedFeedbackCaseId"),
                    .createdAtMs = item.value("createdAtMs", std::int64_t{0}),
                    .updatedAtMs = item.value("updatedAtMs", std::int64_t{0})};
        // Saved as null until the issue is first reported, so the type is checked before the
        // number is read.
        if (const auto at = item.find("lastReportedAtMs"); at != item.end() && at->is_number_integer())
            issue.lastReportedAtMs = at->get<std::int64_t>();
        for (const auto& note : item.value("notes", Json::array())) {
            issue.notes.push_back(Note{.id = note.value("id", std::int64_t{0}),
                                       .authorId = text(note, "authorId"),
                                       .content = text(note, "content"),
                                       .createdAtMs = note.value("createdAtMs", std::int64_t{0})});
            // The counter is not saved but raised past the highest id met: notes 1, 4 and 2 leave
            // it at 5, so a new note never repeats a stored id.
            nextNoteId_ = std::max(nextNoteId_, issue.notes.back().id + 1);
        }
        issues_.push_back(std::move(issue));
    }
}

// Writes the whole state anew after a change, and does no work when the store is not durable. The
// keys must match those load reads, because a renamed one would silently come back as its default.
void CrashModel::save() const {
    if (!store_.isDurable()) return;
    Json logs = Json::array();
    for (const auto& log : logs_)
        logs.push_back(Json{{"id", utf8(log.id)},
                            {"userId", textOrNull(log.userId)},
                            {"appVersion", utf8(log.appVersion)},
                            {"osVersion", utf8(log.osVersion)},
                            {"deviceModel", utf8(log.deviceModel)},
                            {"errorMessage", utf8(log.errorMessage)},
                            {"stackTrace", utf8(log.stackTrace)},
                            {"fingerprint", utf8(log.fingerprint)},
                            {"issueId", utf8(log.issueId)},
                            {"occurredAtMs", log.occurredAtMs},
                            {"createdAtMs", log.createdAtMs}});
    Json issues = Json::array();
    for (const auto& issue : issues_) {
        Json notes = Json::array();
        for (const auto& note : issue.notes)
            notes.push_back(Json{{"id", note.id},
                                 {"authorId", utf8(note.authorId)},
                                 {"content", utf8(note.content)},
                                 {"createdAtMs", note.createdAtMs}});
        issues.push_back(Json{{"id", utf8(issue.id)},
                              {"fingerprint", utf8(issue.fingerprint)},
                              {"sampleErrorMessage", utf8(issue.sampleErrorMessage)},
                              {"status", utf8(issue.status)},
                              {"linkedFeedbackCaseId", textOrNull(issue.linkedFeedbackCaseId)},
                              {"lastReportedAtMs", issue.lastReportedAtMs ? Json(*issue.lastReportedAtMs) : Json(nullptr)},
                              {"createdAtMs", issue.createdAtMs},
                              {"updatedAtMs", issue.updatedAtMs},
                              {"notes", std::move(notes)}});
    }
    // Logs and issues go out in one document, so a log's issueId is stored together with the issue
    // it names.
    store_.save(Json{{"logs", std::move(logs)}, {"issues", std::move(issues)}});
}

}  // namespace testing_support
