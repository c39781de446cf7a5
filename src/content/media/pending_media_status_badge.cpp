/*
 * Paints a round badge whose look follows the current status and the theme's colours. A status
 * change goes through setStatus, which also starts or stops the timer; each timer tick advances
 * the angle and requests a repaint. The paint code reads that shared state and changes none of it.
 */
#include "content/media/pending_media_status_badge.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

#include <QPainter>

namespace content::media {

PendingMediaStatusBadge::PendingMediaStatusBadge(PendingMediaStatus status, std::optional<QString> error, QWidget* parent)
    : Themed<QWidget>(parent), status_(status) {
    setFixedSize(22, 22);
    // A turn a second, in twelve steps: the spinner is decoration, not a
    // duration the logic waits for.
    spin_.setInterval(1000 / 12);
    // Twelve ticks of 30 degrees close the circle: after 330 the angle wraps to 0.
    connect(&spin_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        update();
    });
    // The member is already set, but this call also sets the tooltip and starts the timer for a
    // badge created while uploading.
    setStatus(status, std::move(error));
}

void PendingMediaStatusBadge::setStatus(PendingMediaStatus status, std::optional<QString> error) {
    status_ = status;
    setToolTip(error.value_or(QString()));
    if (status == PendingMediaStatus::uploading)
        spin_.start();
    else
        spin_.stop();
    update();
}

void PendingMediaStatusBadge::paintEvent(QPaintEvent*) {
    const auto& colors = theme().colors;
    const bool failed = status_ == PendingMediaStatus::failed;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(failed ? colors.destructive : colors.background);
    // The half-pixel inset keeps the 1-pixel outline inside the 22-pixel widget: it covers 0 to
    // 22.
    painter.drawEllipse(QRectF(0.5, 0.5, 21, 21));
    const QColor foreground = failed ? colors.destructiveForeground : colors.foreground;
    if (status_ == PendingMediaStatus::uploading) {
        QPen arc(foreground, 2);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
        // turns the three-quarter arc clockwise.
        painter.drawArc(QRectF(5, 5, 12, 12), -angle_ * 16, 270 * 16);
        return;
    }
    platform::ui::paintIcon(painter, QRectF(3, 3, 16, 16),
                            failed ? QStringLiteral("error_outline") : QStringLiteral("schedule"), foreground, 16);
}

}  // namespace content::media
