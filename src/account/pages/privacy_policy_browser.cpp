/*
 * Hands the configured policy address to the platform's launcher; a missing address, an invalid
 * URL or a throwing launcher all give false.
 */
#include "account/pages/privacy_policy_browser.h"

#include "account/privacy_policy_url.h"
#include "platform/native/url_launcher.h"

#include <QUrl>

namespace account::pages {

bool openPrivacyPolicyInBrowser(const app::config::AppConfig& config) {
    const auto address = resolvePrivacyPolicyUrl(config);
    if (!address) return false;
    // Strict parsing rejects a malformed address that Qt's default tolerant mode would try to
    // correct.
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid()) return false;
    try {
        return platform::native::launchUrl(url);
    } catch (...) {
        return false;
    }
}

}  // namespace account::pages
