#pragma once

#include "app/pointer/pointer_kind.h"
#include "learning/blackboard/blackboard_stroke.h"
#include "learning/presentation/blackboard_mode.h"

#include <QPointF>

#include <optional>

class QEvent;
class QPointerEvent;

// The rules every drawing surface applies: which pointers draw in which
// mode, and how an event becomes a stroke point.
namespace learning {

using app::pointer::BlackboardPointerProfile;
using app::pointer::PointerDeviceKind;

[[nodiscard]] BlackboardPointerProfile resolveBlackboardPointerProfile(BlackboardMode mode);
[[nodiscard]] bool blackboardPointerAllowed(BlackboardPointerProfile profile, std::optional<PointerDeviceKind> kind);

// The pointer kind an event comes from, none for events of no pointer.
[[nodiscard]] std::optional<PointerDeviceKind> pointerKindOf(const QEvent& event);
// The stylus's eraser end.
[[nodiscard]] bool isInvertedStylus(const QEvent& event);

// Pressure only from devices that report it, clamped to 0 … 1 when above 0,
// else 0.5; a mouse (which Qt reports at 1.0 while pressed) gives 0.5, so
// its strokes get simulated pressure.
[[nodiscard]] BlackboardPoint blackboardStrokePoint(QPointF boardPosition, const QPointerEvent& event);
[[nodiscard]] BlackboardPoint blackboardStrokePoint(QPointF boardPosition, std::optional<double> reportedPressure);

// Outer ink is kept in the coordinates of the scrolled body.
[[nodiscard]] QPointF toBoardPosition(QPointF paintOffset, BlackboardLayerKind layer, QPointF local);

}  // namespace learning
