#pragma once

#include <QNetworkReply>
#include <QString>

namespace platform::rpc {

// Our own short text for a network error. QNetworkReply::errorString()
// quotes the whole address, query included, so it never reaches a message.
[[nodiscard]] QString networkErrorText(QNetworkReply::NetworkError error);

}  // namespace platform::rpc
