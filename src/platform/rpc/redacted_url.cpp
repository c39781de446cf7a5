/*
 * Drops three parts from a copy of the address, percent-encoding the rest.
 */
#include "platform/rpc/redacted_url.h"

namespace platform::rpc {

QString redactedUrl(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

}  // namespace platform::rpc
