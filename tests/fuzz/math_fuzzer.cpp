// libFuzzer target of the LaTeX math renderer: outside LaTeX goes to layout
// and to painting into a small image. Invariants: no crash, finite metrics,
// an error's position inside the input, and the same result twice.
//
// The first byte chooses how the rest is read: as UTF-8, or as raw UTF-16
// (so that lone surrogates reach the renderer). With MATH_FUZZ_WRITE_SEEDS
// set to a directory, the templates, the author corpus and the malformed
// cases are written there first as seeds.
#include "fuzz/quiet_fuzzing.h"

#include "../platform/math/formula_corpus.h"

#include "platform/math/latex_math_renderer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using platform::math::LatexMathRenderer;
using platform::math::MathLayoutResult;
using platform::math::MathStyle;

namespace {

LatexMathRenderer* renderer = nullptr;

void writeSeeds(const QString& directory) {
    QDir().mkpath(directory);
    int index = 0;
    const auto formulas = math_corpus::templateFormulas() + math_corpus::emptyTemplateFormulas() +
                          math_corpus::authorFormulas() + math_corpus::malformedFormulas();
    for (const auto& latex : formulas) {
        QFile seed(QDir(directory).filePath(QStringLiteral("seed-%1").arg(index++, 3, 10, QLatin1Char('0'))));
        if (seed.open(QIODevice::WriteOnly)) seed.write(QByteArray("\x00", 1) + latex.toUtf8());
    }
}

void check(bool condition) {
    if (!condition) std::abort();
}

void checkSame(const MathLayoutResult& a, const MathLayoutResult& b) {
    check(a.ok() == b.ok());
    if (!a.ok()) {
        check(a.error() == b.error());
        return;
    }
    const auto x = a.layout()->metrics(20);
    const auto y = b.layout()->metrics(20);
    check(x.width == y.width && x.height == y.height && x.depth == y.depth);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::silenceLog();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole run, as the application would.
    new QGuiApplication(*argc, *argv);
    renderer = new LatexMathRenderer();
    if (const auto seeds = qEnvironmentVariable("MATH_FUZZ_WRITE_SEEDS"); !seeds.isEmpty()) writeSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    QString latex;
    if (data[0] % 2 == 0) {
        latex = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    } else {
        latex = QString(reinterpret_cast<const QChar*>(data + 1), static_cast<qsizetype>((size - 1) / 2));
    }
    for (const auto style : {MathStyle::text, MathStyle::display}) {
        const auto first = renderer->layoutUncached(latex, style);
        checkSame(first, renderer->layoutUncached(latex, style));
        if (!first.ok()) {
            check(first.error().position >= 0 && first.error().position <= latex.size());
            continue;
        }
        const auto m = first.layout()->metrics(12);
        check(std::isfinite(m.width) && std::isfinite(m.height) && std::isfinite(m.depth) && std::isfinite(m.axisHeight));
        QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        first.layout()->paint(painter, QPointF(2, 20), 12, Qt::black);
        first.layout()->paint(painter, QPointF(2, 20), 3, Qt::black);
    }
    return 0;
}
