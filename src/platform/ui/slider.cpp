/*
 * Puts a slider over a range of doubles on top of QAbstractSlider, which counts in whole steps.
 * Mouse and keyboard input changes the base class's step, and stepsChanged() turns that into
 * value_ and a signal; setValue() goes the other way without a signal. value_ is the exact figure
 * and the step its rounded position.
 */
#include "platform/ui/slider.h"

#include "platform/ui/focus_ring.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {
constexpr qreal kThumb = 16;
constexpr qreal kTrack = 6;
// Input by mouse or keys therefore resolves to one ten-thousandth of the range.
constexpr int kSteps = 10'000;
}  // namespace

Slider::Slider(QWidget* parent) : Themed<QAbstractSlider>(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QAbstractSlider::setRange(0, kSteps);
    // An arrow key moves by one percent of the range and a page key by ten.
    setSingleStep(kSteps / 100);
    setPageStep(kSteps / 10);
    connect(this, &QAbstractSlider::valueChanged, this, &Slider::stepsChanged);
    connect(this, &QAbstractSlider::sliderPressed, this, &Slider::dragStarted);
    connect(this, &QAbstractSlider::sliderReleased, this, &Slider::dragEnded);
    enableFocusRing([this] { return FocusRingShape{QRectF(rect()), height() / 2.0}; });
}

// In a range of 0 to 50, 12.5 becomes step 2500. An empty range gives 0 instead of dividing by
// zero.
int Slider::stepOf(double value) const {
    if (maximum_ <= minimum_) return 0;
    return static_cast<int>(std::lround((value - minimum_) / (maximum_ - minimum_) * kSteps));
}

// The base class signals the change during the call, so the flag covers exactly that signal.
// Without it stepsChanged() would overwrite value_ with the rounded figure: in a range of 0 to 1,
// 0.12344 lands on step 1234 and would come back as 0.1234.
void Slider::setStepsSilently(int steps) {
    silent_ = true;
    QAbstractSlider::setValue(steps);
    silent_ = false;
}

void Slider::stepsChanged(int steps) {
    update();
    if (silent_) return;
    // The product is a double before the division, so nothing is truncated: step 2500 in a range
    // of 20 to 40 gives 25.
    value_ = minimum_ + (maximum_ - minimum_) * steps / kSteps;
    emit valueChanged(value_);
}

// Bounds given in reverse are swapped. Setting the value again clamps it to the new range and
// moves the step, without a signal.
void Slider::setRange(double minimum, double maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
}

void Slider::setValue(double value) {
    value_ = std::clamp(value, minimum_, maximum_);
    setStepsSilently(stepOf(value_));
    // Needed when the step stays the same: the base class then signals nothing and stepsChanged()
    // does not repaint.
    update();
}

QSize Slider::sizeHint() const { return {160, static_cast<int>(kThumb) + 8}; }

QSize Slider::minimumSizeHint() const { return {static_cast<int>(kThumb) * 2, static_cast<int>(kThumb) + 8}; }

QRectF Slider::trackRect() const {
    // Inset by half a thumb at each end, so the thumb can be centred on either end without being
    // cut off. A width of 216 gives a track from 8 to 208.
    return {kThumb / 2, (height() - kTrack) / 2, std::max<qreal>(0, width() - kThumb), kTrack};
}

int Slider::stepAt(qreal x) const {
    const QRectF track = trackRect();
    if (track.width() <= 0) return 0;
    // Positions beyond the track count as its ends. On a track from 8 to 208, x = 58 is a share of
    // 0.25 and gives step 2500.
    const double share = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return static_cast<int>(std::lround(share * kSteps));
}

void Slider::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    const QRectF track = trackRect();
    const double share = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.muted);
    painter.drawRoundedRect(track, kTrack / 2, kTrack / 2);
    QRectF filled = track;
    filled.setWidth(track.width() * share);
    painter.setBrush(theme.colors.primary);
    painter.drawRoundedRect(filled, kTrack / 2, kTrack / 2);
    const QRectF thumb(track.left() + track.width() * share - kThumb / 2, (height() - kThumb) / 2, kThumb, kThumb);
    painter.setPen(QPen(theme.colors.primary, 2));
    painter.setBrush(theme.colors.background);
    painter.drawEllipse(thumb.adjusted(1, 1, -1, -1));
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractSlider::mousePressEvent(event);
    event->accept();
    // Marked as down first, so dragStarted comes before the first value change of the drag.
    setSliderDown(true);
    setSliderPosition(stepAt(event->position().x()));
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only after a left press on the slider; others go to the base class.
    if (!isSliderDown()) return QAbstractSlider::mouseMoveEvent(event);
    event->accept();
    setSliderPosition(stepAt(event->position().x()));
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isSliderDown()) return QAbstractSlider::mouseReleaseEvent(event);
    event->accept();
    // Makes the base class emit sliderReleased, which is connected to dragEnded.
    setSliderDown(false);
}

}  // namespace platform::ui
