/*
 * Holds the one registered invite-code dialog in a function-local static, empty until
 * registration, which a later registration replaces.
 */
#include "commerce/balance/views/invite_code_bind_slot.h"

namespace commerce::balance {

namespace {

InviteCodeBindDialog& slot() {
    static InviteCodeBindDialog dialog;
    return dialog;
}

}  // namespace

void registerInviteCodeBindDialog(InviteCodeBindDialog dialog) { slot() = std::move(dialog); }

const InviteCodeBindDialog& inviteCodeBindDialog() { return slot(); }

}  // namespace commerce::balance
