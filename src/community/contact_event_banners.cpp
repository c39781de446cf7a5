/*
 * Builds two kinds of toast and hands them to the toaster found from a context widget; without a
 * toaster both functions return and nothing is shown. The toasts are anchored to that widget and
 * given a duration of 5000 ms. Their actions run on a later click, so they hold the widget through
 * a QPointer and do nothing once it is gone.
 */
#include "community/contact_event_banners.h"

#include "account/user_display_name.h"
#include "app/shared_views/shared_view_factories.h"
#include "community/route_push.h"
#include "platform/async/unawaited.h"
#include "platform/ui/toaster.h"

#include <QPointer>

namespace community {

void showFriendRequestBanner(QWidget* context, const protocol::models::FriendRequest& request) {
    auto* toaster = platform::ui::Toaster::of(context);
    if (!toaster) return;
    QPointer<QWidget> from(context);
    toaster->show({.title = QStringLiteral("新的好友"),
                   .description = QStringLiteral("您收到了来自 ") + account::userDisplayName(request.sendBy()) +
                                  QStringLiteral(" 的好友请求"),
                   .actionLabel = QStringLiteral("点击查看"),
                   .action = [from] {
                       if (from) pushRoute(from, QStringLiteral("/friend-requests"));
                   },
                   .duration = std::chrono::milliseconds(5000),
                   .anchor = context});
}

void showModerationResultBanner(QWidget* context, platform::state::Container& container,
                                const protocol::models::ModerationNotification& result) {
    auto* toaster = platform::ui::Toaster::of(context);
    if (!toaster) return;
    const bool passed = result.moderationStatus() == protocol::models::ModerationStatus::passed;
    const QString name = result.spectrumName();
    platform::ui::Toast toast{.title = passed ? QStringLiteral("审核通过") : QStringLiteral("审核未通过"),
                              .description = QStringLiteral("题谱「") + name +
                                             (passed ? QStringLiteral("」已通过内容审核") : QStringLiteral("」内容审核未通过")),
                              .duration = std::chrono::milliseconds(5000),
                              .anchor = context};
    if (!passed) {
        QPointer<QWidget> from(context);
        // Copied out because the action can run after the caller's notification is gone.
        const auto productId = result.spectrumProductId();
        toast.actionLabel = QStringLiteral("查看详情");
        // The container is captured by reference, so it must outlive the toast.
        toast.action = [from, &container, productId] {
            // Looked up at the click, not when the banner is built, so a factory set in between is
            // used; an empty one makes the click do nothing.
            const auto& open = app::shared_views::sharedViewFactories().showModerationStatusDialog;
            if (from && open) platform::async::startDetached(open(from, container, productId));
        };
    }
    toaster->show(std::move(toast));
}

}  // namespace community
