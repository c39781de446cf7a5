#pragma once

#include "protocol/models/people.h"
#include "platform/state/async_notifier.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace community::social {

// The contact list in the server's order; not loaded again after a clear
// (an accepted friend request) until the provider is built anew.
struct ContactsState {
    std::vector<protocol::models::Ptr<protocol::models::Contact>> contacts;
    bool loaded = false;

    friend bool operator==(const ContactsState&, const ContactsState&) = default;
};

// The contacts; dropped when nobody watches, so each showing of the social
// page loads them again.
class Socializes final : public platform::state::AsyncNotifier<ContactsState> {
public:
    QCoro::Task<ContactsState> build() override;
    void clear() { setData(ContactsState{}); }
};

extern const platform::state::AsyncNotifierProvider<Socializes> socializesProvider;

}  // namespace community::social
