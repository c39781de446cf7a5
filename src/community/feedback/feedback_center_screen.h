#pragma once

#include "community/feedback/create_feedback_dialog.h"
#include "platform/ui/themed.h"
#include "protocol/models/feedback.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class PullToRefresh;
}

namespace community::feedback {

// "/feedback", "反馈中心": the information banner, the general report, and
// the user's cases (skeleton, failure with "重试", the empty notice, or the
// list) with "新建反馈". A creation that fails keeps what was typed: the next
// "新建反馈" opens with it.
class FeedbackCenterScreen : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit FeedbackCenterScreen(platform::state::Container& container, QWidget* parent = nullptr);

    QCoro::Task<> createNewCase();
    QCoro::Task<> openCase(protocol::models::Ptr<protocol::models::FeedbackCase> feedbackCase);
    QCoro::Task<> pullRefresh();

    [[nodiscard]] platform::ui::PullToRefresh* pullToRefresh() const { return pull_; }
    // What the next "新建反馈" opens with.
    [[nodiscard]] const FeedbackDraft& pendingDraft() const { return draft_; }

private:
    void update();
    void showList(QWidget* content);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::PullToRefresh* pull_;
    QVBoxLayout* listArea_;
    QWidget* list_ = nullptr;
    FeedbackDraft draft_;
};

}  // namespace community::feedback
