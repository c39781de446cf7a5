/*
 * Decides whether a requested location stands or gives way to another: nullopt lets it stand, a
 * string is where to go instead. The answers depend only on the arguments, so the caller must take
 * a fresh session snapshot for each run. The bind-phone, user-type and update rules each test that
 * the location is not already their own target, which keeps a repeated run from circling. Return
 * paths travel along in "returnTo" and are sanitised before they are followed.
 */
#include "app/router/app_redirect.h"

#include "app/router/auth_locations.h"
#include "platform/router/query_component.h"
#include "platform/router/query_values.h"
#include "platform/router/route_state.h"

namespace app::router {

using platform::router::buildLocation;
using platform::router::Location;
using platform::router::QueryValues;
using app::version::VersionGateMode;
using app::version::VersionGateResult;

namespace {

const QString kUpdateRequiredPath = QStringLiteral("/update-required");
const QString kHomePath = QStringLiteral("/");

QString sanitizedOrHome(const Location& uri) { return sanitizeReturnTo(uri).value_or(kHomePath); }

// The location asked for, as a return path: its path, and its query as
// written when it has one (even an empty one).
QString returnPathOf(const Location& uri) { return uri.hasQuery() ? uri.path + u'?' + *uri.rawQuery : uri.path; }

// withReturnTo (plain SMS sign-in location, U), the redirect's most common
// answer, written straight: that location's only value is the step, so
// "returnTo" goes after it.
QString smsSignInWithReturnTo(const Location& uri) {
    if (isAuthLocation(uri.path)) return smsSignInLocation();
    using platform::router::encodeQueryComponent;
    // Encoding goes character by character, so the path and the query are
    // encoded apart, with the "?" between them written as its escape.
    const QString path = encodeQueryComponent(uri.path);
    const QString query = uri.hasQuery() ? encodeQueryComponent(*uri.rawQuery) : QString();
    const QString& sms = smsSignInLocation();
    QString result;
    // 10 is the length of "&returnTo=" and 3 that of "%3F", so the appends below fit the reserved
    // space.
    result.reserve(sms.size() + 10 + path.size() + (uri.hasQuery() ? 3 + query.size() : 0));
    result.append(sms).append(QLatin1String("&returnTo=")).append(path);
    // Tested by presence, not by length: a location ending in a bare "?" still gets its "%3F",
    // with nothing after it.
    if (uri.hasQuery()) result.append(QLatin1String("%3F")).append(query);
    return result;
}

}  // namespace

std::optional<QString> redirectLegacyLoginPaths(const Location& uri) {
    if (uri.path == QLatin1String("/phone-login") || uri.path == QLatin1String("/phone-password-login")) {
        return location(PhoneFlowScreen::passwordLogin, sanitizeReturnTo(uri));
    }
    if (uri.path == QLatin1String("/phone-password-setup")) return location(PhoneFlowScreen::passwordSetup, sanitizeReturnTo(uri));
    return std::nullopt;
}

std::optional<QString> normalizePhoneAuthStep(const Location& uri) {
    if (uri.path != QLatin1String(kPhoneAuthPath)) return std::nullopt;
    const auto step = uri.values.value(u"step");
    if (step && phoneFlowScreenOfStep(*step)) return std::nullopt;
    // Works on a copy of all values, so the others survive: an unknown step beside a "returnTo" is
    // replaced and the "returnTo" stays.
    QueryValues values = uri.values;
    values.set(QStringLiteral("step"), stepName(PhoneFlowScreen::smsLogin));
    return buildLocation(QString::fromLatin1(kPhoneAuthPath), values);
}

std::optional<QString> redirectForVersionGate(const VersionGateResult& gate, QStringView path) {
    if (gate.mode == VersionGateMode::hardBlock && path != kUpdateRequiredPath) return kUpdateRequiredPath;
    return std::nullopt;
}

QString withReturnTo(const QString& target, const Location& uri) {
    if (isAuthLocation(uri.path)) return target;
    // The target is parsed, not appended to, so one that already has a "returnTo" gets it
    // replaced, not doubled.
    Location built = Location::parse(target);
    built.values.set(QStringLiteral("returnTo"), returnPathOf(uri));
    return buildLocation(built.path, built.values);
}

// An empty phoneBound or hasRole means not known yet, which is handled apart from false. For a
// signed-in account with a bound phone and hasRole false asking for "/", every rule passes until
// the user-type one, which answers with the pick page and the return path.
std::optional<QString> redirectForAuthState(std::optional<bool> hasRole, bool signedIn, std::optional<bool> phoneBound,
                                            QStringView path, const Location& uri) {
    const bool onSignIn = isAuthLocation(path);
    const bool onBindPhone = path == QLatin1String(kBindPhonePath);
    // Comes before the sign-in rules: a signed-out user under a hard block would otherwise be sent
    // to sign-in here and back to the update page by the gate, without end.
    if (path == kUpdateRequiredPath) return std::nullopt;

    if (!signedIn) {
        if (onBindPhone) return smsSignInLocation();
        if (onSignIn) return std::nullopt;
        return smsSignInWithReturnTo(uri);
    }
    // Comparing an optional with false holds only for a known false; an empty one falls through to
    // the next test, which checks for a value.
    if (phoneBound == false) {
        if (!onBindPhone) return bindPhoneLocation(resolveReturnTo(path, uri));
        return std::nullopt;
    }
    if (!phoneBound) {
        // The gate's check is still out: the sign-in page shows that the
        // account is being checked until its answer refreshes the router.
        if (onSignIn) return std::nullopt;
        // Carries on the return path the bind page was given, not the bind page itself, so a later
        // redirect does not lead back to it.
        if (onBindPhone) return location(PhoneFlowScreen::smsLogin, sanitizeReturnTo(uri));
        return smsSignInWithReturnTo(uri);
    }
    if (onBindPhone) return sanitizedOrHome(uri);
    // Tests whether the role is known, not what it is; until then a sign-in page stays put.
    if (!hasRole) {
        if (onSignIn) return std::nullopt;
        return smsSignInWithReturnTo(uri);
    }
    const bool onPickUserType = path == QLatin1String(kPickUserTypePath);
    if (*hasRole == false && !onPickUserType) return pickUserTypeLocation(resolveReturnTo(path, uri));
    if (*hasRole && onPickUserType) return sanitizedOrHome(uri);
    // Sign-in pages lead on to their return path only here, once the session, phone and role are
    // all known.
    if (onSignIn) return sanitizedOrHome(uri);
    return std::nullopt;
}

std::optional<QString> appRouterRedirect(const Location& uri, QStringView path, const VersionGateResult& gate,
                                         const SignInSnapshot& signIn) {
    // Order matters: old paths and a bad step are rewritten before the gate or the guard looks,
    // and the gate precedes the guard so that a hard block wins over any sign-in state.
    if (auto next = redirectLegacyLoginPaths(uri)) return next;
    if (auto next = normalizePhoneAuthStep(uri)) return next;
    if (auto next = redirectForVersionGate(gate, path)) return next;
    const std::optional<bool> hasRole = signIn.signedIn ? signIn.hasRole : std::nullopt;
    return redirectForAuthState(hasRole, signIn.signedIn, signIn.phoneBound, path, uri);
}

std::optional<QString> appRouterRedirect(const platform::router::RouteState& state, const VersionGateResult& gate,
                                         const SignInSnapshot& signIn) {
    return appRouterRedirect(state.uri, state.matchedLocation, gate, signIn);
}

}  // namespace app::router
