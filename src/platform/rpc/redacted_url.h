#pragma once

#include <QString>
#include <QUrl>

namespace platform::rpc {

// The address as it may appear in a log line or an error message: scheme,
// host, port and path only. Signed object-store addresses carry their
// signature in the query, and user info may hold a password, so both go,
// with the fragment.
[[nodiscard]] QString redactedUrl(const QUrl& url);

}  // namespace platform::rpc
