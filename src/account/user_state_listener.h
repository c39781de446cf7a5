#pragma once

#include <memory>

namespace platform::state {
class Ref;
}

namespace account {

// What the community side does when the signed-in user changes: it renews
// its event stream and its notification lists. The community registers its
// implementation at start-up; until then nothing is told.
class UserStateListener {
public:
    virtual ~UserStateListener() = default;
    // `state` is the ref of the user state that saw it, to reach the
    // providers of its container.
    // A session began after a signed-out time (the event stream is renewed).
    virtual void sessionBeganAfterSignedOut(const platform::state::Ref& state) = 0;
    // The signed-in auth user changed or signed out (the notification list
    // and the unread count are renewed).
    virtual void authUserChangedOrSignedOut(const platform::state::Ref& state) = 0;
};

void registerUserStateListener(std::shared_ptr<UserStateListener> listener);
[[nodiscard]] std::shared_ptr<UserStateListener> userStateListener();

}  // namespace account
