// Parse and layout of the template formulas and typical author formulas
// (the layout cache bypassed), how time grows with length, and painting
// from the cache against painting from the layout.
#include "formula_corpus.h"

#include "platform/math/box_math_layout.h"
#include "platform/math/latex_math_renderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using platform::math::BoxMathLayout;
using platform::math::LatexMathRenderer;
using platform::math::MathStyle;

namespace {

// Made on the first call, which comes from a running benchmark and so after main has constructed
// the application. The instance is never deleted, so no destructor of it runs during exit, after
// the application object has gone.
LatexMathRenderer& renderer() {
    static auto* instance = new LatexMathRenderer();
    return *instance;
}

// Order matters: a formula's position becomes its benchmark name, from typical/00 to typical/19,
// and the first six make up the length benchmarks. Appending at the end keeps earlier figures
// comparable, while inserting further up renames all that follow.
QStringList typicalFormulas() {
    return {
        QStringLiteral(R"(x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a})"),
        QStringLiteral(R"(\sum_{n=1}^{\infty} \frac{1}{n^2} = \frac{\pi^2}{6})"),
        QStringLiteral(R"(\int_{-\infty}^{+\infty} e^{-x^2}\,dx = \sqrt{\pi})"),
        QStringLiteral(R"(\int_0^1 x^2\,dx = \frac{1}{3})"),
        QStringLiteral(R"(\prod_{i=1}^{n} a_i \le \left(\frac{1}{n}\sum_{i=1}^{n} a_i\right)^n)"),
        QStringLiteral(R"(\lim_{x \to 0} \frac{\sin x}{x} = 1)"),
        QStringLiteral(R"(A = \begin{pmatrix} a_{11} & a_{12} & a_{13} \\ a_{21} & a_{22} & a_{23} \\ a_{31} & a_{32} & a_{33} \end{pmatrix})"),
        QStringLiteral(R"(f(x) = \begin{cases} x^2, & \text{若 } x \ge 0 \\ -x, & \text{否则} \end{cases})"),
        QStringLiteral(R"(\vec{F} = m\vec{a})"),
        QStringLiteral(R"(\overrightarrow{AB} + \overrightarrow{BC} = \overrightarrow{AC})"),
        QStringLiteral(R"(\vec{a} \cdot \vec{b} = |\vec{a}|\,|\vec{b}| \cos\theta)"),
        QStringLiteral(R"(\sin^2\alpha + \cos^2\alpha = 1)"),
        QStringLiteral(R"(\sin(\alpha+\beta) = \sin\alpha\cos\beta + \cos\alpha\sin\beta)"),
        QStringLiteral(R"(\tan\left(\frac{\pi}{4}+\theta\right)=\frac{1+\tan\theta}{1-\tan\theta})"),
        QStringLiteral(R"(e^{i\pi} + 1 = 0)"),
        QStringLiteral(R"((a+b)^n = \sum_{k=0}^{n} \binom{n}{k} a^{n-k} b^k)"),
        QStringLiteral(R"(P(A \mid B) = \frac{P(B \mid A)\,P(A)}{P(B)})"),
        QStringLiteral(R"(\frac{\partial^2 u}{\partial t^2} = c^2 \nabla^2 u)"),
        QStringLiteral(R"(a_n = a_1 + (n-1)d,\quad S_n = \frac{n(a_1 + a_n)}{2})"),
        QStringLiteral(R"(\log_a(xy) = \log_a x + \log_a y)"),
    };
}

// A formula that fails to lay out is reported as an error with the renderer's message instead of a
// time. The return is needed because SkipWithError does not leave the function by itself.
void layOut(benchmark::State& state, const QString& latex, MathStyle style) {
    for (auto _ : state) {
        auto result = renderer().layoutUncached(latex, style);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.error().toString()));
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

// Layout happens once before the loop, so only painting is timed. The size is given to the paint
// call and not to the layout, so one layout would serve any size.
void paint(benchmark::State& state, bool cached, double size) {
    const auto latex = QStringLiteral(R"(x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a})");
    const auto layout = renderer().layout(latex, MathStyle::text).layout();
    // The uncached call exists on the concrete type only. static_cast checks nothing at run time,
    // so this holds only as long as the renderer's layouts are BoxMathLayout objects. The
    // reference points into the object that `layout` holds and must not outlive it.
    const auto& box = static_cast<const BoxMathLayout&>(*layout);
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The painter stays open over all rounds, so starting it and setting its hints are not timed.
    // It is declared after the image and therefore destroyed first, as a painter must end before
    // its device goes. Rounds draw over one another at the same spot, without clearing in between.
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (auto _ : state) {
        if (cached) {
            layout->paint(painter, QPointF(10, 60), size, Qt::black);
        } else {
            box.paintUncached(painter, QPointF(10, 60), size, Qt::black);
        }
    }
}

// Six formulas and 10 copies give 60 parts with 59 separators, against 6 parts with 5 for one
// copy, so the long formula is slightly more than ten times the short one. Zero copies would give
// an empty string.
QString joined(const QStringList& formulas, int copies) {
    QStringList parts;
    for (int i = 0; i < copies; ++i) parts += formulas;
    return parts.join(QStringLiteral(" + "));
}

}  // namespace

int main(int argc, char** argv) {
    // A platform already set in the environment wins; offscreen is only the fallback, so the
    // benchmarks start without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    int index = 0;
    for (const auto& form : math_corpus::templateForms()) {
        const auto latex = math_corpus::templateLatex(form, true);
        // The lambda runs after this loop has ended, so it takes its own copy of the formula; a
        // reference would dangle.
        benchmark::RegisterBenchmark(QStringLiteral("template/%1").arg(QString::fromUtf8(form.kind)).toStdString().c_str(),
                                     [latex](benchmark::State& state) { layOut(state, latex, MathStyle::text); });
    }
    for (const auto& latex : typicalFormulas()) {
        // The number is padded to two digits, so index 3 becomes typical/03 and the names sort in
        // list order.
        benchmark::RegisterBenchmark(QStringLiteral("typical/%1").arg(index++, 2, 10, QLatin1Char('0')).toStdString().c_str(),
                                     [latex](benchmark::State& state) { layOut(state, latex, MathStyle::text); });
    }
    // The same mix of formulas, once and ten times over in one formula.
    const auto once = joined(typicalFormulas().mid(0, 6), 1);
    const auto tenTimes = joined(typicalFormulas().mid(0, 6), 10);
    // Read as a pair with the next: a time ratio near 10 means layout grows linearly with length,
    // while one near 100 would mean quadratic growth.
    benchmark::RegisterBenchmark("length/x1", [once](benchmark::State& state) { layOut(state, once, MathStyle::text); });
    benchmark::RegisterBenchmark("length/x10", [tenTimes](benchmark::State& state) { layOut(state, tenTimes, MathStyle::text); });
    // 18 px is a formula embed's default size.
    for (const double size : {18.0, 36.0}) {
        // 18.0 is written without decimals, which gives names such as paint/from_cache/18px beside
        // paint/from_layout/18px.
        const auto suffix = QStringLiteral("/%1px").arg(size).toStdString();
        benchmark::RegisterBenchmark(("paint/from_cache" + suffix).c_str(),
                                     [size](benchmark::State& state) { paint(state, true, size); });
        benchmark::RegisterBenchmark(("paint/from_layout" + suffix).c_str(),
                                     [size](benchmark::State& state) { paint(state, false, size); });
    }

    // All registrations stand before the run, since it takes only the benchmarks known by then; a
    // name filter on the command line applies to these names too.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
