#pragma once

#include "app/shared_views/small_shared_views.h"
#include "platform/state/async_value.h"
#include "platform/ui/label.h"

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace commerce::analytics::views {

// A page's body that follows providers: `build` reads them through the
// watcher and returns what to show. Every change builds it again; the new
// widget takes the old one's place, and the old goes after the event (a
// press inside it may still be running).
class SwappingBody : public QWidget {
    Q_OBJECT

public:
    using Build = std::function<QWidget*(platform::state::ProviderWatcher& watcher)>;
    SwappingBody(platform::state::Container& container, Build build, QWidget* parent = nullptr);

    // Builds again (the page's own state changed).
    void rebuild();
    [[nodiscard]] QWidget* current() const { return current_; }

private:
    void update();

    Build build_;
    QVBoxLayout* column_;
    QWidget* current_ = nullptr;
    platform::state::ProviderWatcher* watcher_;
};

// Skeleton rows under a key, the loading look of the drill-down bodies.
[[nodiscard]] QWidget* skeletonOf(const QString& key, int rows = 4);

// One provider's value as a view: the skeleton while it loads, the shared
// error view after a failure, else `build` of the value.
template <class T, class Skeleton, class Build>
[[nodiscard]] QWidget* asyncView(const platform::state::AsyncValue<T>& value, Skeleton skeleton, Build build) {
    if (const auto* loaded = value.valueOrNull(); loaded && !value.isLoading()) return build(*loaded);
    if (value.hasError() && !value.isLoading())
        return new app::shared_views::AsyncErrorView(value.error(), value.stackTrace());
    return skeleton();
}

// The shell of a route over a loaded list, everything centred: a skeleton
// keyed `skeletonKey` while it loads, the error, `show` of the item `find`
// gives, else "未找到题谱数据".
template <class T, class Find, class Show>
[[nodiscard]] QWidget* routeShell(const platform::state::AsyncValue<T>& list, const QString& skeletonKey, Find find,
                                  Show show) {
    using app::shared_views::CenteredMessageFrame;
    if (const auto* loaded = list.valueOrNull(); loaded && !list.isLoading()) {
        if (const auto item = find(*loaded)) return show(item);
        return new CenteredMessageFrame(new platform::ui::Label(QStringLiteral("未找到题谱数据")));
    }
    if (list.hasError() && !list.isLoading())
        return new CenteredMessageFrame(new app::shared_views::AsyncErrorView(list.error(), list.stackTrace()));
    return new CenteredMessageFrame(skeletonOf(skeletonKey));
}

}  // namespace commerce::analytics::views
