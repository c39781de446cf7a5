#pragma once

#include "platform/async/timer.h"
#include "platform/ui/dialog.h"
#include "protocol/models/moderation.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
}

// Where moderation of one product stands: the state, the finished tasks and,
// for a rejected or suspicious product, each finding.
namespace library::publish {

class ModerationStatusDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    ModerationStatusDialog(platform::state::Container& container, std::int64_t spectrumProductId,
                           bool autoRefreshWhilePending, QWidget* parent = nullptr);

    // A new request; the one before it is superseded.
    void reload();
    [[nodiscard]] int reloadCount() const { return reloadCount_; }
    // A refresh is waiting on the 3 s timer.
    [[nodiscard]] bool isRefreshArmed() const { return refresh_.isActive(); }

    static constexpr auto kRefreshDelay = std::chrono::milliseconds(3000);

private:
    QCoro::Task<> request(int generation);
    // Shows the latest request's state.
    void present();
    void armRefresh();

    platform::state::Container& container_;
    std::int64_t productId_;
    bool autoRefresh_;
    int reloadCount_ = 0;
    bool finished_ = false;
    protocol::models::Ptr<protocol::models::ModerationStatusDetail> detail_;
    QWidget* buttons_;
    platform::async::OneShotTimer refresh_;
};

// Opens the dialog modally over `context`; done when it closes.
QCoro::Task<> showModerationStatusDialog(QWidget* context, platform::state::Container& container,
                                         std::int64_t spectrumProductId, bool autoRefreshWhilePending = false);

}  // namespace library::publish
