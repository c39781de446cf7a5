#pragma once

#include <memory>

namespace account {

// What the community side does when the signed-in user changes: it renews
// its event stream and its notification lists. The community registers its
// implementation at start-up; until then nothing is told.
class UserStateListener {
public:
    virtual ~UserStateListener() = default;
    // A session began after a signed-out time (the event stream is renewed).
    virtual void sessionBeganAfterSignedOut() = 0;
    // The signed-in auth user changed or signed out (the notification list
    // and the unread count are renewed).
    virtual void authUserChangedOrSignedOut() = 0;
};

void registerUserStateListener(std::shared_ptr<UserStateListener> listener);
[[nodiscard]] std::shared_ptr<UserStateListener> userStateListener();

}  // namespace account
