#pragma once

#include "protocol/models/feedback.h"
#include "protocol/models/reports_crashes.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace app::server {
class ServerClient;
}

// The server calls of feedback cases and content reports, over the
// generated callers: the pages the client asks for and the arguments it
// always sends as null are written here once.
namespace community::feedback::calls {

namespace models = protocol::models;
using app::server::ServerClient;

// Only the first page of each list is ever loaded.
inline constexpr int kCasePageSize = 100;
inline constexpr int kReportPageSize = 20;

// feedback.getMyCases with limit 100, offset 0.
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::FeedbackCase>>> getMyCases(ServerClient& client);
// feedback.createCase with a plain-text body (contentRichDelta null).
[[nodiscard]] QCoro::Task<models::Ptr<models::FeedbackCase>> createCase(ServerClient& client, QString title,
                                                                       QString content,
                                                                       std::vector<models::FeedbackTagType> tags);
[[nodiscard]] QCoro::Task<models::Ptr<models::FeedbackCase>> getCaseDetail(ServerClient& client, protocol::Uuid caseId);
// Null when the case has no brief.
[[nodiscard]] QCoro::Task<models::Ptr<models::AiRootCauseBrief>> getLatestBrief(ServerClient& client,
                                                                               protocol::Uuid caseId);
// feedback.appendMyMessage of plain text: no rich delta, mentions or attachments.
[[nodiscard]] QCoro::Task<models::Ptr<models::FeedbackMessage>> appendMyMessage(ServerClient& client,
                                                                               protocol::Uuid caseId, QString content);
[[nodiscard]] QCoro::Task<models::Ptr<models::FeedbackCase>> closeCaseByUser(ServerClient& client,
                                                                            protocol::Uuid caseId);

[[nodiscard]] QCoro::Task<models::Ptr<models::UgcContentReport>> submitReport(
    ServerClient& client, models::Ptr<models::CreateUgcReportRequest> request);
// ugcReport.listMyReports with limit 20, offset 0.
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::UgcContentReport>>> listMyReports(ServerClient& client);

}  // namespace community::feedback::calls
