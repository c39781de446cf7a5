#include "solution_flow/clues/clue_row_widgets.h"

#include "platform/ui/icons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace solution_flow::clues {

namespace ui = platform::ui;

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

ClueTapRow::ClueTapRow(QWidget* parent) : Themed<QWidget>(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClueTapRow::setTapEnabled(bool enabled) {
    tapEnabled_ = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ClueTapRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = theme().colors;
    QColor fill = Qt::transparent;
    if (tapEnabled_ && pressed_) fill = withAlpha(c.secondary, pressAlpha);
    else if (tapEnabled_ && underMouse()) fill = withAlpha(c.secondary, hoverAlpha);
    else if (focusedAlpha) fill = withAlpha(c.primary, *focusedAlpha);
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
    update();
}

void ClueTapRow::mouseReleaseEvent(QMouseEvent* event) {
    const bool was = pressed_;
    pressed_ = false;
    update();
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
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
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
    const QColor base = role_ == ui::ColorRole::primary ? c.primary
                        : role_ == ui::ColorRole::foreground ? c.foreground
                                                             : c.mutedForeground;
    ui::paintIcon(painter, rect(), icon_, withAlpha(base, alpha_), size_, mirrored_);
}

}  // namespace solution_flow::clues
