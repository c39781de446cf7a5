/*
 * A checkbox kept in step with a provider: the watcher carries the provider's value to the box,
 * and a toggle of the box goes back through the container.
 */
#pragma once

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class Checkbox;
}

namespace mindmap::canvas {

// "显示排序": a checkbox that shows and switches showNodeIndexProvider.
class ShowNodeOrderToggle : public QWidget {
    Q_OBJECT

public:
    explicit ShowNodeOrderToggle(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Checkbox* checkbox() const { return checkbox_; }

private:
    // Held by reference, so the container must outlive the widget.
    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::Checkbox* checkbox_;
};

}  // namespace mindmap::canvas
