#pragma once

#include "platform/math/lru_cache.h"
#include "platform/math/math_style.h"

#include <QImage>
#include <QPointF>
#include <QString>

namespace platform::math {

// Paintings of formulas as images, one per formula, style, size, colour and
// device pixel ratio, kept within a byte budget.
class PaintCache {
public:
    struct Key {
        QString latex;
        std::size_t latexHash = 0;  // qHash(latex), computed once per layout
        MathStyle style = MathStyle::text;
        double pixelSize = 0;
        QRgb color = 0;
        double devicePixelRatio = 1;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Painting {
        QImage image;
        QPointF offset;  // the image's top left from the baseline origin, in logical pixels
    };

    PaintCache(std::size_t byteBudget, std::size_t maxImageBytes)
        : maxImageBytes_(maxImageBytes), paintings_(byteBudget) {}

    [[nodiscard]] const Painting* find(const Key& key) { return paintings_.find(key); }
    void insert(const Key& key, Painting painting);
    void clear() { paintings_.clear(); }

    [[nodiscard]] std::size_t maxImageBytes() const { return maxImageBytes_; }
    [[nodiscard]] std::size_t size() const { return paintings_.size(); }
    [[nodiscard]] std::size_t bytes() const { return paintings_.cost(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return qHashMulti(key.latexHash, static_cast<int>(key.style), key.pixelSize, key.color, key.devicePixelRatio);
        }
    };

    std::size_t maxImageBytes_;
    LruCache<Key, Painting, KeyHash> paintings_;
};

}  // namespace platform::math
