/*
 * Shows dialogs and toasts through the context's prompts as long as the context is shown, and
 * reads the server's error type out of a failure.
 */
#include "learning/page/learning_notices.h"

#include "protocol/error_record_failure.h"

namespace learning::page {

QCoro::Task<bool> showRestrictionNotice(LearningContextPtr context, models::DegradeLevel level,
                                        std::optional<models::ErrorType> errorType, models::LearningMode mode,
                                        RestrictionScene scene) {
    if (!isShown(context)) co_return false;
    const auto pressed = co_await context->prompts->showRestrictionDialog(
        restrictionNoticeFor(level, errorType, mode, scene));
    // The dialog answers with a label, so its review button has to carry exactly kGoToReviewLabel;
    // any other answer gives false.
    co_return pressed == QString::fromUtf8(kGoToReviewLabel);
}

void showLearningToast(const LearningContextPtr& context, const QString& title, const QString& description) {
    if (isShown(context)) context->prompts->toast(title, description);
}

std::optional<models::ErrorType> serverErrorTypeOf(const std::exception_ptr& error) {
    if (const auto server = protocol::errorRecordOf<models::ServerException>(error)) return server->errorType();
    return std::nullopt;
}

}  // namespace learning::page
