#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace app::router {

// What a back button does: pops the router's top page when the router around
// `context` can pop (a top page with a pop guard is told instead and nothing
// pops); otherwise asks the nearest overlay host (the navigator
// of dialogs and sheets) to close its top route if that route allows it.
// True when something was popped; false, changing nothing, when neither is
// there or nothing could go.
[[nodiscard]] QCoro::Task<bool> popRouteOrNavigator(QWidget* context);

}  // namespace app::router
