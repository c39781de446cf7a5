#pragma once

#include "platform/state/container.h"

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace platform::state {

// Lets a widget watch providers. The update function reads them through
// watch(); when any of them changes it runs again, and what a run no longer
// watches is let go. The watcher is a child of the widget, so destroying the
// widget ends every subscription.
//
//     MindMapView::MindMapView(Container& container, QWidget* parent) : QWidget(parent) {
//         watcher_ = new ProviderWatcher(this, container, [this] { updateFromState(); });
//         watcher_->refresh();
//     }
//     void MindMapView::updateFromState() {
//         const auto map = watcher_->watch(productMindMapProvider(productId_));
//         title_->setText(watcher_->watch(userProvider.select(&User::name)));
//         ...
//     }
//
// The update runs synchronously, right after the change; a change made by the
// update itself runs it once more after it returns.
class ProviderWatcher final : public QObject {
public:
    ProviderWatcher(QWidget* widget, Container& container, std::function<void()> update);
    ~ProviderWatcher() override;

    // The provider's value; a change of it (of the selected part, for a
    // selection) runs the update again. Rethrows the failure of a sync build.
    template <detail::Watchable P>
    typename P::Value watch(const P& provider) {
        auto subscription = container_->listen(provider, [this](const typename P::Value&) { changed(); },
                                               [this](std::exception_ptr) { changed(); });
        (inRun_ ? next_ : current_).push_back(std::move(subscription));
        return container_->read(provider);
    }

    // Runs the update now and watches what it reads.
    void refresh();

    [[nodiscard]] Container& container() const { return *container_; }

private:
    void changed();

    Container* container_;
    std::function<void()> update_;
    std::vector<Subscription> current_;
    std::vector<Subscription> next_;
    bool inRun_ = false;
    bool again_ = false;
};

}  // namespace platform::state
