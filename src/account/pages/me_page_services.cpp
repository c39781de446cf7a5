/*
 * Keeps one process-wide set of service slots and one extra entry, which other libraries fill and
 * the account menu reads. The partial setters write only their own slots, so their order does not
 * matter, but replacing the whole set drops what was registered before.
 */
#include "account/pages/me_page_services.h"

namespace account::pages {

namespace {

// A function-local static is made on first use, so registering works even during another file's
// static initialisation.
MePageServices& services() {
    static MePageServices registered;
    return registered;
}

MePageExtraEntry& extraEntry() {
    static MePageExtraEntry registered;
    return registered;
}

}  // namespace

void registerMePageExtraEntry(MePageExtraEntry entry) { extraEntry() = std::move(entry); }

const MePageExtraEntry& mePageExtraEntry() { return extraEntry(); }

void registerMePageServices(MePageServices next) {
    services() = std::move(next);
}

void registerMePageBalanceServices(decltype(MePageServices::authorBalance) authorBalance,
                                   decltype(MePageServices::showRechargeDialog) showRechargeDialog) {
    services().authorBalance = std::move(authorBalance);
    services().showRechargeDialog = std::move(showRechargeDialog);
}

void registerMePageInviteServices(decltype(MePageServices::canBindInvite) canBindInvite,
                                  decltype(MePageServices::showInviteCodeBindDialog) showInviteCodeBindDialog) {
    services().canBindInvite = std::move(canBindInvite);
    services().showInviteCodeBindDialog = std::move(showInviteCodeBindDialog);
}

// The reference leads to the live slots: a later registration changes what its holder sees.
const MePageServices& mePageServices() {
    return services();
}

}  // namespace account::pages
