/*
 * Lays formulas out and paints them into images, pixmaps, pictures, PDF and SVG, then judges the
 * result by counted pixels, ink bounds, output size and cache counters instead of stored reference
 * images. Most tests get a layout through one checked helper, paint it on a white image and
 * measure the ink. Painters sit in inner blocks wherever their device is read afterwards, because
 * painting has to end first. The tests of the caches depend on a renderer that starts empty, which
 * the fixture or a local renderer provides.
 */
#include "formula_corpus.h"

#include "platform/math/box_math_layout.h"
#include "platform/math/font_lookup.h"
#include "platform/math/latex_math_renderer.h"
#include "platform/math/paint_cache.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPixmap>
#include <QSvgGenerator>

namespace platform::math {
namespace {

// Combines a fraction bar, a radical, a superscript and Chinese text, so one painting exercises
// rules, glyphs and text together.
const QString kFormula = QStringLiteral(R"(\frac{-b \pm \sqrt{b^2-4ac}}{2a} + \text{面积})");

// Goes through the caching layout call, unlike the tests that use layoutUncached. The caller
// shares ownership, so the layout survives being dropped from the renderer's cache.
std::shared_ptr<const MathLayout> laidOut(MathRenderer& renderer, const QString& latex,
                                          MathStyle style = MathStyle::text) {
    const auto result = renderer.layout(latex, style);
    EXPECT_TRUE(result.ok()) << qPrintable(latex) << ": " << qPrintable(result.error().toString());
    return result.layout();
}

// Width and height are logical: 260 by 70 at ratio 2 allocates 520 by 140 pixels. The fill is
// needed because a new QImage holds uninitialised pixels, which would count as ink.
QImage blankImage(int width, int height, double dpr = 1) {
    QImage image(static_cast<int>(width * dpr), static_cast<int>(height * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    return image;
}

// Pixels that are clearly not white, and their bounding box.
struct Ink {
    int pixels = 0;
    QRect bounds;
};

// The bounds are in device pixels, whatever the pixel ratio of the image. An image without ink
// gives a count of zero and a null rectangle.
Ink inkOf(const QImage& image) {
    Ink ink;
    const auto converted = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < converted.height(); ++y) {
        for (int x = 0; x < converted.width(); ++x) {
            // Grey 200 is the cut, so the faintest antialiased edges do not widen the bounds.
            if (qGray(converted.pixel(x, y)) < 200) {
                ++ink.pixels;
                // Uniting with a null rectangle yields the other one, so the first ink pixel sets
                // the bounds without a special case.
                ink.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Pixels that are ink in one image and background in the other. Glyph
// edges may differ in shade, since Qt's raster engine blends text onto an
// opaque background with gamma and onto a transparent image without, but no
// glyph or rule may move, vanish or appear.
int mismatchedPixels(const QImage& a, const QImage& b) {
    const auto left = a.convertToFormat(QImage::Format_RGB32);
    const auto right = b.convertToFormat(QImage::Format_RGB32);
    int mismatched = 0;
    for (int y = 0; y < std::min(left.height(), right.height()); ++y) {
        for (int x = 0; x < std::min(left.width(), right.width()); ++x) {
            const int l = qGray(left.pixel(x, y));
            const int r = qGray(right.pixel(x, y));
            // Both sides must be decisive. Greys 90 and 240 count as a mismatch, while 90 and 200
            // pass as a difference in edge shade.
            if ((l < 100 && r > 230) || (r < 100 && l > 230)) ++mismatched;
        }
    }
    return mismatched;
}

// GoogleTest builds a new fixture for each test, so the renderer's caches start empty and entry
// counts can be exact. The base class supplies the directory for the PDF.
class MathRendering : public testing_support::TempDirTest {
protected:
    LatexMathRenderer renderer_;
};

TEST_F(MathRendering, PaintsIntoEveryKindOfDevice) {
    const auto layout = laidOut(renderer_, kFormula);
    for (const double size : {6.0, 200.0}) {
        const auto m = layout->metrics(size);
        const int width = static_cast<int>(m.width) + 20;
        const int height = static_cast<int>(m.height + m.depth) + 20;
        // The origin is the left end of the baseline, so the formula's top lands 10 below the
        // image's edge. With height 30 and depth 8 the image is 58 tall, the baseline lies at 40
        // and the formula ends at 48.
        const QPointF origin(10, 10 + m.height);

        auto image = blankImage(width, height);
        {
            QPainter painter(&image);
            layout->paint(painter, origin, size, Qt::black);
        }
        const auto imageInk = inkOf(image);
        EXPECT_GT(imageInk.pixels, 0) << size;

        QPixmap pixmap(width, height);
        pixmap.fill(Qt::white);
        {
            QPainter painter(&pixmap);
            layout->paint(painter, origin, size, Qt::black);
        }
        EXPECT_GT(inkOf(pixmap.toImage()).pixels, 0) << size;

        // A picture replays what it recorded: the same ink in the same place.
        QPicture picture;
        {
            // Recording has to finish before the picture can be replayed, so this painter gets its
            // own block.
            QPainter painter(&picture);
            layout->paint(painter, origin, size, Qt::black);
        }
        auto replayed = blankImage(width, height);
        {
            QPainter painter(&replayed);
            picture.play(&painter);
        }
        const auto pictureInk = inkOf(replayed);
        EXPECT_GT(pictureInk.pixels, 0) << size;
        EXPECT_LE(std::abs(pictureInk.bounds.left() - imageInk.bounds.left()), 2) << size;
        EXPECT_LE(std::abs(pictureInk.bounds.bottom() - imageInk.bounds.bottom()), 2) << size;

        // PDF: more than an empty page holds.
        const auto pdfSize = [&](bool withFormula) {
            // Both calls write the same path, but each reads the size before returning, so it does
            // not matter which of the two runs first.
            const auto path = filePath(QStringLiteral("formula.pdf"));
            {
                QPdfWriter writer(path);
                // Declared after the writer and therefore destroyed before it. Both are gone when
                // the file size is read, so the document is complete.
                QPainter painter(&writer);
                // Without the formula the painter still opens and closes a page, which gives the
                // size to compare with.
                if (withFormula) layout->paint(painter, QPointF(100, 100 + m.height), size, Qt::black);
            }
            return QFile(path).size();
        };
        EXPECT_GT(pdfSize(true), pdfSize(false) + 500) << size;

        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        {
            QSvgGenerator generator;
            generator.setOutputDevice(&svg);
            generator.setSize(QSize(width, height));
            QPainter painter(&generator);
            layout->paint(painter, origin, size, Qt::black);
        }
        // Counts path elements, so glyphs written as SVG text, which would depend on the viewer's
        // fonts, would not satisfy this.
        EXPECT_GE(svg.data().count("<path"), 10) << size;
    }
}

TEST_F(MathRendering, CachedPaintingMatchesPaintingFromTheLayout) {
    const auto layout = laidOut(renderer_, kFormula);
    const auto& box = static_cast<const BoxMathLayout&>(*layout);
    for (const double dpr : {1.0, 2.0}) {
        const QPointF origin(10, 40);
        auto direct = blankImage(260, 70, dpr);
        {
            // This painter gets its antialiasing hints by hand because paintUncached is called
            // directly. The cached painting below starts from a default painter and must still
            // match.
            QPainter painter(&direct);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            box.paintUncached(painter, origin, 24, Qt::black);
        }
        for (int round = 0; round < 2; ++round) {  // the first fills the cache, the second reads it
            auto cached = blankImage(260, 70, dpr);
            {
                QPainter painter(&cached);
                layout->paint(painter, origin, 24, Qt::black);
            }
            EXPECT_EQ(mismatchedPixels(direct, cached), 0) << "dpr " << dpr << " round " << round;
            const auto a = inkOf(direct).bounds;
            const auto b = inkOf(cached).bounds;
            // Catches a small shift that the mismatch count forgives as shading. The bounds are
            // device pixels, so at ratio 2 the slack is half a logical pixel.
            EXPECT_LE(std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()), std::abs(a.right() - b.right()),
                                std::abs(a.bottom() - b.bottom())}),
                      1)
                << "dpr " << dpr << " round " << round;
        }
    }
    // The four calls to paint share two entries, and the two calls to paintUncached add none.
    EXPECT_EQ(renderer_.paintCache().size(), 2u);  // one per pixel ratio
}

TEST_F(MathRendering, OnlyPlainRasterPaintingsAreCached) {
    const auto layout = laidOut(renderer_, QStringLiteral(R"(\sqrt{x})"));
    auto image = blankImage(100, 100);
    {
        QPainter painter(&image);
        layout->paint(painter, QPointF(10, 50), 20, Qt::black);
        layout->paint(painter, QPointF(30.5, 60.25), 20, Qt::black);  // same painting, elsewhere
        layout->paint(painter, QPointF(10, 50), 20, Qt::red);
        painter.scale(2, 2);
        layout->paint(painter, QPointF(10, 20), 20, Qt::black);
        // Clears the scaling, so the next painting tests rotation alone.
        painter.resetTransform();
        painter.rotate(30);
        layout->paint(painter, QPointF(10, 20), 20, Qt::black);
    }
    // Five paintings may leave two entries, so at least three were served from an entry or not
    // stored.
    EXPECT_EQ(renderer_.paintCache().size(), 2u);
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    {
        QPainter painter(&generator);
        // Size 30 has not been painted before, so storing this one would raise the count.
        layout->paint(painter, QPointF(10, 50), 30, Qt::black);
    }
    EXPECT_EQ(renderer_.paintCache().size(), 2u);
}

TEST_F(MathRendering, CachesStayWithinTheirBounds) {
    LatexMathRendererOptions options;
    options.layoutCacheEntries = 3;
    options.paintCacheBytes = 64 * 1024;
    options.maxPaintingBytes = 32 * 1024;
    LatexMathRenderer renderer(MathFont::system(), options);
    const auto first = renderer.layout(QStringLiteral("a"), MathStyle::text);
    // Equal pointers mean a cache hit. Since first still holds its layout, a new layout could not
    // reuse that address and pass by chance.
    EXPECT_EQ(renderer.layout(QStringLiteral("a"), MathStyle::text).layout(), first.layout());
    // The style is part of what identifies a cached layout, so the same source in another style is
    // a different one.
    EXPECT_NE(renderer.layout(QStringLiteral("a"), MathStyle::display).layout(), first.layout());
    auto image = blankImage(400, 400);
    QPainter painter(&image);
    // Formula and size change each round, from 10 to 49 pixels, so no painting repeats. The budget
    // is checked after each one, since it must hold throughout and not just at the end.
    for (int i = 0; i < 40; ++i) {
        const auto layout = laidOut(renderer, QStringLiteral(R"(\frac{%1}{x})").arg(i));
        layout->paint(painter, QPointF(10, 200), 10 + i, Qt::black);
        EXPECT_LE(renderer.paintCache().bytes(), options.paintCacheBytes);
    }
    // 42 combinations of source and style have been laid out by now, yet the count stays at the
    // limit of three.
    EXPECT_EQ(renderer.cachedLayouts(), 3u);
    // A painting over the image budget is drawn all the same, from the layout.
    const auto large = laidOut(renderer, QStringLiteral("W"));
    const auto before = renderer.paintCache().size();
    // A separate image, because the earlier painter is still active on the first one and a device
    // takes one painter at a time.
    auto canvas = blankImage(400, 400);
    {
        QPainter canvasPainter(&canvas);
        // At four bytes a pixel, 32 KiB holds 8,192 pixels, roughly 90 by 90, far less than a
        // letter at size 300 covers.
        large->paint(canvasPainter, QPointF(10, 300), 300, Qt::black);
    }
    EXPECT_EQ(renderer.paintCache().size(), before);
    EXPECT_GT(inkOf(canvas).pixels, 1000);
}

TEST_F(MathRendering, ColourComesFromTheCallerUnlessTheFormulaSetsIt) {
    // The x takes the caller's blue, and the red switch holds for what follows it. The braces
    // confine green to z, so the fraction is red again.
    const auto layout = laidOut(renderer_, QStringLiteral(R"(x \color{red} y {\color{#00ff00} z} \frac{1}{2})"));
    auto image = blankImage(200, 60);
    {
        QPainter painter(&image);
        layout->paint(painter, QPointF(10, 40), 30, Qt::blue);
    }
    int blue = 0;
    int red = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts nearly pure colour only. An edge pixel half blended with white, such as 127,
            // 127, 255, fails the red and green limits and cannot blur the tally.
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
            if (c.red() > 200 && c.blue() < 60 && c.green() < 60) ++red;
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++green;
        }
    }
    EXPECT_GT(blue, 10);
    EXPECT_GT(red, 10);   // y, and the fraction after the switch
    EXPECT_GT(green, 10);
}

TEST_F(MathRendering, RulesAreNeverThinnerThanADevicePixel) {
    // At size 10 the rule is 0.1 logical pixels thick. Plain antialiasing would leave a grey near
    // 230 at ratio 1, well above the limit of 60.
    const auto layout = laidOut(renderer_, QStringLiteral(R"(\rule{3em}{0.01em})"));
    for (const double dpr : {1.0, 2.0}) {
        auto image = blankImage(60, 20, dpr);
        {
            QPainter painter(&image);
            static_cast<const BoxMathLayout&>(*layout).paintUncached(painter, QPointF(5, 10), 10, Qt::black);
        }
        int darkest = 255;
        // The middle column is sure to cross the rule, which runs from 5 to 35 while the middle
        // lies at 30. Scanning the full height avoids assuming which row it falls on.
        for (int y = 0; y < image.height(); ++y) darkest = std::min(darkest, qGray(image.pixel(image.width() / 2, y)));
        EXPECT_LT(darkest, 60) << "dpr " << dpr;  // one whole device pixel, not a faint tenth of one
    }
}

TEST_F(MathRendering, MissingFontFailsEveryLayoutWithItsOwnKind) {
    // The lookup must report an unknown family as not found; settling for the nearest match would
    // fail here.
    EXPECT_FALSE(findFontFile(QStringLiteral("No Such Family Anywhere 7f3a")));
    const auto found = findFontFile(QString::fromLatin1(MathFont::kFamily));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->path.endsWith(QStringLiteral(".otf"))) << qPrintable(found->path);
    EXPECT_FALSE(MathFont::fromData(QByteArray("not a font at all")));

    LatexMathRenderer renderer(nullptr);
    // Asked twice, so a failure that was remembered or answered differently the second time would
    // show, here or in the count below.
    for (int i = 0; i < 2; ++i) {
        const auto result = renderer.layout(QStringLiteral("x"), MathStyle::text);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, MathErrorKind::fontMissing);
    }
    EXPECT_EQ(renderer.cachedLayouts(), 0u);
}

// Answers any formula with the same recognisable error and counts its calls, so a test can tell
// its answer from the built-in renderer's.
class FixedRenderer final : public MathRenderer {
public:
    MathLayoutResult layout(const QString&, MathStyle) override {
        ++calls;
        return MathError{MathErrorKind::syntax, 0, QStringLiteral("double")};
    }
    int calls = 0;
};

TEST_F(MathRendering, ARegisteredRendererReplacesTheBuiltInOne) {
    const auto fixed = std::make_shared<FixedRenderer>();
    {
        // Needs a name: an unnamed temporary would end with its own statement, before the layout
        // call. Leaving the block ends the override, and the test's own pointer keeps the double
        // alive.
        MathRendererOverride override(fixed);
        EXPECT_EQ(mathRenderer().layout(QStringLiteral("x"), MathStyle::text).error().message, QStringLiteral("double"));
        EXPECT_EQ(fixed->calls, 1);
    }
    EXPECT_TRUE(mathRenderer().layout(QStringLiteral("x"), MathStyle::text).ok());
}

TEST_F(MathRendering, EveryTemplateAndAuthorFormulaLaysOutTheSameEachTime) {
    for (const auto& latex : math_corpus::templateFormulas() + math_corpus::emptyTemplateFormulas() +
                                 math_corpus::authorFormulas()) {
        for (const auto style : {MathStyle::text, MathStyle::display}) {
            const auto first = renderer_.layoutUncached(latex, style);
            ASSERT_TRUE(first.ok()) << qPrintable(latex) << ": " << qPrintable(first.error().toString());
            // Computed afresh instead of read from the cache. Repeating the same arithmetic must
            // give the same doubles, so the comparisons below are exact.
            const auto second = renderer_.layoutUncached(latex, style);
            const auto a = first.layout()->metrics(18);
            const auto b = second.layout()->metrics(18);
            EXPECT_GT(a.width, 0) << qPrintable(latex);
            EXPECT_TRUE(std::isfinite(a.width) && std::isfinite(a.height) && std::isfinite(a.depth)) << qPrintable(latex);
            EXPECT_EQ(a.width, b.width) << qPrintable(latex);
            EXPECT_EQ(a.height, b.height) << qPrintable(latex);
            EXPECT_EQ(a.depth, b.depth) << qPrintable(latex);
        }
    }
    for (const auto& latex : math_corpus::malformedFormulas()) {
        const auto result = renderer_.layout(latex, MathStyle::text);
        ASSERT_FALSE(result.ok()) << qPrintable(latex);
        // Equality is allowed because an error can lie at the end of the input: for a source of 7
        // characters, position 7 is just past the last.
        EXPECT_LE(result.error().position, latex.size()) << qPrintable(latex);
    }
}

}  // namespace
}  // namespace platform::math
