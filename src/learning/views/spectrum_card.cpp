/*
 * Lays out and paints one card and tells a tap on it from a drag. The constructor builds a column
 * of cover, title row and optional description; the cover's picture is asked for later through
 * setCoverSource. Mouse and keyboard both end in activate, which calls the stored callback if
 * there is one. The cover's height follows the parent's height and is set again when the card is
 * resized.
 */
#include "learning/views/spectrum_card.h"

#include <QApplication>

#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace learning::views {

namespace {

constexpr qreal kUnboundedCover = 292.5;

SpectrumCoverLook cardCoverLook() {
    SpectrumCoverLook look;
    look.noAddressIconSize = 48;
    look.skeletonKey = QStringLiteral("spectrum_card_cover_skeleton");
    return look;
}

}  // namespace

qreal spectrumCoverHeight(std::optional<qreal> maxHeight) {
    if (!maxHeight) return kUnboundedCover;
    // A maximum of 300 gives 180, 150 gives 30 and so 80, and 500 gives 380 and so 292.5.
    return std::clamp(*maxHeight - 120, 80.0, kUnboundedCover);
}

// The callback is kept only with content, so a placeholder card has an empty onActivated_, no hand
// cursor and an activate that does nothing. It still takes focus.
SpectrumCard::SpectrumCard(std::optional<SpectrumCardContent> content, std::function<void()> onActivated,
                           QWidget* parent)
    : Themed(parent), onActivated_(content ? std::move(onActivated) : std::function<void()>()) {
    setFocusPolicy(Qt::StrongFocus);
    if (onActivated_) setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    cover_ = new SpectrumCoverView(cardCoverLook());
    cover_->setObjectName(QStringLiteral("spectrum_card_cover"));
    cover_->setMaximumWidth(520);
    cover_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Centred with stretches around it: an aligned item would not grow.
    auto* coverRow = new QHBoxLayout;
    coverRow->addStretch(1);
    // Stretch 1000 against 1 on each side gives the cover nearly the whole width until its maximum
    // of 520; beyond that the side stretches share the rest.
    coverRow->addWidget(cover_, 1000);
    coverRow->addStretch(1);
    column->addLayout(coverRow);
    title_ = new platform::ui::Label(QStringLiteral("题谱 ") + (content ? content->name : QString()),
                                     platform::ui::TextRole::titleMedium);
    title_->setMaxLines(2);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(8);
    titleRow_->addWidget(title_, 1);
    column->addLayout(titleRow_);
    if (content && !content->description.trimmed().isEmpty()) {
        auto* description = new platform::ui::Label(content->description, platform::ui::TextRole::bodyMedium,
                                                    platform::ui::ColorRole::mutedForeground);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setMaxLines(4);
        column->addWidget(description);
    }
    title_->setTextFormat(Qt::PlainText);
    column->addStretch();
}

void SpectrumCard::setTrailing(QWidget* trailing) {
    // trailing_ is a QPointer, so a view destroyed elsewhere has become null and this delete does
    // nothing. Passing null just empties the place.
    delete trailing_;
    trailing_ = trailing;
    if (trailing) titleRow_->addWidget(trailing, 0, Qt::AlignVCenter);
}

void SpectrumCard::setCoverSource(SpectrumCoverSource source) { cover_->setSource(std::move(source)); }

void SpectrumCard::resizeEvent(QResizeEvent*) {
    // The int conversion drops the half of 292.5, so the tallest cover is 292 pixels; a card
    // without a parent gets that height.
    cover_->setFixedHeight(int(spectrumCoverHeight(parentWidget() ? std::optional<qreal>(parentWidget()->height())
                                                                  : std::nullopt)));
}

void SpectrumCard::paintEvent(QPaintEvent*) {
    const auto& theme = this->theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colors.border, theme.metrics.borderWidth));
    painter.setBrush(theme.colors.card);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (hasFocus()) platform::ui::paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 16, theme);
}

void SpectrumCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedAt_ = event->globalPosition();
    // Left to the parent too, so that a pager holding the card can drag it.
    event->ignore();
}

void SpectrumCard::mouseReleaseEvent(QMouseEvent* event) {
    // With a drag distance of 10, a release 6 right and 5 down of the press counts as 11 and is no
    // tap.
    const bool tapped = event->button() == Qt::LeftButton && pressedAt_ &&
                        rect().contains(event->position().toPoint()) &&
                        (event->globalPosition() - *pressedAt_).manhattanLength() < QApplication::startDragDistance();
    pressedAt_.reset();
    if (!tapped) {
        // The release of a drag belongs to the pager that moved.
        event->ignore();
        return;
    }
    activate();
}

void SpectrumCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpectrumCard::activate() {
    if (onActivated_) onActivated_();
}

}  // namespace learning::views
