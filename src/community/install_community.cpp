/*
 * Connects the community's views and live updates to the parts of the program that show them.
 * installCommunityViews() hands over factories and hooks, which build or subscribe only when they
 * are called. Both hooks listen to a provider in a container and return the subscription as an
 * owning handle, so the updates last as long as the handle is kept. The user state listener works
 * from the other side: it invalidates the event stream and the unread count those subscriptions
 * listen to, along with the notification list.
 */
#include "community/install_community.h"

#include "account/user_state_listener.h"
#include "app/dialogs/page_context.h"
#include "app/router/screen_registry.h"
#include "app/shared_views/shared_view_factories.h"
#include "community/birth_date_picker_field.h"
#include "community/feedback/feedback_case_detail.h"
#include "community/feedback/my_feedback_cases.h"
#include "community/contact_event_banners.h"
#include "community/friend_requests_page.h"
#include "community/invite_code_management_page.h"
#include "community/home/home_hooks.h"
#include "community/social/event_stream.h"
#include "community/social/friend_request_banner_memory.h"
#include "community/social/notification_list.h"
#include "community/social_page.h"
#include "platform/state/container.h"
#include "platform/state/ref.h"

namespace community {

namespace {

// Renews the event stream for a new session, and the notifications for a
// new user or none.
class SocialUserStateListener final : public account::UserStateListener {
public:
    // Only the event stream is renewed here; the notifications belong to the user and are handled
    // below.
    void sessionBeganAfterSignedOut(const platform::state::Ref& state) override {
        state.invalidate(social::eventStreamProvider);
    }
    // The list and its unread count are separate providers, so both are invalidated; renewing one
    // alone could leave the dot and the list disagreeing.
    void authUserChangedOrSignedOut(const platform::state::Ref& state) override {
        state.invalidate(social::notificationListProvider);
        state.invalidate(social::unreadNotificationCountProvider);
    }
};

using EventValue = platform::state::AsyncValue<protocol::models::Ptr<protocol::models::ContactEvent>>;

// The home's subscription: the banners while the home shows, and a
// feedback event's invalidation of the user's cases and of that case
// whether the home shows or not.
community::home::HomeHooks::Subscription subscribeContactEvents(app::dialogs::PageContext& page,
                                                                platform::state::Container& container) {
    // The callback holds page and container by reference, so the subscription must end before
    // either does. SignedHomeTabs declares contactEvents_ after pageContext_, and members are
    // destroyed in reverse order.
    auto subscription = container.listen(social::eventStreamProvider, [&page, &container](const EventValue& value) {
        // A loading value may still carry the previous event; acting on it again would repeat the
        // invalidations and banners.
        if (!value.hasValue() || value.isLoading()) return;
        const auto& event = value.value();
        if (!event) return;
        if (const auto& feedbackEvent = event->feedbackEvent()) {
            container.invalidate(feedback::myFeedbackCasesProvider);
            container.invalidate(feedback::feedbackCaseDetailProvider(
                feedback::feedbackCaseKey(feedbackEvent->caseId().toString())));
        }
        // Stands after the invalidations, which a hidden home needs too, and before the friend
        // request is remembered, so a request that arrives unseen is not recorded as shown.
        if (!page.isShown() || !page.view()) return;
        if (const auto& request = event->friendRequest(); request && social::rememberFriendRequestBanner(*request))
            showFriendRequestBanner(page.view(), *request);
        if (const auto& result = event->moderationResult()) showModerationResultBanner(page.view(), container, *result);
    });
    return std::make_shared<platform::state::Subscription>(std::move(subscription));
}

community::home::HomeHooks::Subscription unreadCount(platform::state::Container& container,
                                                     std::function<void(int)> changed) {
    auto subscription = container.listen(
        social::unreadNotificationCountProvider,
        [changed](const platform::state::AsyncValue<std::int64_t>& value) {
            // No value, as on a failure, counts as 0; an unread count of 7 reaches the home as 7.
            changed(value.hasValue() ? int(value.value()) : 0);
        },
        true);
    return std::make_shared<platform::state::Subscription>(std::move(subscription));
}

}  // namespace

void installCommunityViews() {
    account::pages::registerBirthDateField([] { return new BirthDatePickerField; });
    app::shared_views::sharedViewFactories().homeSocialTab = [](platform::state::Container& container) -> QWidget* {
        return new SocialPage(container);
    };
    app::router::registerScreen(app::router::screens::friendRequests,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new FriendRequestsPage(context.container);
                                });
    app::router::registerScreen(app::router::screens::inviteCodeManagement,
                                [](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                    return new InviteCodeManagementPage(context.container);
                                });
    // Designated initialisers must keep the order in which HomeHooks declares its fields.
    community::home::registerHomeHooks({.unreadNotificationCount = unreadCount,
                                        .subscribeContactEvents = subscribeContactEvents});
    account::registerUserStateListener(std::make_shared<SocialUserStateListener>());
}

}  // namespace community
