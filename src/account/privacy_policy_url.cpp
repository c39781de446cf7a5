/*
 * Picks the configured policy address when it is absolute, else resolves it against the support
 * address, and lets a result out only after the scheme and host check.
 */
#include "account/privacy_policy_url.h"

#include <QUrl>

namespace account {

namespace {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The host test matters because a URL can be valid without one: "https:/privacy" parses but
    // names no server.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().trimmed().isEmpty();
}

std::optional<QString> webAddressOrNone(const QUrl& url) {
    if (!isWebAddress(url)) return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

std::optional<QString> resolvePrivacyPolicyUrl(const app::config::AppConfig& config) {
    const QString policy = config.privacyPolicyUrl.value_or(QString()).trimmed();
    if (policy.isEmpty()) return std::nullopt;
    if (policy.startsWith(u"http://") || policy.startsWith(u"https://")) {
        if (!isWebAddress(QUrl(policy, QUrl::StrictMode))) return std::nullopt;
        return policy;
    }
    const QString support = config.supportUrl.value_or(QString()).trimmed();
    if (support.isEmpty()) return std::nullopt;
    const QUrl base(support, QUrl::StrictMode);
    const QUrl reference(policy, QUrl::StrictMode);
    if (!base.isValid() || !reference.isValid()) return std::nullopt;
    return webAddressOrNone(base.resolved(reference));
}

}  // namespace account
