#pragma once

#include <QString>

namespace app::server {

// Whether a call goes without the authorization header: the endpoint
// schemas say so per method (`authorization = false`) or for every method of
// an endpoint (today the token refresh, the sign-in page's banner and every
// method of `smsIdp` and `wechatIdp`). Every other call and stream carries
// it. `endpoint` is the wire name. Defined by the generated
// endpoint_authorization.cpp.
[[nodiscard]] bool goesWithoutAuthorization(const QString& endpoint, const QString& method);

}  // namespace app::server
