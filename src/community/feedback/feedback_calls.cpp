/*
 * Forwards feedback-case and content-report requests to the callers reached through ServerClient,
 * filling in the page limits and the optional arguments left empty. It keeps no state and catches
 * nothing, so a failed call throws out of the returned task to whoever awaits it.
 */
#include "community/feedback/feedback_calls.h"

#include "app/server/server_client.h"

namespace community::feedback::calls {

QCoro::Task<std::vector<models::Ptr<models::FeedbackCase>>> getMyCases(ServerClient& client) {
    // Only plain numbers are passed on, so no local has to outlive the return and the inner task
    // can be handed back as it is.
    return client.feedback().getMyCases(kCasePageSize, 0);
}

QCoro::Task<models::Ptr<models::FeedbackCase>> createCase(ServerClient& client, QString title, QString content,
                                                         std::vector<models::FeedbackTagType> tags) {
    // As a coroutine this holds title, content and tags in its own frame until the awaited call
    // ends. Returning the inner task directly would destroy them as soon as this function
    // returned.
    co_return co_await client.feedback().createCase(title, content, tags, std::nullopt);
}

QCoro::Task<models::Ptr<models::FeedbackCase>> getCaseDetail(ServerClient& client, protocol::Uuid caseId) {
    return client.feedback().getCaseDetail(caseId);
}

QCoro::Task<models::Ptr<models::AiRootCauseBrief>> getLatestBrief(ServerClient& client, protocol::Uuid caseId) {
    return client.feedback().getLatestBrief(caseId);
}

QCoro::Task<models::Ptr<models::FeedbackMessage>> appendMyMessage(ServerClient& client, protocol::Uuid caseId,
                                                                 QString content) {
    co_return co_await client.feedback().appendMyMessage(caseId, content, std::nullopt, std::nullopt, std::nullopt);
}

QCoro::Task<models::Ptr<models::FeedbackCase>> closeCaseByUser(ServerClient& client, protocol::Uuid caseId) {
    return client.feedback().closeCaseByUser(caseId);
}

QCoro::Task<models::Ptr<models::UgcContentReport>> submitReport(ServerClient& client,
                                                               models::Ptr<models::CreateUgcReportRequest> request) {
    // The frame keeps request until the call is done, as in createCase().
    co_return co_await client.ugcReport().submitReport(request);
}

QCoro::Task<std::vector<models::Ptr<models::UgcContentReport>>> listMyReports(ServerClient& client) {
    return client.ugcReport().listMyReports(kReportPageSize, 0);
}

}  // namespace community::feedback::calls
