/*
 * Wraps a child widget and paints a rounded tint behind it that fades with the mouse. Enter and
 * leave events set the hover flag and send presence_ towards 1 or 0; the animation's callback
 * requests repaints, and painting reads the eased opacity. The flag switches at once, while the
 * tint follows.
 */
#include "content/toolbar/hover_highlight_tile.h"

#include "platform/ui/cubic_curve.h"
#include "platform/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace content::toolbar {

namespace {
constexpr platform::ui::CubicCurve kCurve(0, 0, 0.58, 1);
}

HoverHighlightTile::HoverHighlightTile(QWidget* child, QWidget* parent)
    : Themed<QWidget>(parent), presence_([this](double) { update(); }) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the child to the layout also makes this tile its parent. A null child leaves an empty
    // tile that still reacts to hovering.
    if (child) layout->addWidget(child);
    setAttribute(Qt::WA_Hover);
}

double HoverHighlightTile::tintOpacity() const { return kHoverOpacity * kCurve.at(presence_.value()); }

void HoverHighlightTile::paintEvent(QPaintEvent*) {
    const double opacity = tintOpacity();
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(platform::ui::withOpacity(theme().colors.secondary, opacity));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
}

void HoverHighlightTile::enterEvent(QEnterEvent*) { setHovered(true); }
void HoverHighlightTile::leaveEvent(QEvent*) { setHovered(false); }

void HoverHighlightTile::setHovered(bool hovered) {
    // Repeated events with the same state don't start the fade again.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    // Linear in time; the curve is applied when the tint is read.
    presence_.animateTo(hovered ? 1 : 0, kDuration);
}

}  // namespace content::toolbar
