#pragma once

#include "app/dialogs/single_child_widget.h"

namespace platform::state {
class Container;
}

namespace app::dialogs {

// Places a state container around the views below it, without owning it.
// Views and dialogs find the container of the tree they sit in through
// containerOf. The root view makes one per root container.
class ProviderScope : public SingleChildWidget {
    Q_OBJECT

public:
    explicit ProviderScope(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] platform::state::Container& container() const { return *container_; }

    // The nearest scope around `widget` (or the widget itself), or nullptr.
    [[nodiscard]] static ProviderScope* of(const QWidget* widget);
    // Its container, or nullptr.
    [[nodiscard]] static platform::state::Container* containerOf(const QWidget* widget);

private:
    platform::state::Container* container_;
};

}  // namespace app::dialogs
