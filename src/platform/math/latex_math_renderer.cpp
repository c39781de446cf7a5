/*
 * Turns LaTeX into a paintable layout, or an error value, and remembers the outcome by text and
 * style. A cache miss runs parseLatex, then the Typesetter, then wraps the box tree in a
 * BoxMathLayout. The font and the text shaper are set up on first need and kept, and the layouts
 * share one painting cache.
 */
#include "platform/math/latex_math_renderer.h"

#include "platform/math/box_math_layout.h"
#include "platform/math/math_font.h"
#include "platform/math/paint_cache.h"
#include "platform/math/text_shaper.h"
#include "platform/math/typesetter.h"

#include <QDebug>
#include <QGuiApplication>

#include <cmath>
#include <new>

namespace platform::math {
namespace {

bool finite(const MathBox& box) {
    // Overflowing sizes end up infinite or NaN in the root box; this turns them into an error
    // before they reach painting.
    return std::isfinite(box.width) && std::isfinite(box.height) && std::isfinite(box.depth);
}

}  // namespace

// The cache sizes are read from options_, which works because it is declared before both caches.
LatexMathRenderer::LatexMathRenderer()
    : paintCache_(std::make_shared<PaintCache>(options_.paintCacheBytes, options_.maxPaintingBytes)),
      layouts_(options_.layoutCacheEntries) {}

LatexMathRenderer::LatexMathRenderer(std::shared_ptr<const MathFont> font, LatexMathRendererOptions options)
    : fontResolved_(true),
      font_(std::move(font)),
      options_(options),
      paintCache_(std::make_shared<PaintCache>(options_.paintCacheBytes, options_.maxPaintingBytes)),
      layouts_(options_.layoutCacheEntries) {}

// Defined here because unique_ptr needs the complete TextShaper to destroy it, and the header only
// declares it.
LatexMathRenderer::~LatexMathRenderer() = default;

const MathFont* LatexMathRenderer::resolveFont() {
    if (!fontResolved_) {
        font_ = MathFont::system();
        // Set even when the lookup gave null, so a missing font is searched for once per renderer.
        fontResolved_ = true;
    }
    if (!font_ && !missingFontLogged_) {
        missingFontLogged_ = true;
        qWarning().noquote() << "Math font" << MathFont::kFamily << "is not installed; formulas show their fallback";
    }
    return font_.get();
}

MathLayoutResult LatexMathRenderer::layout(const QString& latex, MathStyle style) {
    const Key key{latex, style};
    if (const auto* cached = layouts_.find(key)) return *cached;
    auto result = layoutUncached(latex, style);
    // A missing font or application is not the formula's fault; do not remember it.
    if (result.ok() || (result.error().kind != MathErrorKind::fontMissing && result.error().kind != MathErrorKind::noApplication)) {
        // Parse errors are kept as well, so a broken formula shown again is not parsed again.
        layouts_.insert(key, result);
    }
    return result;
}

MathLayoutResult LatexMathRenderer::layoutUncached(const QString& latex, MathStyle style) {
    try {
        // A plain QCoreApplication fails this cast too. The test comes before resolveFont, so no
        // lookup or warning happens without an application.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            return MathError{MathErrorKind::noApplication, 0, QStringLiteral("text shaping needs a QGuiApplication")};
        }
        const auto* font = resolveFont();
        if (!font) {
            return MathError{MathErrorKind::fontMissing, 0,
                             QStringLiteral("%1 is not installed").arg(QLatin1String(MathFont::kFamily))};
        }
        auto parsed = parseLatex(latex, options_.limits);
        if (auto* error = std::get_if<MathError>(&parsed)) return std::move(*error);
        if (!shaper_) shaper_ = std::make_unique<TextShaper>(font->unitsPerEm());
        Typesetter typesetter(*font, *shaper_);
        auto root = typesetter.typeset(std::get<NodeList>(parsed), style);
        if (!finite(root)) return MathError{MathErrorKind::tooLarge, 0, QStringLiteral("the formula is too large")};
        return std::shared_ptr<const MathLayout>(
            std::make_shared<const BoxMathLayout>(font_, std::move(root), latex, style, paintCache_));
    } catch (const std::bad_alloc&) {
        return MathError{MathErrorKind::tooLarge, 0, QStringLiteral("the formula is too large")};
    } catch (const std::exception& error) {
        return MathError{MathErrorKind::tooLarge, 0, QString::fromLocal8Bit(error.what())};
    }
}

void LatexMathRenderer::clearCaches() {
    layouts_.clear();
    // Layouts already handed out stay usable, since they share ownership of the font and this
    // cache.
    paintCache_->clear();
}

}  // namespace platform::math
