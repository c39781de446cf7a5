/*
 * Defines the two providers that the header declares extern; each gives the same name to itself
 * and to the catalogue that supplies its options.
 */
#include "account/pages/user_type_providers.h"

#include "app/state/provider_catalogue.h"

namespace account::pages {

const platform::state::NotifierProvider<AuthorSelection> registerAuthorSelectionProvider{
    QStringLiteral("registerAuthorSelectionProvider"), app::state::catalogueOptions("registerAuthorSelectionProvider")};
const platform::state::NotifierProvider<RoleView> isAuthorProvider{QStringLiteral("isAuthorProvider"),
                                                                   app::state::catalogueOptions("isAuthorProvider")};

}  // namespace account::pages
