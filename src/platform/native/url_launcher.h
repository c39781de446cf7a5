#pragma once

#include <QUrl>

#include <functional>

namespace platform::native {

// Opens an address in an external application, never inside the client:
// QDesktopServices by default, replaced in tests. Whoever calls it decides
// which addresses may be opened.
using UrlOpener = std::function<bool(const QUrl&)>;

[[nodiscard]] bool launchUrl(const QUrl& url);

// Replaces the opener; an empty function restores the platform's.
void setUrlOpener(UrlOpener opener);

}  // namespace platform::native
