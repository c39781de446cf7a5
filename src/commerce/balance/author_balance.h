#pragma once

#include "account/user_state.h"
#include "platform/state/async_notifier.h"
#include "platform/state/future_provider.h"
#include "platform/state/state.h"
#include "protocol/models/analytics.h"
#include "protocol/models/people.h"

#include <qcoro/qcorotask.h>

namespace commerce::balance {

namespace models = protocol::models;

// The author's balance as the server gives it; null without a call when
// nobody is signed in, and null on any failure (nothing is shown). Kept for
// the run; every confirmed payment invalidates it.
extern const platform::state::FutureProvider<models::Ptr<models::AuthorBalance>> authorBalanceProvider;

// True when the user state holds a user with an author id; loading, signed
// out or a reader all count as not an author.
[[nodiscard]] bool userHasAuthorRole(const platform::state::AsyncValue<account::UserValue>& userState);

// authorAnalytics.getConsumptionStats: the free use line of the fee card
// and of the media rate table. Discarded when nobody watches it.
class AuthorConsumptionNotifier final : public platform::state::AsyncNotifier<models::Ptr<models::ConsumptionOverview>> {
public:
    QCoro::Task<models::Ptr<models::ConsumptionOverview>> build() override;
};
extern const platform::state::AsyncNotifierProvider<AuthorConsumptionNotifier> authorConsumptionProvider;

}  // namespace commerce::balance
