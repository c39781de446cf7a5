/*
 * Screens an address by form, host and scheme before the platform launcher sees it.
 */
#include "app/updater/open_external_url.h"

#include "platform/native/url_launcher.h"

#include <QUrl>

namespace app::updater {

bool openExternalUrl(const QString& text, bool allowStoreScheme) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Text such as "example.com/app" parses as a relative path without a host and is refused here.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme();
    const bool web = scheme == u"http" || scheme == u"https";
    const bool store = allowStoreScheme && scheme == QLatin1String(kStoreScheme);
    if (!web && !store) return false;
    return platform::native::launchUrl(url);
}

}  // namespace app::updater
