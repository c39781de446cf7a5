/*
 * Builds the small widgets that pages share: notices, a badge, a sheet panel, an avatar and the
 * back and close buttons. They mainly lay platform widgets into a bare column in the constructor;
 * the error view also rebuilds its box for a new error, and the status badge restyles itself when
 * the theme changes. The avatar and the back button start coroutines detached, and these can
 * outlive the widget. So the avatar's load keeps what it needs after the wait in locals and
 * touches members only once a guard has shown that the widget still exists.
 */
#include "app/shared_views/small_shared_views.h"

#include "app/router/pop_route.h"
#include "app/shared_views/bare_column.h"
#include "app/errors/log_app_error.h"
#include "app/errors/to_app_error.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/bounded_reply_body.h"
#include "platform/ui/alert.h"
#include "platform/ui/avatar.h"
#include "platform/ui/button.h"

#include <QBoxLayout>
#include "app/shared_views/themed_icon.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/surface.h"
#include "platform/ui/tooltip.h"
#include "protocol/models/feedback.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <qcoro/qcoronetworkreply.h>

namespace app::shared_views {

namespace ui = platform::ui;

namespace {


}  // namespace

EmptyStateView::EmptyStateView(Options options, QWidget* parent) : Themed<QWidget>(parent) {
    auto* column = bareColumn(this, 0);
    // The icon is deleted because this form puts it in no layout, which would have given it a
    // parent. Deleting a null pointer does nothing.
    if (options.compact) {
        // A compact notice never shows an icon, even when one is given.
        delete options.icon;
        column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(new ui::Label(options.title, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground));
        if (options.description) {
            column->addSpacing(4);
            column->addWidget(
                new ui::Label(*options.description, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground));
        }
        if (options.action != nullptr) {
            column->addSpacing(8);
            // The alignment keeps the action at its own width; without it the column could stretch
            // it across.
            column->addWidget(options.action, 0, Qt::AlignLeft);
        }
        return;
    }
    auto* alert = new ui::Alert(options.title, options.description.value_or(QString()), ui::AlertVariant::primary);
    alert->setObjectName(QStringLiteral("empty-state-panel"));
    if (options.icon != nullptr) {
        alert->setIconWidget(options.icon);
    } else {
        auto* neutral = new ThemedIcon(QStringLiteral("inbox"), 32,
                                       [](const ui::Theme& theme) { return theme.colors.mutedForeground; });
        neutral->setObjectName(QStringLiteral("empty-state-default-icon"));
        alert->setIconWidget(neutral);
    }
    column->addWidget(alert);
    if (options.action != nullptr) {
        column->addSpacing(12);
        column->addWidget(options.action, 0, Qt::AlignHCenter);
    }
}

// An absent status never equals supportActive, so the optional can be compared directly. An empty
// label leaves badge_ null and skips the styling, so callers of badge() must expect null.
// Otherwise the closing themeChanged() call applies the first style, since a virtual call made
// while the base is constructed can't reach this override.
StatusBadge::StatusBadge(const QString& label, ui::BadgeVariant variant,
                         std::optional<protocol::models::FeedbackCaseStatus> status, int labelWeight, QWidget* parent)
    : Themed<QWidget>(parent),
      supportActive_(status == protocol::models::FeedbackCaseStatus::supportActive),
      labelWeight_(labelWeight) {
    auto* column = bareColumn(this, 0);
    if (label.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    badge_ = new ui::Badge(label, variant);
    column->addWidget(badge_);
    themeChanged();
}

void StatusBadge::themeChanged() {
    Themed<QWidget>::themeChanged();
    if (badge_ == nullptr) {
        return;
    }
    const auto& current = theme();
    ui::BadgeStyle style;
    style.fontSize = 11;
    style.fontWeight = labelWeight_;
    // Shades of the foreground replace the variant's colours here. The weight also overrides
    // labelWeight_: a label asked for at 700 is still drawn at 500.
    if (supportActive_) {
        const auto foreground = current.colors.foreground;
        style.radius = 100;
        style.fill = ui::withOpacity(foreground, current.isDark() ? 0.20 : 0.10);
        style.border = ui::withOpacity(foreground, 0.28);
        style.borderWidth = current.metrics.borderWidth;
        style.text = foreground;
        style.fontWeight = 500;
    }
    badge_->setStyle(style);
}

UnreadDot::UnreadDot(QWidget* parent) : Badge(QString(), ui::BadgeVariant::destructive, parent) {
    ui::BadgeStyle style;
    style.padding = QMargins();
    setStyle(style);
    setFixedSize(8, 8);
}

// The back button gets no handler, so a press goes through popRouteOrNavigator.
CenteredMessageFrame::CenteredMessageFrame(QWidget* child, QWidget* parent) : Themed<QWidget>(parent) {
    auto* column = bareColumn(this, 0);
    auto* scaffold = new ui::PageScaffold();
    auto* header = new ui::PageHeader(QString());
    header->addLeading(new AppBackButton());
    scaffold->setHeader(header);
    scaffold->setContent(child);
    column->addWidget(scaffold);
}

AsyncErrorView::AsyncErrorView(std::exception_ptr error, std::optional<platform::StackTrace> stack, QWidget* parent)
    : Themed<QWidget>(parent), error_(std::move(error)), stack_(std::move(stack)) {
    bareColumn(this, 0);
    build();
}

void AsyncErrorView::setError(std::exception_ptr error, std::optional<platform::StackTrace> stack) {
    error_ = std::move(error);
    stack_ = std::move(stack);
    build();
}

QString AsyncErrorView::errorText() const { return message_; }

// Keeps the mapped message for errorText() and swaps the box in the column that the constructor
// laid once. Without a stored stack it captures one here, so the trace then shows where the view
// was built, not where the failure arose. The cast below relies on bareColumn having installed a
// box layout.
void AsyncErrorView::build() {
    const auto mapped = app::errors::toAppError(error_, stack_ ? *stack_ : platform::StackTrace::capture(1));
    message_ = mapped->userMessage();
    app::errors::logAppError(*mapped, QStringLiteral("AsyncErrorView"));
    // Deleted at once rather than later, so the old box has left the layout before the new one
    // goes in. On the first build box_ is null and nothing happens.
    delete box_;
    auto* box = new ui::Alert(message_, QString(), ui::AlertVariant::destructive);
    box->setIcon(ui::icons::errorOutline);
    box->setObjectName(QStringLiteral("async-error-box"));
    box_ = box;
    // At its own height at the top: stretched, the box would leave its icon
    // in the corner and its text in the middle of the space.
    static_cast<QBoxLayout*>(layout())->addWidget(box_, 0, Qt::AlignTop);
}

// The braces list top left, top right, bottom left, bottom right. A left sheet yields false, true,
// false, true, so its two right corners are round. The last return covers a value outside the enum
// and rounds nothing.
RoundedCorners roundedCornersOf(ui::SheetSide side) {
    switch (side) {
    case ui::SheetSide::left:
        return {false, true, false, true};
    case ui::SheetSide::right:
        return {true, false, true, false};
    case ui::SheetSide::top:
        return {false, false, true, true};
    case ui::SheetSide::bottom:
        return {true, true, false, false};
    }
    return {};
}

SheetFrame::SheetFrame(ui::SheetSide side, QWidget* child, QWidget* parent) : Themed<QWidget>(parent), side_(side) {
    auto* column = bareColumn(this, 0);
    if (child != nullptr) {
        column->addWidget(child);
    }
}

// Walks clockwise from the top left, with each corner as the control point of a curve. A square
// corner has radius 0, so its curve starts and ends on the corner itself and needs no special
// case. A bottom sheet of 400 x 300 runs from (16, 0) to (384, 0), curves to (400, 16), goes down
// to (400, 300), across to (0, 300), up to (0, 16) and curves back to the start.
QPainterPath SheetFrame::panelPath() const {
    constexpr qreal radius = 16;
    const QRectF box(rect());
    const auto corners = roundedCornersOf(side_);
    const auto r = [&](Qt::Corner corner) {
        const bool rounded = corner == Qt::TopLeftCorner    ? corners.topLeft
                             : corner == Qt::TopRightCorner ? corners.topRight
                             : corner == Qt::BottomLeftCorner ? corners.bottomLeft
                                                              : corners.bottomRight;
        return rounded ? radius : 0.0;
    };
    QPainterPath path;
    path.moveTo(box.left() + r(Qt::TopLeftCorner), box.top());
    path.lineTo(box.right() - r(Qt::TopRightCorner), box.top());
    path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r(Qt::TopRightCorner)));
    path.lineTo(box.right(), box.bottom() - r(Qt::BottomRightCorner));
    path.quadTo(box.bottomRight(), QPointF(box.right() - r(Qt::BottomRightCorner), box.bottom()));
    path.lineTo(box.left() + r(Qt::BottomLeftCorner), box.bottom());
    path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r(Qt::BottomLeftCorner)));
    path.lineTo(box.left(), box.top() + r(Qt::TopLeftCorner));
    path.quadTo(box.topLeft(), QPointF(box.left() + r(Qt::TopLeftCorner), box.top()));
    path.closeSubpath();
    return path;
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(panelPath(), theme().colors.background);
}

// The mask depends on the widget's size, so each resize works it out again.
void SheetFrame::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    // The content is clipped to the panel too, not only the fill.
    setMask(QRegion(panelPath().toFillPolygon().toPolygon()));
}

bool isUsableAvatarUrl(const std::optional<QString>& url) {
    if (!url) {
        return false;
    }
    const QString trimmed = url->trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid()) {
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    return (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !parsed.host().isEmpty();
}

// The address is trimmed again because the check trims only its own copy. The coroutine runs
// straight away up to its first wait, so loading() answers true as soon as the constructor has
// returned.
UserAvatar::UserAvatar(std::optional<QString> url, qreal size, QWidget* parent)
    : Themed<QWidget>(parent), avatar_(new ui::Avatar(size)) {
    avatar_->setPlaceholderScale(0.55);
    bareColumn(this, 0)->addWidget(avatar_);
    if (isUsableAvatarUrl(url)) {
        requested_ = QUrl(url->trimmed());
        platform::async::startDetached(load(*requested_), QStringLiteral("UserAvatar.load"));
    }
}

// The url is taken by value so that the coroutine owns it across the wait. The network manager has
// no parent, so the widget's end doesn't destroy it in mid-request; it and the reply are released
// before the guard is looked at, whether or not the widget is still there.
QCoro::Task<> UserAvatar::load(QUrl url) {
    const QPointer<UserAvatar> guard(this);
    loading_ = true;
    auto* network = new QNetworkAccessManager();
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network->get(request);
    // An avatar is a small picture; an answer past this is not one.
    constexpr qint64 kAvatarCap = 8 * 1024 * 1024;
    platform::rpc::BoundedReplyBody answer(*reply, kAvatarCap);
    co_await qCoro(reply).waitForFinished();
    answer.finish();
    // A failed request yields an empty body, which skips the decoding below and leaves the
    // placeholder standing.
    const QByteArray body = reply->error() == QNetworkReply::NoError ? answer.takeBody() : QByteArray();
    reply->deleteLater();
    network->deleteLater();
    if (!guard) {
        co_return;
    }
    // Members may be used from here on. The flag is cleared after a failure as well as after a
    // success.
    loading_ = false;
    QPixmap image;
    if (!body.isEmpty() && image.loadFromData(body)) {
        image.setDevicePixelRatio(1);
        avatar_->setImage(image);
    }
}

AppBackButton::AppBackButton(OnBack onBack, QWidget* parent)
    : Themed<QWidget>(parent),
      onBack_(std::move(onBack)),
      button_(ui::Button::iconButton(ui::icons::arrowBack, ui::ButtonVariant::ghost)) {
    bareColumn(this, 0)->addWidget(button_);
    button_->setObjectName(QStringLiteral("app-back-button"));
    tooltip_ = new ui::Tooltip(button_, QStringLiteral("返回"));
    tooltip_->setPlacement(ui::TooltipPlacement::below);
    tooltip_->setGap(4);
    connect(button_, &QAbstractButton::clicked, this,
            [this]() { platform::async::startDetached(back(), QStringLiteral("AppBackButton.back")); });
}

QCoro::Task<> AppBackButton::back() {
    const QPointer<AppBackButton> guard(this);
    // A page that has started closing is no longer on screen.
    if (!isVisible()) {
        co_return;
    }
    if (onBack_) {
        // The copy lives in the coroutine frame, so the handler and its captures survive even if
        // awaiting it closes the page and destroys this button.
        const auto onBack = onBack_;
        co_await onBack();
        co_return;
    }
    [[maybe_unused]] const bool popped = co_await app::router::popRouteOrNavigator(this);
}

// The dialog is looked up from the button at the click, so it needn't be known when the button is
// built.
DialogCloseButton::DialogCloseButton(QWidget* parent)
    : Button(QStringLiteral("关闭"), platform::ui::ButtonVariant::outline, parent) {
    setObjectName(QStringLiteral("dialog-close-button"));
    connect(this, &Button::clicked, this, [this] { platform::ui::closeModalOf(this); });
}

}  // namespace app::shared_views
