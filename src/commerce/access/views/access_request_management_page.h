#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <set>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace protocol::models {
class SpectrumAccessRequest;
}

class QVBoxLayout;

namespace commerce::access::views {

// "访问申请": the pending requests to the author's products, each with
// "拒绝" and "批准"; a shortfall opens the recharge; the list reloads after
// every review.
class AccessRequestManagementPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AccessRequestManagementPage(platform::state::Container& container, QWidget* parent = nullptr);

    // Reviews one request; a second review of the same request while the
    // first runs does nothing.
    QCoro::Task<> reviewRequest(const protocol::models::SpectrumAccessRequest& request, bool approved);
    [[nodiscard]] const std::set<std::int64_t>& reviewingIds() const { return reviewingIds_; }

private:
    void update();

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    std::set<std::int64_t> reviewingIds_;
};

}  // namespace commerce::access::views
