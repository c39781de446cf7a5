#pragma once

#include "learning/page/learning_prompts.h"
#include "learning/page/restriction_notice.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace learning::page {

namespace models = protocol::models;

// The restriction dialog for these four values, while the context shows;
// waits until it closes. True when the reader pressed "去复习".
[[nodiscard]] QCoro::Task<bool> showRestrictionNotice(LearningContextPtr context, models::DegradeLevel level,
                                                      std::optional<models::ErrorType> errorType,
                                                      models::LearningMode mode, RestrictionScene scene);

// A toast with both texts while the context shows; otherwise nothing.
void showLearningToast(const LearningContextPtr& context, const QString& title, const QString& description);

// The error type of a ServerException the call failed with (thrown as it
// is or carried by the wire's error record); none for any other failure.
[[nodiscard]] std::optional<models::ErrorType> serverErrorTypeOf(const std::exception_ptr& error);

}  // namespace learning::page
