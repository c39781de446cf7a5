#include "app/dialogs/pop_captured_route.h"

#include "platform/ui/overlay_host.h"

#include <QPointer>

namespace app::dialogs {

std::function<void()> popCapturedRoute(QWidget* context) {
    // The host is looked up at the tap: a dialog's buttons are made before
    // the dialog reaches its host.
    return [context = QPointer<QWidget>(context)] {
        if (!context) return;
        auto* host = platform::ui::OverlayHost::of(context);
        if (!host) return;
        if (auto* top = host->topModal()) top->close();
    };
}

}  // namespace app::dialogs
