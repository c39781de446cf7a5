/*
 * Stores each painting at a cost of its image's bytes, read before the move.
 */
#include "platform/math/paint_cache.h"

namespace platform::math {

void PaintCache::insert(const Key& key, Painting painting) {
    const auto bytes = static_cast<std::size_t>(painting.image.sizeInBytes());
    paintings_.insert(key, std::move(painting), bytes);
}

}  // namespace platform::math
