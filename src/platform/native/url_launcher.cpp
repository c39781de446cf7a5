/*
 * Hands an address to the replacement opener if one is set, and otherwise to the desktop.
 */
#include "platform/native/url_launcher.h"

#include <QDesktopServices>

namespace platform::native {

namespace {

UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

}  // namespace

bool launchUrl(const QUrl& url) {
    // An empty std::function tests false, which selects the default.
    if (const auto& replaced = opener()) return replaced(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener replacement) { opener() = std::move(replacement); }

}  // namespace platform::native
