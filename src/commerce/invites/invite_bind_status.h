#pragma once

#include "platform/state/future_provider.h"
#include "protocol/models/errors_invites.h"

namespace commerce::invites {

namespace models = protocol::models;

// Whether the signed-in user has bound an invite code and may still bind
// one; null without a call when nobody is signed in, and null when the
// query fails (nothing is shown or logged). Kept for the run: a successful
// binding invalidates it, so its readers ask again.
extern const platform::state::FutureProvider<models::Ptr<models::InviteBindStatusResult>> inviteBindStatusProvider;

}  // namespace commerce::invites
