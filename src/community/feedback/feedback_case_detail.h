#pragma once

#include "platform/async/timer.h"
#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "protocol/models/feedback.h"
#include "protocol/uuid.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace community::feedback {

namespace models = protocol::models;

// The family key of a case: its id's text trimmed and lower-cased, so that
// the route's id and a stream event's id name the same provider.
[[nodiscard]] QString feedbackCaseKey(const QString& caseId);

// A case with its messages and its latest brief (null when there is none or
// it failed to load).
struct FeedbackCaseDetailState {
    models::Ptr<models::FeedbackCase> feedbackCase;
    models::Ptr<models::AiRootCauseBrief> brief;

    friend bool operator==(const FeedbackCaseDetailState&, const FeedbackCaseDetailState&) = default;
};

// One case seen by its submitter, reloaded every 15 s while something
// watches it (a tick while the last one runs does nothing), and after each
// action together with the user's case list.
class FeedbackCaseDetail final : public platform::state::FamilyAsyncNotifier<FeedbackCaseDetailState, QString> {
public:
    static constexpr std::chrono::milliseconds kRefreshInterval{15000};

    QCoro::Task<FeedbackCaseDetailState> build() override;
    // Loads again without passing through loading. With a case shown a
    // failure is logged, the case kept and the failure thrown; without one
    // the error becomes the value.
    QCoro::Task<> refresh();
    // The brief, or null after logging a failure.
    QCoro::Task<models::Ptr<models::AiRootCauseBrief>> fetchBrief(protocol::Uuid caseId);
    // The loaded case's id, else the key's.
    [[nodiscard]] protocol::Uuid actionCaseId() const;
    QCoro::Task<> appendMessage(QString content);
    QCoro::Task<> closeCase();
    // The case, then the user's list; failures are logged only.
    QCoro::Task<> refreshAfterAction();

    [[nodiscard]] bool isTimerActive() const { return timer_ && timer_->isActive(); }

private:
    // The key as a case id; a StateError "无效反馈编号：…" when it is none.
    [[nodiscard]] protocol::Uuid checkedCaseId() const;
    QCoro::Task<FeedbackCaseDetailState> load(protocol::Uuid caseId);
    QCoro::Task<> tick();

    std::shared_ptr<platform::async::PeriodicTimer> timer_;
    bool inFlight_ = false;
};

extern const platform::state::Family<QString, platform::state::AsyncNotifierProvider<FeedbackCaseDetail>>
    feedbackCaseDetailProvider;

}  // namespace community::feedback
