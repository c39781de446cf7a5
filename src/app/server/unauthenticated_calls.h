#pragma once

#include <QString>

namespace app::server {

// The one list of calls that go without the authorization header: the
// token refresh, the sign-in page's banner, and every method of the SMS and
// WeChat sign-in endpoints (`smsIdp`: startLogin, verifyLoginCode,
// finishLogin, loginWithPassword, startPasswordReset,
// verifyPasswordResetCode, finishPasswordReset; `wechatIdp`: the app-code
// sign-in, createWechatWebLoginSession, the stream subscribeWechatWebLogin
// and consumeWechatWebLoginTicket). Every other call and stream carries it.
// `endpoint` is the wire name.
[[nodiscard]] bool goesWithoutAuthorization(const QString& endpoint, const QString& method);

}  // namespace app::server
