#pragma once

#include <QString>

namespace app::errors {

// What went wrong, for callers that branch on it.
enum class AppErrorCode {
    network,                  // transport failures of server calls and transfers
    api,                      // server failures without a more specific code
    badRequest,               // the server answered 400
    unauthorized,             // the server answered 401
    forbidden,                // the server answered 403
    notFound,                 // the server answered 404
    invalidVerificationCode,  // an SMS code or phone number the SMS module refused
    tooManyAttempts,          // the SMS module's rate limit
    validation,               // other refusals, and the sign-in screens' own checks
    passwordRequired,         // an SMS sign-in that needs an SMS password first
    phoneAlreadyBound,        // the phone is bound to another account
    invalidCredentials,       // a wrong account or password at password sign-in
    insufficientBalance,      // not enough points for a synchronisation or an upload
    media,                    // media upload failures
    unknown,                  // everything else
};

// The value's name, as the log line shows it: "network", "badRequest", ...
[[nodiscard]] QString appErrorCodeName(AppErrorCode code);

}  // namespace app::errors
