/*
 * Builds a centred card with an icon, three texts and an exit button, and paints the layer and the
 * shadow behind it. The card is a child widget, painted after its parent, so the shadow drawn here
 * ends up beneath it. No layout manages the card itself: its geometry is computed again on each
 * resize. The exiting_ flag decides both how the button looks and whether a click reaches the
 * callback.
 */
#include "app/shell/landscape_notice.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace app::shell {

namespace {

constexpr int kCardMaxWidth = 360;
constexpr int kLayerMargin = 24;
constexpr qreal kCardRadius = 18;

// The card: the theme's card colour, a 1 px border and a soft shadow below.
class NoticeCard : public platform::ui::Themed<QWidget> {
public:
    using Themed::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& t = theme();
        // A 1 px pen is centred on its path, so the half pixel of inset keeps the whole border
        // inside the widget: a card 360 wide is stroked from 0.5 to 359.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(t.colors.border, 1));
        painter.setBrush(t.colors.card);
        painter.drawRoundedRect(box, kCardRadius, kCardRadius);
    }
};

}  // namespace

LandscapeNotice::LandscapeNotice(QString exitLabel, bool exiting, std::function<void()> onExit, QWidget* parent)
    : Themed<QWidget>(parent), exitLabel_(std::move(exitLabel)), exiting_(exiting), card_(new NoticeCard(this)) {
    setObjectName(QStringLiteral("mobile-web-landscape-gate"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto* icon = icon_ = new platform::ui::IconView(platform::ui::icons::screenRotation, 44);
    icon->setObjectName(QStringLiteral("landscape-icon"));
    auto* title = new platform::ui::Label(QString::fromUtf8(kLandscapeTitle), platform::ui::TextRole::titleMedium);
    title->setWeight(700);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    auto* message = new platform::ui::Label(QString::fromUtf8(kLandscapeMessage), platform::ui::TextRole::bodyMedium);
    message->setColorRole(platform::ui::ColorRole::mutedForeground);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    auto* hint = new platform::ui::Label(QString::fromUtf8(kLandscapeHint), platform::ui::TextRole::bodySmall);
    hint->setColorRole(platform::ui::ColorRole::mutedForeground);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setWordWrap(true);
    exit_ = new platform::ui::Button(exitLabel_);
    exit_->setObjectName(QStringLiteral("mobile-web-landscape-gate-exit-button"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(title);
    column->addSpacing(10);
    column->addWidget(message);
    column->addSpacing(8);
    column->addWidget(hint);
    column->addSpacing(20);
    column->addWidget(exit_, 0, Qt::AlignHCenter);
    // The callback is moved into the connection and lives as long as it does. An empty callback
    // makes a click do nothing.
    connect(exit_, &QAbstractButton::clicked, this, [this, onExit = std::move(onExit)] {
        if (!exiting_ && onExit) onExit();
    });
    // Needs exit_, so it comes last. A notice built while an exit is already running starts with
    // the busy text and a disabled button.
    setExiting(exiting);
}

void LandscapeNotice::setExiting(bool exiting) {
    exiting_ = exiting;
    exit_->setText(exiting_ ? QString::fromUtf8(kLandscapeExiting) : exitLabel_);
    exit_->setEnabled(!exiting_);
}

// The icon is given a colour value, not a role as the labels are, so the new theme's primary has
// to be set again here.
void LandscapeNotice::themeChanged() {
    icon_->setColor(theme().colors.primary);
    Themed::themeChanged();
}

void LandscapeNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& t = theme();
    painter.fillRect(rect(), platform::ui::withOpacity(t.colors.background, 0.96));
    // A soft shadow: the foreground at 10 %, 12 down, spread over 24.
    const QRectF card = QRectF(card_->geometry()).translated(0, 12);
    // Rings growing outwards, each faint, so the edge fades without bands.
    constexpr int kSteps = 24;
    // Ring 24 reaches 12 px beyond the card on each side, ring 1 only 0.5 px. Each has an alpha of
    // 0.10 / 24, about 0.4 %, so the overlap adds up to roughly 10 % near the card and fades to a
    // single ring at the rim.
    for (int i = kSteps; i >= 1; --i) {
        const qreal spread = 24.0 * i / kSteps;
        QColor shade = t.colors.foreground;
        shade.setAlphaF(0.10 / kSteps);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(card.adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), kCardRadius + spread / 2,
                                kCardRadius + spread / 2);
    }
}

void LandscapeNotice::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCard();
}

// The width is settled first because the wrapped labels make the height depend on it. A layer 320
// wide gives 320 - 48 = 272, one 1000 wide gives the cap of 360, and one under 48 gives 0, not a
// negative width.
void LandscapeNotice::layoutCard() {
    const int width = std::max(0, std::min(kCardMaxWidth, this->width() - 2 * kLayerMargin));
    const int height = card_->layout()->hasHeightForWidth() ? card_->layout()->totalHeightForWidth(width)
                                                             : card_->sizeHint().height();
    // The top never rises above the margin: a card 300 high in a layer 200 high would start at -50
    // and is put at 24 instead, so the icon and title stay in view.
    card_->setGeometry((this->width() - width) / 2, std::max(kLayerMargin, (this->height() - height) / 2), width, height);
}

}  // namespace app::shell
