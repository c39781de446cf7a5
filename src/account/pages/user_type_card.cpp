/*
 * Paints a selectable card by hand and reports presses by mouse or keyboard. A press only emits
 * the signal; the chosen state changes through setChosen(), so the owner decides which card is
 * chosen. From there the state drives two things in paintEvent(): the animated scale and the
 * picture's colour.
 */
#include "account/pages/user_type_card.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace account::pages {

namespace {

// Both the animation's target and the resolution of the picture, so changing it keeps the grown
// picture sharp.
constexpr double kChosenScale = 1.2;
constexpr qreal kPictureSide = 100;

}  // namespace

UserTypeCard::UserTypeCard(const QString& picture, QString title, QString line, QWidget* parent)
    : Themed<QWidget>(parent), picture_(picture), title_(std::move(title)), line_(std::move(line)),
      scale_([this](double) { update(); }) {
    scale_.reset(1.0);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title_);
}

void UserTypeCard::setChosen(bool chosen) {
    // Setting the same state again must not restart the animation.
    if (chosen_ == chosen) return;
    chosen_ = chosen;
    scale_.animateTo(chosen ? kChosenScale : 1.0, std::chrono::milliseconds(200), platform::ui::Curve::easeOut);
    // The colour follows chosen_ and not the scale, so it needs its own repaint and switches at
    // once while the size eases.
    update();
}

void UserTypeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    const QPointF centre = QRectF(rect()).center();
    // At the size hint of 180 by 220 the picture spans x 40 to 140 and y 28 to 128, the title y
    // 140 to 164 and the line y 168 to 186. Grown to 1.2 about y 152, the picture's top moves to
    // 3.2 and the line's bottom to 192.8, so both still fit.
    const QRectF pictureRect(centre.x() - kPictureSide / 2, 28, kPictureSide, kPictureSide);
    const QRectF titleRect(0, pictureRect.bottom() + 12, width(), 24);
    // The card grows about its title's middle, so the chosen card's title
    // stays on one line with the other card's.
    const QPointF pivot(centre.x(), titleRect.center().y());
    painter.translate(pivot);
    painter.scale(scale_.value(), scale_.value());
    painter.translate(-pivot);

    // The picture drawn once, then tinted through its own alpha.
    const qreal ratio = devicePixelRatioF() * kChosenScale;
    // Rendered at the largest size it can reach: on a display with ratio 2 that is 240 pixels for
    // a side of 100, scaled down while the card is at rest.
    QImage tinted(QSize(int(kPictureSide * ratio), int(kPictureSide * ratio)), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter picturePainter(&tinted);
        picture_.render(&picturePainter);
        // SourceIn keeps the alpha already drawn and replaces the colour, so the fill shows only
        // where the picture is.
        picturePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        picturePainter.fillRect(tinted.rect(), chosen_ ? colors.primary : colors.mutedForeground);
    }
    painter.drawImage(pictureRect, tinted);

    QFont titleFont = theme().font(theme().text.titleMedium);
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(colors.foreground);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter, title_);

    QFont lineFont = theme().font(theme().text.small);
    lineFont.setPixelSize(11);
    painter.setFont(lineFont);
    painter.setPen(colors.mutedForeground);
    painter.drawText(QRectF(0, titleRect.bottom() + 4, width(), 18), Qt::AlignHCenter | Qt::AlignVCenter, line_);
}

void UserTypeCard::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the card and released outside does not count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit pressed();
}

void UserTypeCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit pressed();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

}  // namespace account::pages
