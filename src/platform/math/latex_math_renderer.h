#pragma once

#include "platform/math/latex_parser.h"
#include "platform/math/lru_cache.h"
#include "platform/math/math_renderer.h"

#include <memory>

namespace platform::math {

class MathFont;
class PaintCache;
class TextShaper;

struct LatexMathRendererOptions {
    std::size_t layoutCacheEntries = 1024;
    std::size_t paintCacheBytes = 32u << 20;
    std::size_t maxPaintingBytes = 4u << 20;  // larger paintings are drawn from the layout
    ParseLimits limits;
};

// The program's LaTeX math renderer: parse, lay out by TeX's rules with
// Latin Modern Math, paint with QPainter. Layouts are kept by LaTeX and
// style, paintings by size, colour and pixel ratio too.
class LatexMathRenderer final : public MathRenderer {
public:
    // With the system's Latin Modern Math, looked up on the first layout.
    LatexMathRenderer();
    // With a given font; null stands for a machine without it, where every
    // layout fails with MathErrorKind::fontMissing.
    explicit LatexMathRenderer(std::shared_ptr<const MathFont> font, LatexMathRendererOptions options = {});
    ~LatexMathRenderer() override;

    [[nodiscard]] MathLayoutResult layout(const QString& latex, MathStyle style) override;
    // Lays out afresh, bypassing (and not filling) the layout cache.
    [[nodiscard]] MathLayoutResult layoutUncached(const QString& latex, MathStyle style);

    void clearCaches();
    [[nodiscard]] std::size_t cachedLayouts() const { return layouts_.size(); }
    [[nodiscard]] const PaintCache& paintCache() const { return *paintCache_; }

private:
    struct Key {
        QString latex;
        MathStyle style;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return qHash(key.latex) ^ static_cast<std::size_t>(key.style); }
    };

    [[nodiscard]] const MathFont* resolveFont();

    bool fontResolved_ = false;
    bool missingFontLogged_ = false;
    std::shared_ptr<const MathFont> font_;
    LatexMathRendererOptions options_;
    std::unique_ptr<TextShaper> shaper_;
    std::shared_ptr<PaintCache> paintCache_;
    LruCache<Key, MathLayoutResult, KeyHash> layouts_;
};

}  // namespace platform::math
