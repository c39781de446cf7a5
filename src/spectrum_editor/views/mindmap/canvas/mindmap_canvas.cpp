/*
 * Draws the current layout through the transform held in panZoom_ and turns mouse, touch, wheel
 * and native gesture input into changes of that transform, hover looks, tooltips and card
 * callbacks. Mouse and one-finger touch both pass through pointerDown, pointerMove and pointerUp,
 * where press_ fixes at the start whether the overlay or the map owns the whole press. Input
 * arrives in widget coordinates, while the layout and the overlay work in map coordinates, so
 * toMap and toView sit at each crossing. User pans and zooms end in setTransform, which repaints
 * and signals only a real change. Place numbers belong to one layout, so showLayout drops the ones
 * remembered for hover, press and tooltip before taking up the new one.
 */
#include "spectrum_editor/views/mindmap/canvas/mindmap_canvas.h"

#include "platform/ui/trackpad_scroll.h"

#include "app/pointer/pointer_kind.h"
#include "platform/ui/tooltip.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace mindmap::canvas {

using std::chrono::milliseconds;

namespace {

// Serves both a resting pointer and a held left button or finger, which share the one timer
// tooltipDelay_.
constexpr milliseconds kTooltipDelay{500};
constexpr milliseconds kTooltipAfterLongPress{1500};
constexpr int kTooltipGap = 4;
// One notch of a mouse wheel zooms by e^0.2, about 1.22.
constexpr double kZoomPerNotch = 0.2;

// What one painted item draws: two items that compare alike paint the same
// picture at the same place.
struct Painted {
    // The kind decides which of the later fields are filled and compared; the others keep their
    // defaults. `rect` is compared, while `bounds` is only the area to repaint if no match is
    // found.
    layout::PaintItemKind kind = layout::PaintItemKind::card;
    QRectF bounds;
    QRectF rect;
    layout::ConnectorLine connector;
    layout::BranchLineValues line;
    int number = 0;
    layout::NodeKind nodeKind = layout::NodeKind::problem;
    std::optional<layout::Argb> chipColor;
    const CanvasCard* card = nullptr;

    // Compares the rectangle first and then just the fields that this kind fills in.
    [[nodiscard]] bool alike(const Painted& other) const {
        if (kind != other.kind || rect != other.rect) return false;
        switch (kind) {
        case layout::PaintItemKind::connector: return connector == other.connector;
        case layout::PaintItemKind::branchLine: return line == other.line;
        case layout::PaintItemKind::orderNumber: return number == other.number;
        case layout::PaintItemKind::chip: return nodeKind == other.nodeKind && chipColor == other.chipColor;
        case layout::PaintItemKind::card:
            // Two missing cards are alike, and a missing card never matches a present one; the
            // check also keeps the next line from following a null pointer.
            if (!card || !other.card) return card == other.card;
            return card->prepared == other.card->prepared && cards::cardsPaintAlike(card->card, other.card->card);
        }
        return false;
    }
    // A hash key from the kind and the top-left corner in quarter map units: x = 10.5 and y = 3
    // give 42 shifted up by 28 bits, combined with 12. Different items may share a key, since
    // `alike` has the last word; an alike item that missed its bucket would only cost an extra
    // repaint.
    [[nodiscard]] quint64 spot() const {
        return (quint64(kind) << 56) ^ (quint64(qint64(std::lround(rect.x() * 4))) << 28) ^
               quint64(qint64(std::lround(rect.y() * 4)));
    }
};

// Gathers what `region` shows in a form that can be compared across two layouts. The entries hold
// card pointers obtained from `cards`, so they are for use only while that object lives unchanged.
std::vector<Painted> paintedIn(const layout::MindmapLayout& layout, const MapCards& cards, const QRectF& region) {
    std::vector<Painted> painted;
    if (layout.isEmpty()) return painted;
    for (const auto& item : layout.itemsIn(region)) {
        Painted p;
        p.kind = item.kind;
        p.bounds = item.bounds;
        // The box is the default position; a connector replaces it below with the bounds of its
        // own line.
        p.rect = layout.box(item.box).rect();
        switch (item.kind) {
        case layout::PaintItemKind::connector:
            p.connector = item.connector;
            p.rect = item.connector.bounds();
            break;
        case layout::PaintItemKind::branchLine: p.line = layout.lines()[std::size_t(item.index)].values; break;
        // Positions count from zero and the painted numbers from one, so position 0 shows 1.
        case layout::PaintItemKind::orderNumber: p.number = layout.place(item.index).position + 1; break;
        case layout::PaintItemKind::chip:
            p.nodeKind = layout.place(item.index).kind;
            p.chipColor = layout.place(item.index).chipColor;
            break;
        case layout::PaintItemKind::card: p.card = cards.forPlace(item.index); break;
        }
        painted.push_back(p);
    }
    return painted;
}

// The map rectangles of `region` that paint differently in `after` than in
// `before`: what appeared, went, moved or changed. Only what the canvas shows
// is compared, so a rebuild of a huge map costs what its viewport shows.
QList<QRectF> changedWithin(const layout::MindmapLayout& before, const MapCards& beforeCards,
                            const layout::MindmapLayout& after, const MapCards& afterCards, const QRectF& region) {
    // Both layouts are read over the same map region, which gives a fair comparison only while the
    // transform is the same for both; showLayout repaints everything when it is not.
    const auto old = paintedIn(before, beforeCards, region);
    const auto fresh = paintedIn(after, afterCards, region);
    QMultiHash<quint64, int> bySpot;
    bySpot.reserve(qsizetype(old.size()));
    for (int i = 0; i < int(old.size()); ++i) bySpot.insert(old[std::size_t(i)].spot(), i);
    // Each old item can be used up once. If two identical items were there and one remains, the
    // second stays unmatched and its area is repainted.
    std::vector<bool> matched(old.size(), false);
    QList<QRectF> changed;
    for (const auto& item : fresh) {
        bool found = false;
        // Entries with equal keys lie next to each other in a QMultiHash, so the walk can stop at
        // the first other key.
        for (auto it = bySpot.constFind(item.spot()); it != bySpot.cend() && it.key() == item.spot(); ++it) {
            if (!matched[std::size_t(*it)] && old[std::size_t(*it)].alike(item)) {
                matched[std::size_t(*it)] = true;
                found = true;
                break;
            }
        }
        // New or altered items add their new bounds here, and the loop below adds the old bounds
        // of whatever found no partner. A moved item therefore contributes both places, one to
        // draw it and one to erase it.
        if (!found) changed << item.bounds;
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!matched[i]) changed << old[i].bounds;
    }
    return changed;
}

}  // namespace

// The 16 given to panZoom_ equals the initial value of margin_. The two must agree, because
// setBoundaryMargin returns early when asked for the margin it already has.
MindmapCanvas::MindmapCanvas(QWidget* parent) : Themed<QWidget>(parent), panZoom_(16) {
    // The overlay's gate reads the kind of the pointer being dispatched.
    app::pointer::ensurePointerKindTracking();
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is down, and hover would not
    // follow the pointer.
    setMouseTracking(true);
    // The tooltip needs a widget to hang on, but cards are only painted. This invisible child is
    // laid over the card in question, and lets mouse events through so that it does not cut the
    // card off from the canvas.
    tooltipAnchor_ = new QWidget(this);
    tooltipAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tooltipAnchor_->setAttribute(Qt::WA_NoSystemBackground);
    tooltipAnchor_->setGeometry(0, 0, 0, 0);
    tooltip_ = new platform::ui::Tooltip(tooltipAnchor_, QString());
    // The canvas opens and closes the tooltip with its own timer, so the tooltip's own triggers
    // are off.
    tooltip_->setHoverEnabled(false);
    tooltip_->setLongPressEnabled(false);
    tooltip_->setGap(kTooltipGap);
}

MindmapCanvas::~MindmapCanvas() = default;

void MindmapCanvas::setBoundaryMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    // A fresh PanZoom knows neither the sizes nor the transform. The sizes go in first, so that
    // the kept transform is set against the right map and widget.
    const auto kept = panZoom_.transform();
    panZoom_ = layout::PanZoom(margin);
    panZoom_.setSizes(layout_.size(), QSizeF(size()));
    panZoom_.setTransform(kept);
    update();
}

QRectF MindmapCanvas::toView(const QRectF& mapRect) const {
    const auto& t = panZoom_.transform();
    return QRectF(t.toView(mapRect.topLeft()), mapRect.size() * t.scale);
}

void MindmapCanvas::replaceCard(int place, cards::MindmapNodeCard&& card) {
    if (!cards_.forPlace(place)) return;
    cards_.replace(place, std::move(card));
    // A card may paint beyond its rectangle, so the repainted area is grown by that reach, in map
    // units.
    const qreal reach = cardPaintReach(theme());
    repaintMapRect(layout_.cardRectOf(place).adjusted(-reach, -reach, reach, reach));
}

void MindmapCanvas::repaintMapRect(const QRectF& mapRect) {
    // QRectF::isEmpty is already true when one side is zero. Asking for both sides lets a flat
    // rectangle, such as one around a horizontal line, still be repainted.
    if (mapRect.isEmpty() && mapRect.width() <= 0 && mapRect.height() <= 0) return;
    // Rounds outwards to whole pixels and adds one more on each side for soft edges: a span from
    // 10.2 to 20.7 becomes 10 to 21, then 9 to 22.
    update(toView(mapRect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

// An 800 by 600 widget at scale 0.5 shows 1600 by 1200 map units. The reach is added so that a
// card just outside, whose painting extends into view, is compared too.
QRectF MindmapCanvas::visibleMapRegion() const {
    const auto& t = panZoom_.transform();
    const qreal reach = cardPaintReach(theme());
    return QRectF(t.toMap(QPointF(0, 0)), QSizeF(size()) / t.scale).adjusted(-reach, -reach, reach, reach);
}

void MindmapCanvas::showLayout(layout::MindmapLayout next, MapCards cards) {
    // The old layout and cards are moved aside rather than dropped, as the comparison below needs
    // both pairs. The new ones are in place before updateSizes, whose signal may lead listeners to
    // ask for the current layout.
    auto before = std::move(layout_);
    auto beforeCards = std::move(cards_);
    layout_ = std::move(next);
    cards_ = std::move(cards);
    const bool first = !hasLayout_;
    hasLayout_ = true;
    const auto transform = panZoom_.transform();
    updateSizes();
    QRegion dirty;
    // Comparing items only helps if the old pixels are still in the right place. A first layout, a
    // transform altered by the new map size, or an empty map on either side repaints the whole
    // widget.
    if (first || !(panZoom_.transform() == transform) || before.isEmpty() || layout_.isEmpty()) {
        dirty = QRegion(rect());
    } else {
        for (const auto& r : changedWithin(before, beforeCards, layout_, cards_, visibleMapRegion())) {
            dirty += toView(r).toAlignedRect().adjusted(-1, -1, 1, 1);
        }
        dirty &= QRegion(rect());
    }
    // The old storage is kept for takeSpareLayout, and can be moved only now that the comparison
    // is done.
    spare_ = std::move(before);
    lastDirty_ = dirty;
    if (!dirty.isEmpty()) update(dirty);
    // What the pointer rests on may be another card now.
    paintState_.pressedPlace = -1;
    // Only the tap is given up. The owner and the panning flag stay, so a drag under way goes on
    // over the new layout.
    press_.place = -1;
    const int hovered = lastPointer_ ? placeAt(*lastPointer_).value_or(-1) : -1;
    // Reset before setHovered, which would otherwise take an equal number for the same card and
    // start no new tooltip delay.
    paintState_.hoveredPlace = -1;
    hideTooltip();
    if (hovered >= 0) setHovered(hovered, *lastPointer_);
}

void MindmapCanvas::updateSizes() {
    const auto before = panZoom_.transform();
    panZoom_.setSizes(layout_.size(), QSizeF(size()));
    // New sizes can shift or rescale the view, so listeners are told only if that happened.
    // Repainting is left to the callers' own path.
    if (!(panZoom_.transform() == before)) emit transformChanged();
}

void MindmapCanvas::setTransform(const layout::ViewTransform& transform) {
    const auto before = panZoom_.transform();
    panZoom_.setTransform(transform);
    // Compares what panZoom_ settled on, not what was asked for, so a request that leaves the view
    // as it was causes no repaint and no signal.
    if (panZoom_.transform() == before) return;
    hideTooltip();
    update();
    emit transformChanged();
}

void MindmapCanvas::zoomAbout(QPointF viewPoint, double factor) {
    // Works on a copy so that setTransform can still see the old transform and do the hiding,
    // repainting and signalling in one place.
    auto next = panZoom_;
    next.zoomAbout(viewPoint, factor);
    setTransform(next.transform());
}

void MindmapCanvas::panBy(QPointF viewDelta) {
    auto next = panZoom_;
    next.panBy(viewDelta);
    setTransform(next.transform());
}

// The size is in map units, so the overlay scales and moves with the map.
void MindmapCanvas::setOverlay(std::unique_ptr<MindmapOverlayLayer> overlay, QSizeF size, OverlayPointerGate gate) {
    overlay_ = std::move(overlay);
    overlaySize_ = size;
    gate_ = gate;
    update();
}

void MindmapCanvas::setOverlaySize(QSizeF size) {
    if (size == overlaySize_) return;
    overlaySize_ = size;
    update();
}

std::optional<int> MindmapCanvas::placeAt(QPointF viewPoint) const {
    if (layout_.isEmpty()) return std::nullopt;
    return layout_.hitTest(panZoom_.transform().toMap(viewPoint));
}

QRectF MindmapCanvas::cardRectInView(int place) const { return toView(layout_.cardRectOf(place)); }

void MindmapCanvas::themeChanged() {
    // The view above measures again in the new theme and brings a new layout.
    Themed<QWidget>::themeChanged();
}

void MindmapCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateSizes();
}

void MindmapCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const auto& theme = this->theme();
    painter.fillRect(event->rect(), theme.colors.background);
    // An overlay is painted even over an empty map.
    if (layout_.isEmpty() && !overlay_) return;
    const auto& t = panZoom_.transform();
    // Translating before scaling keeps the translation in widget pixels; the other order would
    // multiply it by the scale.
    painter.translate(t.translation);
    painter.scale(t.scale, t.scale);
    // Only the exposed rectangle, converted to map units, is handed to the painter, so a small
    // update does not walk the whole view.
    const QRectF region(t.toMap(QPointF(event->rect().topLeft())), QSizeF(event->rect().size()) / t.scale);
    cardPaints_ += paintMapRegion(painter, layout_, cards_, theme, region, paintState_);
    if (overlay_) {
        painter.save();
        overlay_->paint(painter, QRectF(QPointF(0, 0), overlaySize_));
        painter.restore();
    }
}

QString MindmapCanvas::tooltipText() const { return tooltip_->text(); }

// Starts from the card's general text and lets an indicator under the point replace it. With
// several matching slots, the last one wins.
QString MindmapCanvas::tooltipTextAt(int place, QPointF viewPoint) const {
    const auto* found = cardOf(place);
    if (!found) return {};
    const auto& drawn = *found;
    QString text = cards::cardTooltip(drawn.card).value_or(QString());
    if (!drawn.prepared) return text;
    // Slot rectangles are relative to the card's top-left corner in map units, so the point is
    // brought into that frame.
    const QPointF local = panZoom_.transform().toMap(viewPoint) - layout_.cardRectOf(place).topLeft();
    const auto& g = drawn.prepared->geometry;
    for (const auto& slot : g.indicators) {
        // A slot counts only where it lies inside the indicator box; the part outside does not
        // respond.
        if (!slot.rect.intersected(g.indicatorBox).contains(local)) continue;
        if (slot.kind == cards::IndicatorKind::warnings) text = cards::warningText(drawn.card).value_or(text);
        if (slot.kind == cards::IndicatorKind::lastTaught) text = QStringLiteral("上次讲到这里");
    }
    return text;
}

void MindmapCanvas::setHovered(int place, QPointF viewPoint) {
    if (place != paintState_.hoveredPlace) {
        if (paintState_.hoveredPlace >= 0) repaintMapRect(layout_.cardRectOf(paintState_.hoveredPlace));
        paintState_.hoveredPlace = place;
        if (place >= 0) repaintMapRect(layout_.cardRectOf(place));
        // Must come before the timer is started, because hideTooltip also cancels the timer.
        hideTooltip();
        if (place >= 0) tooltipDelay_.start(kTooltipDelay, [this, place] { showTooltipFor(place); });
        return;
    }
    // The pointer is still on the same card, but may have passed from one indicator to another, so
    // an open tooltip follows with new text or closes when there is none.
    if (place >= 0 && tooltip_->controller()->isOpen()) {
        const QString text = tooltipTextAt(place, viewPoint);
        if (text.isEmpty()) {
            hideTooltip();
        } else if (text != tooltip_->text()) {
            tooltip_->setText(text);
        }
    }
}

void MindmapCanvas::showTooltipFor(int place) {
    if (!cardOf(place)) return;
    // Uses the latest pointer position, not the one at the start of the delay, and the card's
    // centre if the pointer is gone.
    const QString text = tooltipTextAt(place, lastPointer_.value_or(cardRectInView(place).center()));
    if (text.isEmpty()) return;
    tooltipPlace_ = place;
    tooltipAnchor_->setGeometry(cardRectInView(place).toAlignedRect());
    tooltipAnchor_->show();
    tooltip_->setText(text);
    tooltip_->controller()->setOpen(true);
}

// Stops a pending tooltip as well as an open one, so a delayed call cannot show a place number
// from an earlier layout.
void MindmapCanvas::hideTooltip() {
    tooltipDelay_.cancel();
    tooltipPlace_ = -1;
    tooltip_->controller()->setOpen(false);
}

void MindmapCanvas::sendToOverlay(OverlayPointerEvent::Phase phase, QPointF viewPoint,
                                  QPointingDevice::PointerType kind, Qt::MouseButton button) {
    // The overlay may have been removed since it took the press; the remaining events of that
    // press then go nowhere.
    if (!overlay_) return;
    overlay_->pointerEvent({phase, panZoom_.transform().toMap(viewPoint), kind, button});
}

void MindmapCanvas::pointerDown(QPointF viewPoint, Qt::MouseButton button, const QPointerEvent& event,
                                QPointingDevice::PointerType kind) {
    lastPointer_ = viewPoint;
    hideTooltip();
    press_ = Press();
    press_.button = button;
    const QPointF mapPoint = panZoom_.transform().toMap(viewPoint);
    // The tests run from left to right: the gate is asked only for points inside the overlay's
    // box, and the overlay's hit test only once the gate admits the pointer. If one of them says
    // no, the press goes to the map below.
    if (overlay_ && QRectF(QPointF(0, 0), overlaySize_).contains(mapPoint) &&
        gate_.admit(event) && overlay_->hitTest(mapPoint)) {
        press_.owner = Owner::overlay;
        sendToOverlay(OverlayPointerEvent::Phase::down, viewPoint, kind, button);
        return;
    }
    // The map owns the press even over empty ground or a card that takes no taps, so a drag can
    // start anywhere.
    press_.owner = Owner::map;
    press_.start = press_.last = viewPoint;
    const auto place = placeAt(viewPoint);
    if (!place) return;
    const auto* drawn = cardOf(*place);
    if (!drawn) return;
    const auto rules = cards::cardPointerRules(drawn->card);
    if (button == Qt::LeftButton) {
        // A long press shows the tooltip, also over a card that takes no taps.
        tooltipDelay_.start(kTooltipDelay, [this, p = *place] { showTooltipFor(p); });
    }
    if (!rules.takesPointer) return;
    // Remembered for either button, since a right press may open the context menu; the pressed
    // look is for the left one only.
    press_.place = *place;
    if (button == Qt::LeftButton) {
        paintState_.pressedPlace = *place;
        repaintMapRect(layout_.cardRectOf(*place));
    }
}

void MindmapCanvas::pointerMove(QPointF viewPoint, Qt::MouseButtons buttons, const QPointingDevice* device,
                                QPointingDevice::PointerType kind) {
    lastPointer_ = viewPoint;
    if (press_.owner == Owner::overlay) {
        sendToOverlay(OverlayPointerEvent::Phase::move, viewPoint, kind, Qt::NoButton);
        return;
    }
    if (press_.owner == Owner::map) {
        // The distance is the sum of both axes, so 6 across and 4 down count as 10. Once panning
        // has begun, returning to the start does not bring the tap back.
        if (!press_.panning && (viewPoint - press_.start).manhattanLength() >= QApplication::startDragDistance()) {
            press_.panning = true;
            press_.place = -1;
            hideTooltip();
            if (paintState_.pressedPlace >= 0) {
                repaintMapRect(layout_.cardRectOf(paintState_.pressedPlace));
                paintState_.pressedPlace = -1;
            }
        }
        // Once past the drag distance the map follows the whole way from
        // where the press started.
        if (press_.panning) {
            panBy(viewPoint - press_.last);
            press_.last = viewPoint;
        }
        return;
    }
    setHovered(placeAt(viewPoint).value_or(-1), viewPoint);
}

void MindmapCanvas::pointerUp(QPointF viewPoint, Qt::MouseButton button, QPointF globalPoint,
                              const QPointerEvent& event, QPointingDevice::PointerType kind, bool cancelled) {
    lastPointer_ = viewPoint;
    // The press is copied and cleared before anything is called, so code reached from here finds
    // no press in progress.
    const Press press = press_;
    press_ = Press();
    // The gate sees the pointer end, so that it forgets its verdict.
    (void)gate_.admit(event);
    if (press.owner == Owner::overlay) {
        sendToOverlay(cancelled ? OverlayPointerEvent::Phase::cancel : OverlayPointerEvent::Phase::up, viewPoint, kind,
                      button);
        return;
    }
    if (paintState_.pressedPlace >= 0) {
        repaintMapRect(layout_.cardRectOf(paintState_.pressedPlace));
        paintState_.pressedPlace = -1;
    }
    // A tooltip a long press opened stays a moment after the finger lifts.
    if (tooltip_->controller()->isOpen()) {
        tooltipDelay_.start(kTooltipAfterLongPress, [this] { hideTooltip(); });
    } else {
        tooltipDelay_.cancel();
    }
    // A tap needs an uncancelled map press that did not pan, began on a card that takes the
    // pointer, and ends with the same button.
    if (cancelled || press.owner != Owner::map || press.panning || press.place < 0 || press.button != button) return;
    // Letting go over another card, or beside the card, is no tap.
    if (placeAt(viewPoint).value_or(-1) != press.place) return;
    // Copies: a callback may bring a new layout, or delete the canvas.
    const auto* drawn = cardOf(press.place);
    if (!drawn) return;
    const auto card = drawn->card;
    const auto rules = cards::cardPointerRules(card);
    if (button == Qt::LeftButton && rules.press == cards::CardPress::tap) {
        card.onTap(card.node);
    } else if (button == Qt::RightButton && rules.secondaryTap) {
        const QPointF local = panZoom_.transform().toMap(viewPoint) - layout_.cardRectOf(press.place).topLeft();
        card.onContextMenu(cards::CardTapDetails{globalPoint, local}, card.node);
    }
}

void MindmapCanvas::mousePressEvent(QMouseEvent* event) {
    // While one button is held, a second one is ignored and cannot replace the press.
    if (press_.owner != Owner::none) return;
    pointerDown(event->position(), event->button(), *event, event->pointerType());
}

void MindmapCanvas::mouseMoveEvent(QMouseEvent* event) {
    pointerMove(event->position(), event->buttons(), event->pointingDevice(), event->pointerType());
}

void MindmapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Only the button that started the press ends it.
    if (press_.owner == Owner::none || event->button() != press_.button) return;
    pointerUp(event->position(), event->button(), event->globalPosition(), *event,
              event->pointerType());
}

void MindmapCanvas::leaveEvent(QEvent* event) {
    lastPointer_.reset();
    // During a press the hover look is left alone, because the press still owns the pointer
    // outside the widget.
    if (press_.owner == Owner::none) setHovered(-1, QPointF());
    QWidget::leaveEvent(event);
}

void MindmapCanvas::wheelEvent(QWheelEvent* event) {
    const bool touchpad = platform::ui::isTrackpadScroll(*event);
    if (touchpad) {
        // Pixel deltas are used when the device gives them. Otherwise the angle, in eighths of a
        // degree, is divided by 8, so 120 pans by 15.
        const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                             : QPointF(event->angleDelta()) / 8.0;
        panBy(delta);
    } else {
        // A usual wheel step is 120, so 240 makes two notches and zooms by e^0.4, about 1.49,
        // while -120 gives about 0.82. The exponential makes one notch back undo one notch
        // forward. A purely sideways turn gives zero and does nothing.
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0) zoomAbout(event->position(), std::exp(kZoomPerNotch * notches));
    }
    event->accept();
}

void MindmapCanvas::handleNativeGesture(QNativeGestureEvent* event) {
    if (event->gestureType() == Qt::ZoomNativeGesture) {
        // The gesture reports the change in scale, so 0.05 becomes the factor 1.05.
        zoomAbout(event->position(), 1.0 + event->value());
    } else if (event->gestureType() == Qt::PanNativeGesture) {
        panBy(event->delta());
    }
    event->accept();
}

void MindmapCanvas::handleTouch(QTouchEvent* event) {
    const auto& points = event->points();
    std::vector<QPointF> now;
    for (const auto& point : points) {
        // Lifted points are left out, so `now` holds just the fingers still down.
        if (point.state() != QEventPoint::Released) now.push_back(point.position());
    }
    // A single finger acts as a left button. When one finger of a pinch lifts, the other has no
    // press any more, so its moves reach pointerMove without an owner and do not pan.
    if (points.size() == 1 && touchPoints_.size() <= 1) {
        const auto& point = points.front();
        switch (point.state()) {
        case QEventPoint::Pressed:
            pointerDown(point.position(), Qt::LeftButton, *event, QPointingDevice::PointerType::Finger);
            break;
        case QEventPoint::Released:
            pointerUp(point.position(), Qt::LeftButton, point.globalPosition(), *event,
                      QPointingDevice::PointerType::Finger, event->type() == QEvent::TouchCancel);
            break;
        default:
            pointerMove(point.position(), Qt::LeftButton, event->pointingDevice(), QPointingDevice::PointerType::Finger);
            break;
        }
    } else if (now.size() >= 2) {
        // A second finger ends the one-finger press as cancelled, so a pinch does not also tap a
        // card, and the overlay is told if it owned the press.
        if (press_.owner != Owner::none) {
            pointerUp(now.front(), press_.button, QPointF(), *event,
                      QPointingDevice::PointerType::Finger, true);
        }
        // The first event with two fingers only records where they are; movement is measured from
        // the next one on.
        if (touchPoints_.size() >= 2) {
            const QPointF before = (touchPoints_[0] + touchPoints_[1]) / 2;
            const QPointF after = (now[0] + now[1]) / 2;
            const double was = QLineF(touchPoints_[0], touchPoints_[1]).length();
            const double is = QLineF(now[0], now[1]).length();
            // The map first follows the midpoint, then zooms about its new position. Fingers going
            // from 100 to 150 apart zoom by 1.5; the check for zero lengths avoids dividing by
            // zero when both points coincide.
            panBy(after - before);
            if (was > 0 && is > 0) zoomAbout(after, is / was);
        }
    }
    touchPoints_ = now;
    // Cleared at the end so that the next touch is not measured against the fingers of this one.
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) touchPoints_.clear();
    event->accept();
}

bool MindmapCanvas::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        handleTouch(static_cast<QTouchEvent*>(event));
        // Returning true for an accepted touch keeps Qt from also turning it into mouse events,
        // which would run the same press twice.
        return true;
    case QEvent::NativeGesture:
        handleNativeGesture(static_cast<QNativeGestureEvent*>(event));
        return true;
    default: break;
    }
    return Themed<QWidget>::event(event);
}

}  // namespace mindmap::canvas
