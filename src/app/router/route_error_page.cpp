/*
 * Builds the page shown when a location can't be displayed. The two page functions format a
 * message from the route state and pass it to one builder, which lays out icon, text and home
 * button in a single column. The message functions work without a widget, so a log line and the
 * page carry the same text.
 */
#include "app/router/route_error_page.h"

#include "platform/router/page_host.h"
#include "platform/router/route_state.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"

#include <QPointer>
#include <QVBoxLayout>

namespace app::router {

namespace {
// The error page keeps this red in every theme: it marks a failure of the
// program itself, not of the user's content.
const QColor kErrorRed(0xF4, 0x43, 0x36);
}  // namespace

// The page is created without a parent, so the caller has to take ownership of it.
QWidget* buildRouteErrorPage(const QString& message) {
    auto* page = new platform::ui::PageScaffold;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // This stretch and the equal one after the button share the spare height, which keeps the
    // group vertically centred.
    column->addStretch(1);

    auto* icon = new platform::ui::IconView(platform::ui::icons::errorOutline, 64);
    icon->setColor(kErrorRed);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto* text = new platform::ui::Label(message, platform::ui::TextRole::bodyLarge);
    text->setObjectName(QString::fromLatin1(kRouteErrorMessageName));
    text->setPixelSize(18);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto* home = new platform::ui::Button(QStringLiteral("返回首页"));
    home->setObjectName(QString::fromLatin1(kRouteErrorHomeButtonName));
    // The router is looked up at click time from the button's place in the widget tree, because
    // the page is not yet in a host while it is built. Without a router the click does nothing.
    QObject::connect(home, &QAbstractButton::clicked, home, [button = QPointer<QWidget>(home)] {
        if (!button) return;
        if (auto* router = platform::router::PageHost::routerOf(button)) router->go(QStringLiteral("/"));
    });
    column->addWidget(home, 0, Qt::AlignHCenter);
    column->addStretch(1);

    page->setContent(content);
    return page;
}

QString routeNotFoundMessage(const platform::router::RouteState& state) {
    return QStringLiteral("页面未找到: ") + state.uri.path;
}

QString invalidRouteParameterMessage(const platform::router::RouteState& state, QStringView parameter) {
    const auto raw = state.pathParameter(parameter);
    // A parameter "spectrumId" with raw text "abc" ends in "spectrumId=abc"; an absent one ends in
    // "spectrumId=null".
    return QStringLiteral("页面参数无效: ") + parameter.toString() + u'=' + raw.value_or(QStringLiteral("null"));
}

QWidget* routeNotFoundPage(const platform::router::RouteState& state) {
    return buildRouteErrorPage(routeNotFoundMessage(state));
}

QWidget* invalidRouteParameterPage(const platform::router::RouteState& state, QStringView parameter) {
    return buildRouteErrorPage(invalidRouteParameterMessage(state, parameter));
}

}  // namespace app::router
