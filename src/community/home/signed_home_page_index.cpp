/*
 * Defines the one provider through which the selected home tab is read and set.
 */
#include "community/home/signed_home_page_index.h"

namespace community::home {

const platform::state::NotifierProvider<SignedHomePageIndexNotifier> signedHomePageIndexProvider{
    QStringLiteral("signedHomePageIndexProvider")};

}  // namespace community::home
