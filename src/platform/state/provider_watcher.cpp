#include "platform/state/provider_watcher.h"

#include "platform/async/unawaited.h"
#include "platform/core/failure.h"

#include <QWidget>

#include <utility>

namespace platform::state {

namespace {
// An update that changes what it watches each time would otherwise loop.
constexpr int kMaxRunsPerChange = 8;
}  // namespace

ProviderWatcher::ProviderWatcher(QWidget* widget, Container& container, std::function<void()> update)
    : QObject(widget), container_(&container), update_(std::move(update)) {}

ProviderWatcher::~ProviderWatcher() = default;

void ProviderWatcher::refresh() {
    if (inRun_) {
        again_ = true;
        return;
    }
    int runs = 0;
    do {
        again_ = false;
        inRun_ = true;
        next_.clear();
        try {
            update_();
        } catch (...) {
            async::reportUnhandledError(std::current_exception(), QStringLiteral("update of a widget watching providers"));
        }
        inRun_ = false;
        // The new subscriptions are open before the old ones close, so a
        // state watched in both runs never looks unused in between.
        std::swap(current_, next_);
        next_.clear();
    } while (again_ && ++runs < kMaxRunsPerChange);
    if (again_) {
        again_ = false;
        async::reportUnhandledError(
            std::make_exception_ptr(StateError(QStringLiteral("A widget's update keeps changing the providers it watches."))),
            QStringLiteral("update of a widget watching providers"));
    }
}

void ProviderWatcher::changed() {
    if (container_->isDisposed()) return;
    refresh();
}

}  // namespace platform::state
