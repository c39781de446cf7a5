/*
 * Draws what stands in for a video and holds a child widget at 16:9. The banner picks its content
 * once, in the constructor: a spinner alone, or an icon over a message. Its width choice is read
 * in three places that must agree: the size rules, the size hint and the painting. The ratio box
 * places its child by childRect(), both when the child is set and on each resize.
 */
#include "app/shared_views/status_banner.h"

#include "app/shared_views/themed_icon.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;

StatusBanner::StatusBanner(AppVideoPlaceholderMode mode, std::optional<QString> message, bool fillWidth,
                           QWidget* parent)
    : Themed<QWidget>(parent), mode_(mode), fillWidth_(fillWidth) {
    setObjectName(QStringLiteral("app-video-placeholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    setMaximumHeight(200);
    if (fillWidth) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        setFixedSize(300, 200);
    }
    // Loading ends here, so a message passed with it isn't shown.
    if (mode == AppVideoPlaceholderMode::loading) {
        column->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::medium), 0, Qt::AlignCenter);
        return;
    }
    const bool failed = mode == AppVideoPlaceholderMode::error;
    // The flag is captured by value because the icon keeps this function and calls it again on
    // theme changes, after the constructor has ended.
    auto* icon = new ThemedIcon(failed ? ui::icons::errorOutline : QStringLiteral("videocam_off"), 32,
                                [failed](const ui::Theme& theme) {
                                    return failed ? theme.colors.destructive : theme.colors.mutedForeground;
                                });
    icon->setObjectName(QStringLiteral("app-video-placeholder-icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* text = new ui::Label(message.value_or(QString()), ui::TextRole::small, ui::ColorRole::mutedForeground);
    text->setObjectName(QStringLiteral("app-video-placeholder-message"));
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    text->setContentsMargins(16, 0, 16, 0);
    column->addWidget(text);
}

QSize StatusBanner::sizeHint() const { return {fillWidth_ ? 320 : 300, 200}; }

void StatusBanner::paintEvent(QPaintEvent*) {
    if (fillWidth_ || mode_ == AppVideoPlaceholderMode::loading) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.muted);
}

AspectRatioBox::AspectRatioBox(QWidget* child, qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setChild(child);
}

// Takes ownership by becoming the child's parent; null empties the box. The old child is hidden at
// once because deleteLater() waits for the event loop. Passing the current child again doesn't
// delete it.
void AspectRatioBox::setChild(QWidget* child) {
    if (child_ != nullptr && child_ != child) {
        child_->deleteLater();
        child_->hide();
    }
    child_ = child;
    if (child_ != nullptr) {
        child_->setParent(this);
        child_->setGeometry(childRect());
        child_->show();
    }
}

// Starts from the full width and falls back to the full height if the result is too tall. At 320 x
// 240 the child is 320 x 180, 30 down; at 320 x 100 it is 178 x 100, 71 in.
QRect AspectRatioBox::childRect() const {
    int w = width();
    int h = heightForWidth(w);
    if (h > height() && height() > 0) {
        h = height();
        w = qRound(h * 16.0 / 9.0);
    }
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void AspectRatioBox::resizeEvent(QResizeEvent*) {
    if (child_ == nullptr) {
        return;
    }
    const QRect box = childRect();
    child_->setGeometry(box);
    if (radius_ > 0) {
        QPainterPath path;
        // A mask uses the child's own coordinates, so the path starts at 0, 0.
        path.addRoundedRect(QRectF(0, 0, box.width(), box.height()), radius_, radius_);
        child_->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

}  // namespace app::shared_views
