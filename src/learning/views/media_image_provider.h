#pragma once

#include "content/embeds/media_embed_builders.h"

#include <QString>

namespace learning::views {

// How a content picture at `address` loads: the object store signs the same
// object anew for every answer, so an address with a "ck" query value is
// cached under that value and a picture fetched once serves every later
// signature; without one (or with an empty one) it is cached by its address.
[[nodiscard]] content::embeds::ImageSource mediaImageProvider(const QString& address);

}  // namespace learning::views
