/*
 * Turns the text typed into the field into one outcome, calling the server only for a code that is
 * not blank and folding an exception of that call into the fallback text.
 */
#include "commerce/invites/invite_code_binding.h"

#include "app/server/server_client.h"
#include "protocol/models/errors_invites.h"

namespace commerce::invites {

QCoro::Task<InviteBindOutcome> bindInviteCode(app::server::ServerClient& client, QString fieldText) {
    const QString code = fieldText.trimmed();
    if (code.isEmpty()) co_return InviteBindOutcome{.error = kEnterInviteCodeText};
    try {
        const auto result = co_await client.user().bindInviteCode(code);
        if (result && result->success()) co_return InviteBindOutcome{.bound = true};
        const auto message = result ? result->errorMessage() : std::nullopt;
        // A null result, an unset message and an empty one all end in the fallback, so a refusal
        // never lacks text.
        co_return InviteBindOutcome{.error = message && !message->isEmpty() ? *message : kBindFailedText};
    } catch (...) {
        co_return InviteBindOutcome{.error = kBindFailedText};
    }
}

}  // namespace commerce::invites
