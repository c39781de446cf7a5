#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::rpc {

// What a key refresh came to.
enum class KeyRefreshOutcome {
    success,             // a new key is in place
    failedUnauthorized,  // the server refused the refresh token
    failedOther,         // any other failure; nothing changed
    skipped,             // no refresh was needed or possible
};

[[nodiscard]] QString keyRefreshOutcomeName(KeyRefreshOutcome outcome);

// Supplies the "authorization" header of authenticated calls and renews the
// key behind it. The client asks for the header before every authenticated
// call and stream open, and, when one is answered as unauthorised, asks for
// a refresh (not forced) and repeats it once on success.
class AuthKeyProvider {
public:
    virtual ~AuthKeyProvider() = default;

    // The header value ("Bearer " and the access token), or none when
    // signed out.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> authorizationHeader() = 0;
    [[nodiscard]] virtual QCoro::Task<KeyRefreshOutcome> refreshKey(bool force = false) = 0;
};

}  // namespace platform::rpc
