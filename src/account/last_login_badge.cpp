#include "account/last_login_badge.h"

#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace account {

namespace {
constexpr qreal kBadgeTextSize = 11;
constexpr qreal kFaintOpacity = 0.45;
}  // namespace

LastLoginBadge::LastLoginBadge(bool shown, QWidget* parent)
    : Themed<QWidget>(parent), shown_(shown), label_(new platform::ui::Label(QStringLiteral("上次登录"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_, 0, Qt::AlignHCenter);
    label_->setAlignment(Qt::AlignCenter);
    label_->setPixelSize(kBadgeTextSize);
    label_->setVisible(shown_);
    themeChanged();
}

void LastLoginBadge::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    label_->setVisible(shown_);
    updateGeometry();
}

QSize LastLoginBadge::sizeHint() const { return shown_ ? label_->sizeHint() : QSize(0, 0); }

void LastLoginBadge::themeChanged() {
    QColor faint = platform::ui::colorOf(theme(), platform::ui::ColorRole::foreground);
    faint.setAlphaF(faint.alphaF() * kFaintOpacity);
    label_->setColor(faint);
    Themed<QWidget>::themeChanged();
}

}  // namespace account
