/*
 * Paints a tappable clue row and a single tinted icon. The row's input handlers and setFlashed
 * change its state flags and call followState, which starts a move towards the colour stateFill
 * picks; each animation step stores progress_ and repaints, and paintEvent draws what shownFill
 * returns. With fillMillis left at 0 there is no move and the repaint takes stateFill directly.
 * The icon ignores the mouse, so a click on it reaches the widget beneath.
 */
#include "solution_flow/clues/clue_row_widgets.h"

#include "platform/ui/animation.h"
#include "platform/ui/icons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>

namespace solution_flow::clues {

namespace ui = platform::ui;

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

ClueTapRow::ClueTapRow(QWidget* parent) : Themed<QWidget>(parent) {
    // Makes Qt send the HoverEnter and HoverLeave events that event() turns into fill moves.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClueTapRow::setTapEnabled(bool enabled) {
    tapEnabled_ = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ClueTapRow::setFlashed(bool flashed) {
    if (flashed == flashed_) return;
    flashed_ = flashed;
    followState();
}

ClueTapRow::~ClueTapRow() = default;

// The first match wins: press, flash, hover, focus, rest. A flashed row under the pointer keeps
// its 0.22 primary fill, and a row with taps off skips press and hover but still shows flash and
// focus.
QColor ClueTapRow::stateFill() const {
    const auto& c = theme().colors;
    if (tapEnabled_ && pressed_) return withAlpha(c.secondary, pressAlpha);
    if (flashed_) return withAlpha(c.primary, kFlashAlpha);
    if (tapEnabled_ && underMouse()) return withAlpha(c.secondary, hoverAlpha);
    if (focusedAlpha) return withAlpha(c.primary, *focusedAlpha);
    // Secondary at alpha 0 rather than a plain transparent colour: movingFill mixes every channel,
    // so going from rest to hover changes the alpha alone instead of passing through black.
    return withAlpha(c.secondary, 0);
}

QColor ClueTapRow::shownFill() const {
    // A state the move did not head for (a theme change) shows at once.
    const QColor target = stateFill();
    return to_ && *to_ == target ? movingFill() : target;
}

QColor ClueTapRow::movingFill() const {
    if (!from_ || !to_ || progress_ >= 1) return to_.value_or(stateFill());
    // At progress 0.25 a move from alpha 0 to 0.35 shows 0 + 0.35 * 0.25 = 0.0875.
    const auto mix = [this](double a, double b) { return a + (b - a) * progress_; };
    QColor shown;
    shown.setRgbF(float(mix(from_->redF(), to_->redF())), float(mix(from_->greenF(), to_->greenF())),
                  float(mix(from_->blueF(), to_->blueF())), float(mix(from_->alphaF(), to_->alphaF())));
    return shown;
}

void ClueTapRow::followState() {
    if (fillMillis <= 0) {
        update();
        return;
    }
    const QColor target = stateFill();
    // An unchanged target leaves a running move alone instead of restarting it.
    if (to_ && *to_ == target) return;
    // Before its first move the row showed its resting fill.
    const auto& c = theme().colors;
    // Must be read before to_ and progress_ are overwritten: an interrupted move then goes on from
    // the colour it had reached, without a jump.
    from_ = to_ ? movingFill() : focusedAlpha ? withAlpha(c.primary, *focusedAlpha) : withAlpha(c.secondary, 0);
    to_ = target;
    progress_ = 0;
    if (!fill_)
        fill_ = std::make_unique<platform::ui::Animation>([this](double t) {
            progress_ = t;
            update();
        });
    fill_->reset(0);
    fill_->animateTo(1, std::chrono::milliseconds(fillMillis), platform::ui::Curve::easeOut);
}

void ClueTapRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = theme().colors;
    const QColor fill = shownFill();
    painter.setPen(Qt::NoPen);
    if (fill.alpha() > 0) {
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (activeBar) {
        painter.setBrush(c.primary);
        painter.drawRoundedRect(QRectF(0, 6, 3, height() - 12), 1.5, 1.5);
    }
}

void ClueTapRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    followState();
}

void ClueTapRow::mouseReleaseEvent(QMouseEvent* event) {
    const bool was = pressed_;
    pressed_ = false;
    followState();
    // A tap needs a press that began on this row and a release inside its bounds; dragging off
    // before letting go cancels it.
    if (was && tapEnabled_ && rect().contains(event->position().toPoint()) && onTap) onTap();
}

void ClueTapRow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && tapEnabled_ && onTap) {
        onTap();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

bool ClueTapRow::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) followState();
    return Themed<QWidget>::event(event);
}

ClueGlyph::ClueGlyph(QString icon, int size, ui::ColorRole role, double alpha, QWidget* parent)
    : Themed<QWidget>(parent), icon_(std::move(icon)), size_(size), role_(role), alpha_(alpha) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClueGlyph::setIcon(QString icon, bool mirrored) {
    icon_ = std::move(icon);
    mirrored_ = mirrored;
    update();
}

void ClueGlyph::paintEvent(QPaintEvent*) {
    if (icon_.isEmpty()) return;
    QPainter painter(this);
    const auto& c = theme().colors;
    // Roles other than primary and foreground are drawn muted.
    const QColor base = role_ == ui::ColorRole::primary ? c.primary
                        : role_ == ui::ColorRole::foreground ? c.foreground
                                                             : c.mutedForeground;
    ui::paintIcon(painter, rect(), icon_, withAlpha(base, alpha_), size_, mirrored_);
}

}  // namespace solution_flow::clues
