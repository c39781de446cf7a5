#include "account/pages/user_type_providers.h"

namespace account::pages {

const platform::state::NotifierProvider<AuthorSelection> registerAuthorSelectionProvider{
    QStringLiteral("registerAuthorSelectionProvider")};
const platform::state::NotifierProvider<RoleView> isAuthorProvider{QStringLiteral("isAuthorProvider")};

}  // namespace account::pages
