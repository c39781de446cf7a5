/*
 * Paints a sliding on/off switch on top of Qt's checkable button. The button keeps the checked
 * state, while slide_ holds a position between 0 and 1 that runs after it and asks for a repaint
 * at each change. Painting derives both the track colour and the knob's place from that one
 * position, so they move in step.
 */
#include "platform/ui/switch.h"

#include "platform/ui/focus_ring.h"

#include <QPainter>

#include <cmath>

namespace platform::ui {

Switch::Switch(QWidget* parent) : Themed<QAbstractButton>(parent), slide_([this](double) { update(); }) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The ring's shape is worked out when it is asked for, so it follows a track size set later.
    enableFocusRing([this] {
        const QRectF track = trackRect();
        return FocusRingShape{track, track.height() / 2};
    });
}

QRectF Switch::trackRect() const {
    QRectF track(QPointF(0, 0), track_);
    // In a widget larger than its hint the track keeps its size and sits in the middle.
    track.moveCenter(QRectF(rect()).center());
    return track;
}

void Switch::setTrackSize(const QSizeF& size) {
    track_ = size;
    // The size hint is derived from the track, so the layout around has to ask again.
    updateGeometry();
    update();
}

void Switch::setKnobDiameter(qreal diameter) {
    knob_ = diameter;
    update();
}

void Switch::setTrackColors(const QColor& on, const QColor& off) {
    on_ = on;
    off_ = off;
    update();
}

void Switch::setKnobColor(const QColor& color) {
    knobColor_ = color;
    update();
}

void Switch::setKnobPainter(KnobPainter painter) {
    knobPainter_ = std::move(painter);
    update();
}

// Qt calls checkStateSet for setChecked from code only, and nextCheckState
// for the user's toggle: the first jumps, the second slides.
void Switch::checkStateSet() {
    QAbstractButton::checkStateSet();
    slide_.jumpTo(isChecked() ? 1 : 0);
}

void Switch::nextCheckState() {
    // The base class flips the state first, so isChecked() below is already the target.
    QAbstractButton::nextCheckState();
    slide_.animateTo(isChecked() ? 1 : 0, milliseconds(200));
}

QSize Switch::sizeHint() const {
    // Rounded up so that a fractional track is not cut off; a knob taller than the track sets the
    // height.
    return {static_cast<int>(std::ceil(track_.width())), static_cast<int>(std::ceil(std::max(track_.height(), knob_)))};
}

void Switch::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const double t = slide_.value();
    const QRectF track = trackRect();
    const QColor on = on_.isValid() ? on_ : theme.colors.primary;
    const QColor off = off_.isValid() ? off_ : theme.colors.input;
    painter.setPen(Qt::NoPen);
    painter.setBrush(lerpColor(off, on, t));
    const qreal radius = track.height() / 2;
    painter.drawRoundedRect(track, radius, radius);

    // The gap above the knob is also kept at both ends. With the default 44 by 24 track and a knob
    // of 20, inset is 2 and travel 20, so the knob's left edge runs from 2 to 22.
    const qreal inset = (track.height() - knob_) / 2;
    const qreal travel = track.width() - knob_ - 2 * inset;
    const QRectF knob(track.left() + inset + travel * t, track.center().y() - knob_ / 2, knob_, knob_);
    // A faint shadow 1 px lower, drawn first so that the knob covers all but its lower rim.
    painter.setBrush(withOpacity(QColor(Qt::black), 0.12));
    painter.drawEllipse(knob.translated(0, 1));
    painter.setBrush(knobColor_.isValid() ? knobColor_ : theme.colors.background);
    painter.drawEllipse(knob);
    if (knobPainter_) knobPainter_(painter, knob, isChecked());
}

}  // namespace platform::ui
