#pragma once

#include "platform/ui/overlay_host.h"

namespace app::shell {

// The page's own layer for dialogs, sheets and the command palette: the
// palette host and the routed page inside it sit under it, and whatever they
// open floats over them here.
class ShellNavigator : public platform::ui::OverlayHost {
    Q_OBJECT

public:
    explicit ShellNavigator(QWidget* child, QWidget* parent = nullptr);

    // The nearest shell navigator around `widget`, or nullptr.
    [[nodiscard]] static ShellNavigator* of(const QWidget* widget);
};

}  // namespace app::shell
