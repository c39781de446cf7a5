/*
 * Shows short messages on the toaster found from a widget, and makes a modal measure its content
 * again.
 */
#include "library/publish/publish_toasts.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"

#include <QCoreApplication>
#include <QResizeEvent>

namespace library::publish {

void showWarningToast(QWidget* context, const QString& title, const QString& description) {
    auto* toaster = platform::ui::Toaster::of(context);
    // Without a toaster for this widget the message is dropped.
    if (!toaster) return;
    toaster->show({.title = title,
                   .description = description,
                   .icon = platform::ui::icons::errorOutline,
                   .iconColor = platform::ui::themeOf(context).colors.destructive,
                   .anchor = context});
}

void showPlainToast(QWidget* context, const QString& title, const QString& description) {
    auto* toaster = platform::ui::Toaster::of(context);
    if (!toaster) return;
    toaster->show({.title = title, .description = description, .anchor = context});
}

void relayoutModalOf(QWidget* content) {
    auto* route = content ? content->parentWidget() : nullptr;
    if (!route) return;
    // Old and new size are equal: the event only makes the parent run its resize handling again.
    // sendEvent() delivers it before returning, so it can live on the stack.
    QResizeEvent event(route->size(), route->size());
    QCoreApplication::sendEvent(route, &event);
}

}  // namespace library::publish
