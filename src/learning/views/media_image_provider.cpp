/*
 * Describes a picture as a load by URL, with no bytes supplied and a cache key taken from the
 * address.
 */
#include "learning/views/media_image_provider.h"

#include "content/format/media_references.h"

#include <QUrl>

namespace learning::views {

content::embeds::ImageSource mediaImageProvider(const QString& address) {
    return {.url = QUrl(address), .bytes = {}, .cacheKey = content::format::mediaCacheKeyOf(address)};
}

}  // namespace learning::views
