#pragma once

#include "platform/state/future_provider.h"
#include "protocol/models/admin_console.h"

namespace admin {

// Whether the signed-in user is an operator, as the server says. Asked once
// for the container's life and held (never retried on its own); the
// console's retry, a change of the client or of the signed-in user asks
// again.
extern const platform::state::FutureProvider<protocol::models::Ptr<protocol::models::AdminStatus>> adminStatusProvider;

}  // namespace admin
