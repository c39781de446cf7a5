#pragma once

#include "platform/math/lru_cache.h"
#include "platform/math/math_ast.h"

#include <QGlyphRun>
#include <QString>

#include <memory>
#include <vector>

namespace platform::math {

// A run of text shaped once, unhinted, at a pixel size of one em = the math
// font's units per em, so that its positions are design units.
struct ShapedText {
    std::vector<QGlyphRun> runs;
    double width = 0;
    double inkTop = 0;     // y up
    double inkBottom = 0;  // y up, negative below the baseline
};

// Shapes \text runs and characters the math font lacks through Qt's text
// layout: Latin Modern Roman first, then the UI's CJK fallback. Recently
// shaped texts are kept, since the same few words recur across formulas.
// Needs a QGuiApplication.
class TextShaper {
public:
    explicit TextShaper(double unitsPerEm, std::size_t capacity = 512);

    [[nodiscard]] std::shared_ptr<const ShapedText> shape(const QString& text, TextFace face);

private:
    struct Key {
        QString text;
        TextFace face;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return qHash(key.text) ^ static_cast<std::size_t>(key.face); }
    };

    double unitsPerEm_;
    LruCache<Key, std::shared_ptr<const ShapedText>, KeyHash> cache_;
};

}  // namespace platform::math
