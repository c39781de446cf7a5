/*
 * Maps a moderation state to a text and a fill colour and paints them as a small rounded badge.
 * The face is worked out once, in the constructor, and decides both the fixed size and what is
 * painted.
 */
#include "content/toolbar/moderation_status_badge.h"

#include "protocol/models/moderation.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace content::toolbar {

std::optional<ModerationBadgeFace> moderationBadgeFaceOf(std::optional<protocol::models::ModerationStatus> status) {
    using protocol::models::ModerationStatus;
    // An empty optional never equals a value, so a missing status falls through to the final
    // return.
    if (status == ModerationStatus::pending) return ModerationBadgeFace{QStringLiteral("审核中"), QColor(255, 152, 0)};
    if (status == ModerationStatus::rejected) return ModerationBadgeFace{QStringLiteral("未通过"), QColor(244, 67, 54)};
    return std::nullopt;
}

ModerationStatusBadge::ModerationStatusBadge(std::optional<protocol::models::ModerationStatus> status, QWidget* parent)
    : QWidget(parent), face_(moderationBadgeFaceOf(status)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size depends on face_, which the initialiser list has already set by this point.
    setFixedSize(sizeHint());
}

// Measuring and painting share this font, so the text fits the size worked out for it.
QFont ModerationStatusBadge::badgeFont() const {
    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize ModerationStatusBadge::sizeHint() const {
    if (!face_) return {0, 0};
    const QFontMetricsF metrics(badgeFont());
    // The padding is 8 pixels on each side and 4 above and below. Rounding up avoids cutting the
    // text: an advance of 33.2 gives a width of 50.
    return {int(std::ceil(metrics.horizontalAdvance(face_->text) + 16)), int(std::ceil(metrics.height() + 8))};
}

void ModerationStatusBadge::paintEvent(QPaintEvent*) {
    if (!face_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face_->fill);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, face_->text);
}

}  // namespace content::toolbar
