#pragma once

#include <functional>

class QEvent;

namespace app::pointer {

// The slot the application's notify override consults before dispatching a
// pointer event. It lives in this header alone so that the application can
// consult it without linking the pointer library; the tracking fills it.
using PointerDispatch = std::function<bool(QEvent* event, const std::function<bool()>& dispatch)>;

inline PointerDispatch& pointerDispatchHook() {
    static PointerDispatch hook;
    return hook;
}

}  // namespace app::pointer
