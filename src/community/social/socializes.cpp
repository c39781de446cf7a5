/*
 * Loads the contact list through the server client and publishes it as a loaded state.
 */
#include "community/social/socializes.h"

#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/social/social_calls.h"

namespace community::social {

const platform::state::AsyncNotifierProvider<Socializes> socializesProvider{
    QStringLiteral("socializesProvider"), app::state::catalogueOptions("socializesProvider")};

QCoro::Task<ContactsState> Socializes::build() {
    auto self = selfGuard();
    auto contacts = co_await calls::getContactsFromDatabase(*ref().read(app::state::clientProvider));
    // `loaded` is true even for an empty list, which sets it apart from the state clear() leaves.
    co_return ContactsState{std::move(contacts), true};
}

}  // namespace community::social
