/*
 * Decides by a linear search of a constant table whether a call is sent without authorization. A
 * call that matches no row needs authorization.
 */
#include "app/server/unauthenticated_calls.h"

#include <QStringView>

namespace app::server {

namespace {

struct UnauthenticatedCall {
    QStringView endpoint;
    QStringView method;  // empty: every method of the endpoint
};

constexpr UnauthenticatedCall kUnauthenticatedCalls[] = {
    {u"jwtRefresh", u"refreshAccessToken"},
    {u"smsAuthUi", u"getSamePasswordBanner"},
    {u"smsIdp", {}},
    {u"wechatIdp", {}},
};

}  // namespace

bool goesWithoutAuthorization(const QString& endpoint, const QString& method) {
    for (const auto& call : kUnauthenticatedCalls) {
        // The pair smsIdp with any method matches, jwtRefresh only with refreshAccessToken.
        if (call.endpoint == endpoint && (call.method.isEmpty() || call.method == method)) return true;
    }
    return false;
}

}  // namespace app::server
