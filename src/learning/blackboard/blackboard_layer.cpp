/*
 * Turns mouse, tablet and touch events bound for the covered widgets into board strokes, and
 * paints the ink the controller holds for this layer. The application event filter reduces an
 * event to a Pointer, handle() sorts it by phase, and the press, move and end steps pass the
 * stroke to the controller, whose notifications come back as repaints. activePointer_ ties these
 * steps together: an accepted press sets it, and later moves and releases count only if their id
 * matches. The default config has input off, so setConfig must come before any stroke.
 */
#include "learning/blackboard/blackboard_layer.h"

#include "app/pointer/pointer_kind.h"
#include "learning/blackboard/blackboard_controller.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

namespace learning {

namespace {

// One id per pointer of a device: Qt gives test and some real devices no
// unique id, so the device object itself tells them apart.
std::int64_t pointerIdOf(const QPointerEvent& event) {
    // The point id is added to the scaled device address: address 1000 with point 2 gives 31002.
    // Press, move and release must yield the same id, or the stroke would lose its pointer. An
    // event without points counts as point 0.
    const auto device = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(event.pointingDevice()));
    const auto point = event.pointCount() > 0 ? static_cast<std::int64_t>(event.points().front().id()) : 0;
    return device * 31 + point;
}

}  // namespace

BlackboardLayer::BlackboardLayer(BlackboardController& controller, QWidget* covered, QWidget* parent)
    : QWidget(parent), controller_(controller), covered_(covered) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // The filter sees events for the whole application, so covers() has to narrow them down first.
    qApp->installEventFilter(this);
    listening_ = controller_.addListener([this] { repaintFor(); });
}

BlackboardLayer::~BlackboardLayer() {
    // This may still call the controller, which is held by reference and so must outlive the
    // layer.
    endStroke();
    if (config_.layer == BlackboardLayerKind::inner) app::pointer::setInnerBoardRegion(std::nullopt);
}

void BlackboardLayer::setConfig(BlackboardLayerConfig config) {
    // Both old values must be read before config_ is replaced, as the checks below compare old
    // with new.
    const bool wasActive = active();
    const auto oldKind = config_.layer;
    config_ = std::move(config);
    // publishInnerRegion() returns early for an outer layer, so a layer that stops being inner has
    // to withdraw its region here.
    if (oldKind == BlackboardLayerKind::inner && config_.layer != BlackboardLayerKind::inner)
        app::pointer::setInnerBoardRegion(std::nullopt);
    publishInnerRegion();
    if (!hasInputSlot()) endStroke();
    if (wasActive && !active() && activePointer_) {
        // A mode switch mid-stroke ends the stroke after the frame, if the
        // layer is still shown and the stroke still runs.
        const auto pointer = activePointer_;
        // Passing this as context drops the call if the layer is destroyed first. The captured id
        // keeps the call from ending a stroke that another pointer has begun meanwhile.
        QTimer::singleShot(0, this, [this, pointer] {
            if (isVisible() && activePointer_ == pointer) endStroke(pointer);
        });
    }
    update();
}

void BlackboardLayer::publishInnerRegion() {
    if (config_.layer != BlackboardLayerKind::inner) return;
    if (usable(config_.region)) {
        const auto& r = *config_.region;
        // The region goes out as edges, not as a size: a rectangle at 10, 20 that is 100 wide and
        // 50 high becomes 10, 20, 110, 70.
        app::pointer::setInnerBoardRegion(app::pointer::BoardRect{r.left(), r.top(), r.right(), r.bottom()});
    } else {
        app::pointer::setInnerBoardRegion(std::nullopt);
    }
}

bool BlackboardLayer::hasInputSlot() const {
    return !(config_.layer == BlackboardLayerKind::inner && config_.requireRegion && !usable(config_.region));
}

// Tested at the press and again on each move of a stroke. It leaves out the extra pass-through
// areas and the layer's own bounds, so a running stroke may cross either.
bool BlackboardLayer::blockedAt(QPointF local) const {
    if (config_.passThroughRect && config_.passThroughRect->contains(local)) return true;
    if (config_.layer == BlackboardLayerKind::inner && config_.requireRegion && !usable(config_.region)) return true;
    if (usable(config_.region) && !config_.region->contains(local)) return true;
    return false;
}

// Decides whether a press or wheel signal belongs to the board at all. It ignores strokesVisible,
// so with hidden strokes a press is still taken, but pointerDown() draws nothing.
bool BlackboardLayer::takesNewPointerAt(QPointF local) const {
    if (!config_.inputEnabled || !hasInputSlot()) return false;
    // toPoint() rounds to the nearest pixel: in a layer 100 wide, x = 99.4 is inside and x = 99.6
    // becomes 100, outside.
    if (!rect().contains(local.toPoint())) return false;
    if (config_.layer == BlackboardLayerKind::outer) {
        if (config_.passThroughRect && config_.passThroughRect->contains(local)) return false;
        for (const auto& extra : config_.extraPassThroughRects)
            if (extra.contains(local)) return false;
    }
    if (usable(config_.region) && !config_.region->contains(local)) return false;
    return true;
}

bool BlackboardLayer::covers(QObject* watched) const {
    // covered_ becomes null when its widget is destroyed, and from then on nothing is taken.
    if (!covered_ || !isVisible()) return false;
    for (auto* object = watched; object; object = object->parent())
        if (object == covered_) return true;
    return false;
}

bool BlackboardLayer::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || !covers(watched)) return false;
    Pointer pointer{};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case the second of two
    // quick strokes would not start.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // A move with no button held is hover, which can never extend a stroke.
        if (event->type() == QEvent::MouseMove)
            pointer.phase = mouse.buttons() == Qt::NoButton ? Pointer::hover : Pointer::move;
        else
            pointer.phase = event->type() == QEvent::MouseButtonRelease ? Pointer::up : Pointer::down;
        if (pointer.phase == Pointer::down && mouse.button() != Qt::LeftButton) return false;
        pointer.global = mouse.globalPosition();
        pointer.id = pointerIdOf(mouse);
        break;
    }
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        const auto& tablet = static_cast<const QTabletEvent&>(*event);
        pointer.phase = event->type() == QEvent::TabletPress     ? Pointer::down
                        : event->type() == QEvent::TabletRelease ? Pointer::up
                        : tablet.buttons() == Qt::NoButton       ? Pointer::hover
                                                                 : Pointer::move;
        pointer.global = tablet.globalPosition();
        pointer.id = pointerIdOf(tablet);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto& touch = static_cast<const QTouchEvent&>(*event);
        // The first point is read below, so an event without points has to leave here.
        if (touch.pointCount() == 0) return false;
        pointer.phase = event->type() == QEvent::TouchBegin    ? Pointer::down
                        : event->type() == QEvent::TouchEnd    ? Pointer::up
                        : event->type() == QEvent::TouchCancel ? Pointer::cancel
                                                               : Pointer::move;
        pointer.global = touch.points().front().globalPosition();
        pointer.id = pointerIdOf(touch);
        break;
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<QWheelEvent&>(*event);
        const auto local = mapFromGlobal(wheel.globalPosition());
        // Without a callback the wheel goes to the widget beneath. With one, the event is consumed
        // whatever the callback does with it.
        if (config_.onPointerSignal && takesNewPointerAt(local)) {
            config_.onPointerSignal(static_cast<QWheelEvent*>(event));
            return true;
        }
        return false;
    }
    case QEvent::Leave:
        // Leaving a child for another part of the covered widget is not leaving the board, so only
        // the covered widget's own event clears the cursor.
        if (watched == covered_ && hovering_) {
            hovering_ = false;
            hoverPosition_.reset();
            update();
        }
        return false;
    default:
        return false;
    }
    pointer.kind = pointerKindOf(*event);
    // The event may be addressed to any descendant of the covered widget, so its position reaches
    // layer coordinates by way of the global one.
    pointer.local = mapFromGlobal(pointer.global);
    const bool taken = handle(pointer, *event);
    if (taken) event->accept();
    return taken;
}

bool BlackboardLayer::handle(const Pointer& pointer, const QEvent& event) {
    if (pointer.phase == Pointer::hover) {
        const bool over = rect().contains(pointer.local.toPoint());
        if (over != hovering_ || (over && hoverPosition_ != pointer.global)) {
            hovering_ = over;
            hoverPosition_ = over ? std::optional(pointer.global) : std::nullopt;
            if (controller_.tool() == BlackboardTool::eraser) update();
        }
        // Hover is only observed, so the widgets beneath keep their own hover behaviour.
        return false;
    }
    // With no stroke running this is false for every id, so stray moves and releases pass through.
    const bool mine = activePointer_ == pointer.id;
    switch (pointer.phase) {
    case Pointer::down:
        if (!takesNewPointerAt(pointer.local)) return false;
        // Touch on the board is taken and does nothing.
        pointerDown(pointer, event);
        return true;
    case Pointer::move:
        if (!mine) return false;
        pointerMove(pointer, event);
        return true;
    case Pointer::up:
    case Pointer::cancel:
        if (!mine) return false;
        endStroke(pointer.id);
        return true;
    default:
        return false;
    }
}

// The press already counts as taken when this runs, so an early return means it draws nothing, not
// that the content receives it.
void BlackboardLayer::pointerDown(const Pointer& pointer, const QEvent& event) {
    if (!active()) return;
    if (!blackboardPointerAllowed(config_.inputEnabled ? config_.profile : BlackboardPointerProfile::disabled, pointer.kind))
        return;
    if (blockedAt(pointer.local)) return;
    // One stroke runs at a time; a second pointer is swallowed until the first has ended.
    if (activePointer_ && *activePointer_ != pointer.id) return;
    activePointer_ = pointer.id;
    // The eraser must be in place before beginStroke(), and the flag tells endStroke() to put the
    // former tool back.
    if (pointer.kind == PointerDeviceKind::invertedStylus) {
        controller_.beginTemporaryEraser();
        toolOverridden_ = true;
    }
    controller_.markDrawingLayer(true, config_.layer);
    const auto board = toBoardPosition(config_.paintOffset, config_.layer, pointer.local);
    // The cast holds because only mouse, tablet and touch events get this far, and all of them are
    // QPointerEvents.
    controller_.beginStroke(config_.layer, blackboardStrokePoint(board, static_cast<const QPointerEvent&>(event)));
}

void BlackboardLayer::pointerMove(const Pointer& pointer, const QEvent& event) {
    if (!active()) {
        endStroke(pointer.id);
        return;
    }
    // No hover events arrive while a button is held, so the eraser cursor follows the stroke from
    // here.
    hoverPosition_ = pointer.global;
    // The stroke ends rather than pauses: later moves of the same press no longer match and go to
    // the content until a new press.
    if (blockedAt(pointer.local)) {
        endStroke(pointer.id);
        return;
    }
    const auto board = toBoardPosition(config_.paintOffset, config_.layer, pointer.local);
    controller_.addPoint(config_.layer, blackboardStrokePoint(board, static_cast<const QPointerEvent&>(event)));
}

// Without an id it ends whatever stroke runs; with one, only that pointer's. With no stroke
// running it does nothing, so callers need not check first.
void BlackboardLayer::endStroke(std::optional<std::int64_t> pointer) {
    if (!activePointer_ || (pointer && *pointer != *activePointer_)) return;
    if (toolOverridden_) {
        controller_.restoreTemporaryTool();
        toolOverridden_ = false;
    }
    if (controller_.tool() != BlackboardTool::eraser) controller_.endStroke(config_.layer);
    activePointer_.reset();
    controller_.markDrawingLayer(false, config_.layer);
}

void BlackboardLayer::hideEvent(QHideEvent* event) {
    // A hidden layer covers nothing, so it would never see the release that normally ends the
    // stroke.
    endStroke();
    if (config_.layer == BlackboardLayerKind::inner) app::pointer::setInnerBoardRegion(std::nullopt);
    QWidget::hideEvent(event);
}

void BlackboardLayer::repaintFor() {
    const auto& strokes = controller_.strokesOf(config_.layer);
    // Only a growing pen stroke of this layer can be repainted in part; erasing, laser ink and all
    // other changes repaint the whole layer.
    const bool live = controller_.activeStrokeLayer() == config_.layer && !strokes.empty() &&
                      controller_.tool() != BlackboardTool::eraser && !strokes.back().isLaser();
    if (!live) {
        // Cleared so that the next live stroke does not also repaint the area of an earlier one.
        lastLiveBounds_ = {};
        update();
        return;
    }
    // A move repaints only where the stroke in progress was and is.
    const auto bounds = strokeBounds(strokes.back()).translated(-config_.paintOffset);
    // The old bounds are joined in to wipe ink that the reshaped end no longer covers. Right edges
    // at 50 before and 54.2 now give an update up to 55.
    update((bounds | lastLiveBounds_).toAlignedRect());
    lastLiveBounds_ = bounds;
}

void BlackboardLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (config_.strokesVisible) {
        const auto& strokes = controller_.strokesOf(config_.layer);
        // Tells the painter that the last stroke is still changing and must stay out of its cached
        // raster.
        const bool growing = controller_.activeStrokeLayer() == config_.layer && !strokes.empty();
        painter_.paint(painter, size(), devicePixelRatioF(), strokes,
                       {config_.paintOffset, config_.clipBottom, config_.region}, growing);
    }
    // The position is stored globally and mapped at paint time, so it stays right if the layer has
    // moved since.
    if (controller_.tool() == BlackboardTool::eraser && hovering_ && hoverPosition_ && active() && hasInputSlot())
        paintEraserCursor(painter, mapFromGlobal(*hoverPosition_), controller_.eraserRadius(), activePointer_.has_value());
}

}  // namespace learning
