#pragma once

#include "platform/state/async_notifier.h"
#include "protocol/models/feedback.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace community::feedback {

namespace models = protocol::models;

using FeedbackCases = std::vector<models::Ptr<models::FeedbackCase>>;

// The user's own cases in the server's order; only the first 100. Dropped
// when no view watches it, so each visit of the centre loads them again.
class MyFeedbackCasesNotifier final : public platform::state::AsyncNotifier<FeedbackCases> {
public:
    QCoro::Task<FeedbackCases> build() override;
    // Loads again without passing through loading. With a list shown a
    // failure is logged, the list kept and the failure thrown; without one
    // the error becomes the value.
    QCoro::Task<> refresh();
    // Files a case; a shown list gets it in front at once, and a refresh
    // runs in the background.
    QCoro::Task<models::Ptr<models::FeedbackCase>> createCase(QString title, QString content,
                                                             std::vector<models::FeedbackTagType> tags);
};

extern const platform::state::AsyncNotifierProvider<MyFeedbackCasesNotifier> myFeedbackCasesProvider;

}  // namespace community::feedback
