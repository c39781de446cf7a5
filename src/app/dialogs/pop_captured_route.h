#pragma once

#include <functional>

class QWidget;

namespace app::dialogs {

// The tap handler of close and cancel buttons in dialogs and sheets: closes
// the top route of the overlay host above `context` (the dialog or sheet it
// sits in). Does nothing once the view is gone.
[[nodiscard]] std::function<void()> popCapturedRoute(QWidget* context);

}  // namespace app::dialogs
