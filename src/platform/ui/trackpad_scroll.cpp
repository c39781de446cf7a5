/*
 * Classifies a wheel event by its device, falling back on the scroll phase when no touchpad is
 * reported.
 */
#include "platform/ui/trackpad_scroll.h"

#include <QInputDevice>
#include <QWheelEvent>

namespace platform::ui {

bool isTrackpadScroll(const QWheelEvent& event) {
    return (event.device() && event.device()->type() == QInputDevice::DeviceType::TouchPad) ||
           event.phase() != Qt::NoScrollPhase;
}

}  // namespace platform::ui
