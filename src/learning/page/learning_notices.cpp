#include "learning/page/learning_notices.h"

#include "protocol/error_record_failure.h"

namespace learning::page {

QCoro::Task<bool> showRestrictionNotice(LearningContextPtr context, models::DegradeLevel level,
                                        std::optional<models::ErrorType> errorType, models::LearningMode mode,
                                        RestrictionScene scene) {
    if (!isShown(context)) co_return false;
    const auto pressed = co_await context->prompts->showRestrictionDialog(
        restrictionNoticeFor(level, errorType, mode, scene));
    co_return pressed == QString::fromUtf8(kGoToReviewLabel);
}

void showLearningToast(const LearningContextPtr& context, const QString& title, const QString& description) {
    if (isShown(context)) context->prompts->toast(title, description);
}

std::optional<models::ErrorType> serverErrorTypeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const models::ServerException& server) {
        return server.errorType();
    } catch (const protocol::ErrorRecordFailure& failure) {
        if (const auto server = failure.recordAs<models::ServerException>()) return server->errorType();
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace learning::page
