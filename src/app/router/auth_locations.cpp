/*
 * Writes the sign-in pages' locations and reads return paths back out of locations. The writers
 * share one helper that appends an encoded "returnTo"; resolveReturnTo goes the other way and
 * prefers a return path already carried, so the first destination survives several sign-in steps.
 * The role helpers reduce a user or a user state to yes, no or not known yet.
 */
#include "app/router/auth_locations.h"

#include "platform/router/query_component.h"
#include "platform/router/query_values.h"
#include "protocol/models/people.h"

namespace app::router {

using platform::router::Location;

namespace {

// What buildLocation writes for these few fixed names, written straight:
// the redirect asks for these locations on most of its runs. The names need
// no encoding; the return path goes through the one encoder.
void appendReturnPath(QString& location, QLatin1String separator, const std::optional<QString>& returnTo) {
    // An empty path counts as none, so a location never ends in a bare "returnTo=". The caller
    // picks the separator: "?" for a first value, "&" after the step.
    if (!returnTo || returnTo->isEmpty()) return;
    location.append(separator).append(QLatin1String("returnTo=")).append(
        platform::router::encodeQueryComponent(*returnTo));
}

QString pageWithReturnPath(const char* path, const std::optional<QString>& returnTo) {
    QString location = QString::fromLatin1(path);
    appendReturnPath(location, QLatin1String("?"), returnTo);
    return location;
}

}  // namespace

QString stepName(PhoneFlowScreen screen) {
    switch (screen) {
        case PhoneFlowScreen::smsLogin: return QStringLiteral("sms");
        case PhoneFlowScreen::passwordLogin: return QStringLiteral("password");
        case PhoneFlowScreen::passwordReset: return QStringLiteral("reset");
        case PhoneFlowScreen::passwordSetup: return QStringLiteral("setup");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return QStringLiteral("sms");
}

std::optional<PhoneFlowScreen> phoneFlowScreenOfStep(QStringView name) {
    // Compares against stepName's own output, so the two directions cannot drift apart. A new step
    // must be added to this list too, or its name will not be recognised.
    for (const auto screen : {PhoneFlowScreen::smsLogin, PhoneFlowScreen::passwordLogin,
                              PhoneFlowScreen::passwordReset, PhoneFlowScreen::passwordSetup}) {
        if (name == stepName(screen)) return screen;
    }
    return std::nullopt;
}

QString location(PhoneFlowScreen screen, const std::optional<QString>& returnTo) {
    QString location = QString::fromLatin1(kPhoneAuthPath) + QStringLiteral("?step=") + stepName(screen);
    appendReturnPath(location, QLatin1String("&"), returnTo);
    return location;
}

const QString& smsSignInLocation() {
    // Asked for on most redirect runs: built once.
    static const QString sms = location(PhoneFlowScreen::smsLogin);
    return sms;
}

QString bindPhoneLocation(const std::optional<QString>& returnTo) { return pageWithReturnPath(kBindPhonePath, returnTo); }

QString pickUserTypeLocation(const std::optional<QString>& returnTo) {
    return pageWithReturnPath(kPickUserTypePath, returnTo);
}

bool isAuthLocation(QStringView path) { return path == QLatin1String(kAuthPath) || path == QLatin1String(kPhoneAuthPath); }

std::optional<QString> sanitizeReturnTo(const Location& uri) {
    const auto raw = uri.values.value(u"returnTo");
    if (!raw || raw->isEmpty()) return std::nullopt;
    const auto decoded = platform::router::percentDecode(*raw, platform::router::PlusSign::asPlus);
    if (!decoded) return std::nullopt;
    const QString& path = *decoded;
    // The tests look at the decoded text: a value of "%2F%2Fx" becomes "//x" and is refused, since
    // a leading "//" names a host in a URL and not a path. Refusing the sign-in pages keeps a
    // finished sign-in from leading back to itself.
    if (!path.startsWith(u'/') || path.startsWith(u"//") || path.startsWith(QLatin1String(kPhoneAuthPath)) ||
        path == QLatin1String(kAuthPath)) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> resolveReturnTo(QStringView path, const Location& uri) {
    if (auto sanitized = sanitizeReturnTo(uri)) return sanitized;
    if (isAuthLocation(path) || path == QLatin1String(kBindPhonePath)) return std::nullopt;
    // Only a path of this program is a return path, with its query or not.
    if (!path.startsWith(u'/')) return std::nullopt;
    // With the path "/report" and the location "/report?type=node" the query is kept. A location
    // of another path has a query that does not belong to this one, so the path goes alone.
    if (uri.hasQuery() && uri.path == path) return path.toString() + u'?' + *uri.rawQuery;
    return path.toString();
}

std::optional<bool> userHasAnyRole(const protocol::models::User* user) {
    if (user == nullptr) return std::nullopt;
    return user->authorId().has_value() || user->viewerId().has_value();
}

std::optional<bool> userHasAnyRole(
    const platform::state::AsyncValue<protocol::models::Ptr<protocol::models::User>>& state) {
    const auto* value = state.valueOrNull();
    // No value yet and a null record both end as nullptr, and so as "none", which keeps a state
    // still loading from reading as "no role".
    return userHasAnyRole(value ? value->get() : nullptr);
}

std::optional<bool> userHasAnyRole(
    const platform::state::AsyncValue<std::optional<protocol::models::Ptr<protocol::models::User>>>& state) {
    const auto* value = state.valueOrNull();
    return userHasAnyRole(value && *value ? (*value)->get() : nullptr);
}

}  // namespace app::router
