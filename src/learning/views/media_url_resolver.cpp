/*
 * Builds the functions that map stored media references to addresses. They share one path: look up
 * a preview, then make the result absolute. The previews are copied into each function, so a
 * resolver does not depend on the caller's list.
 */
#include "learning/views/media_url_resolver.h"

#include "app/media/media_base_url.h"
#include "content/clipboard/clipboard_export.h"

namespace learning::views {

namespace fmt = content::format;

void setReaderMediaBaseUrl(const QString& address) {
    app::media::setMediaBaseUrl(address);
    // A blank address clears the format's base: "  " becomes no value, not an empty base.
    const QString trimmed = address.trimmed();
    fmt::setMediaBaseUrl(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

MediaUrlResolver createMediaUrlResolver(std::vector<fmt::MediaIndexEntry> previewEntries,
                                        std::optional<QString> baseUrl, bool hideStorageUrls) {
    if (baseUrl) setReaderMediaBaseUrl(*baseUrl);
    const auto previews = fmt::trimmedNonEmptyMap(previewEntries);
    // The preview address of a storage reference, else the reference.
    auto previewOr = [previews](const QString& reference) {
        const auto preview = fmt::resolveCosUrl(reference, previews);
        // An empty preview counts as none, and the reference itself goes on.
        return preview && !preview->isEmpty() ? *preview : reference;
    };
    auto map = [previewOr](const QString& reference) {
        const QString value = previewOr(reference);
        return fmt::absoluteMediaUrl(value).value_or(value);
    };
    MediaUrlResolver resolver;
    if (hideStorageUrls) {
        auto hidden = [map](const QString& reference) {
            // Tested before and after mapping: the first test stops a managed reference whatever
            // its preview is, the second a plain one whose preview turns out to be managed.
            if (content::clipboard::isManagedMediaUrl(reference)) return QString();
            const QString mapped = map(reference);
            return content::clipboard::isManagedMediaUrl(mapped) ? QString() : mapped;
        };
        resolver.resolve = hidden;
        resolver.resolveSource = hidden;
    } else {
        resolver.resolve = map;
        resolver.resolveSource = [map](const QString& reference) {
            const QString trimmed = reference.trimmed();
            // Blank text is returned untouched, without a lookup.
            if (trimmed.isEmpty()) return reference;
            // Any leading slash is enough to skip the preview lookup: " /api/media/a " comes back
            // as "/api/media/a".
            if (trimmed.startsWith(QStringLiteral("http://")) || trimmed.startsWith(QStringLiteral("https://")) ||
                trimmed.startsWith(QLatin1Char('/')))
                return trimmed;
            return map(trimmed);
        };
    }
    resolver.imageAddress = [previewOr](const QString& reference) -> std::optional<QString> {
        const QString x = previewOr(reference);
        const QString t = fmt::absoluteMediaUrl(x).value_or(x);
        if (t.isEmpty()) return std::nullopt;
        // A storage reference without a preview is still no loadable address at this point, so the
        // caller gets no value.
        if (!t.startsWith(QStringLiteral("http://")) && !t.startsWith(QStringLiteral("https://")) &&
            !t.startsWith(QStringLiteral("/api/media/")))
            return std::nullopt;
        return fmt::absoluteMediaUrl(t).value_or(t);
    };
    return resolver;
}

}  // namespace learning::views
