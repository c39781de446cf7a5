// Writes one PNG sheet of the formula editor's 25 templates as the model
// builds them: each kind filled with distinct sample parts and new from the
// library (empty), plus a few nested trees, each row with its LaTeX source
// beside the rendering at 18 and 36 px in text and display style and the
// formula as the editors draw it (an empty part inside its placeholder box).
//
//   formula_template_sheet [output.png] [--rows FIRST:LAST]
#include "content/format/math_embed_data.h"
#include "content/formulas/math_element_ids.h"
#include "content/formulas/math_embed_view.h"
#include "content/formulas/math_formula_latex.h"
#include "content/formulas/math_template_kind.h"
#include "platform/math/math_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using namespace content::formulas;
using platform::math::MathStyle;

namespace {

// Builds a list of rows, measures them, paints them on one image and saves it. rows() turns
// element trees into LaTeX strings, and from there on main works on those strings alone. A first
// pass over the rows finds the column widths and a second the extents around each baseline; the
// paint pass then lays out the same formulas again and places them from those numbers. Measuring
// and painting must therefore use the same fonts, sizes, styles and wrapping, or content gets
// clipped. The exit status is 0 when the renderer accepted each cell, 1 when the image could not
// be written and 2 when some cell failed.
struct Cell {
    MathStyle style;
    double size;
    const char* title;
};

// The order here is the column order. main loops over this array and appends one more column for
// the editor view, so an entry added here needs no other change.
constexpr Cell kCells[] = {
    {MathStyle::text, 18, "text, 18 px"},
    {MathStyle::display, 18, "display, 18 px"},
    {MathStyle::text, 36, "text, 36 px"},
    {MathStyle::display, 36, "display, 36 px"},
};
// Stored in the embed as the formula's own size. The column title in main spells out 18 px as text
// and has to follow a change.
constexpr double kEditorSize = 18;
// LaTeX sources wrap at this width, both when a row is measured and when it is drawn.
constexpr double kSourceWidth = 440;
constexpr double kPadding = 12;
constexpr double kHeaderHeight = 40;

// A row is either a heading or a formula, never both: the measuring passes recognise a heading by
// its empty latex, the paint pass by its non-empty heading. A row that sets both or neither would
// be measured as one sort and painted as the other.
struct Row {
    QString heading;  // a section row when not empty
    QString label;
    QString latex;
};

// Makes a slot with exactly one text element, which may hold any LaTeX. It has no special case for
// an empty string, so parts meant to be empty are simply left as the library created them.
MathSlotPtr text(const QString& latex) { return makeSlot({MathTextElement{latex}}); }

// Distinct parts per kind, so that a swapped slot shows on the sheet.
const std::map<MathTemplateKind, QStringList>& samples() {
    using K = MathTemplateKind;
    // Each list follows the slot order of its kind, e.g. cases alternates value and condition. A
    // kind returned by allMathTemplateKinds() needs an entry here, because filled() looks it up
    // with at(), which throws for a missing key, and nothing in main catches that.
    static const std::map<MathTemplateKind, QStringList> parts = {
        {K::fraction, {"a+b", "c-d"}},
        {K::superscript, {"x", "2n"}},
        {K::subscript, {"a", "ij"}},
        {K::superAndSub, {"x", "i", "2"}},
        {K::sqrt, {"x^2+1"}},
        {K::nthRoot, {"3", "8y"}},
        {K::sum, {"k=1", "n", "k^2"}},
        {K::product, {"i=1", "m", "a_i"}},
        {K::integral, {"0", "1", R"(f(x)\,dx)"}},
        {K::limit, {"x", "0", R"(\frac{\sin x}{x})"}},
        {K::vector, {"AB"}},
        {K::absolute, {"x-1"}},
        {K::parentheses, {"a+b"}},
        {K::logarithm, {"2", "x+1"}},
        {K::naturalLog, {"e^x"}},
        {K::trigonometry, {"cos", R"(\theta)"}},
        {K::derivative, {"x", "f(x)"}},
        {K::partialDerivative, {"t", "u"}},
        {K::binomial, {"n", "k"}},
        {K::norm, {"v"}},
        {K::floor, {"x/2"}},
        {K::ceil, {"n"}},
        {K::matrix, {"a", "b", "c", "d"}},
        {K::cases, {"x", "x>0", "-x", R"(x\le 0)"}},
        {K::align, {"f(x)", "x^2+1", "g(x)", "2x"}},
    };
    return parts;
}

MathStructuredElementPtr filled(MathTemplateKind kind) {
    auto element = newMathElementOfKind(kind);
    const auto& parts = samples().at(kind);
    // Stops at the shorter of the two lists: surplus texts are dropped, and slots without a text
    // keep what the library put there.
    for (int index = 0; index < parts.size() && index < int(element->slotList.size()); ++index)
        element->slotList[std::size_t(index)] = text(parts[index]);
    return element;
}

// The order of the pushes defines the indices that --rows selects. Row 0 is a heading and the kind
// at position k takes rows 1 + 2k (filled) and 2 + 2k (empty). With 25 kinds that is 1 to 50, then
// the second heading is 51 and the nested trees are 52 to 55.
std::vector<Row> rows() {
    std::vector<Row> rows;
    rows.push_back({QStringLiteral("The 25 templates: filled, then new from the library"), {}, {}});
    for (const auto kind : allMathTemplateKinds()) {
        const QString name = templateDisplayNameOf(kind) + QStringLiteral("  ") + protocol::enumName(kind);
        rows.push_back({{}, name, latexOfElement(filled(kind))});
        rows.push_back({{}, name + QStringLiteral(" (empty)"), latexOfElement(newMathElementOfKind(kind))});
    }
    rows.push_back({QStringLiteral("Nested trees"), {}, {}});
    using K = MathTemplateKind;
    {
        // A fraction over a root, with a half-filled sum in the numerator.
        auto fraction = newMathElementOfKind(K::fraction);
        auto sum = newMathElementOfKind(K::sum);
        // Slot 2 is the summand; slots 0 and 1 stay as created, which puts empty parts inside a
        // larger formula.
        sum->slotList[2] = text("x_k");
        fraction->slotList[0] = makeSlot({sum});
        auto root = newMathElementOfKind(K::nthRoot);
        root->slotList[0] = text("3");
        root->slotList[1] = text("n+1");
        fraction->slotList[1] = makeSlot({root});
        rows.push_back({{}, QStringLiteral("fraction ∘ sum, nthRoot"), latexOfSlot(MathSlot{{MathTextElement{"S="}, fraction}})});
    }
    {
        // Cases whose values are fractions, one cell left empty.
        auto cases = newMathElementOfKind(K::cases);
        auto half = newMathElementOfKind(K::fraction);
        half->slotList[0] = text("1");
        half->slotList[1] = text("2");
        // Slots 0, 1 and 3 are set. Slot 2, the value of the second case, is the cell left empty.
        cases->slotList[0] = makeSlot({half});
        cases->slotList[1] = text("x<0");
        cases->slotList[3] = text(R"(x\ge 0)");
        rows.push_back({{}, QStringLiteral("cases ∘ fraction"), latexOfSlot(MathSlot{{MathTextElement{"f(x)="}, cases}})});
    }
    {
        // A 3 × 3 matrix in parentheses with a vector inside.
        auto matrix = std::static_pointer_cast<MathGridElement>(newMathElementOfKind(K::matrix));
        // The cast is unchecked and relies on the matrix kind being a grid element. rows and cols
        // have to agree with the number of cells, so the default cells are cleared before 3 × 3 =
        // 9 new ones are added; without the clear they would be appended to the old ones.
        matrix->rows = 3;
        matrix->cols = 3;
        matrix->slotList.clear();
        // cell % 4 == 0 holds for 0, 4 and 8, the diagonal, which gives an identity matrix until
        // slot 5 is replaced by the vector below.
        for (int cell = 0; cell < 9; ++cell)
            matrix->slotList.push_back(cell % 4 == 0 ? text("1") : text("0"));
        auto vector = newMathElementOfKind(K::vector);
        vector->slotList[0] = text("v");
        matrix->slotList[5] = makeSlot({vector});
        auto parentheses = newMathElementOfKind(K::parentheses);
        parentheses->slotList[0] = makeSlot({matrix});
        rows.push_back({{}, QStringLiteral("parentheses ∘ matrix ∘ vector"), latexOfElement(parentheses)});
    }
    {
        auto trig = newMathElementOfKind(K::trigonometry);
        // Slot 0, the function name, is left unset on purpose to show how the element is written
        // without one. The fraction is plain LaTeX inside a text element, not a nested element.
        trig->slotList[1] = text(R"(\frac{\pi}{4})");
        auto norm = newMathElementOfKind(K::norm);
        norm->slotList[0] = text(R"(\vec{a}\times\vec{b})");
        rows.push_back({{}, QStringLiteral("trigonometry (no name), norm"),
                        latexOfSlot(MathSlot{{trig, MathTextElement{"+"}, norm}})});
    }
    return rows;
}

// Passes the LaTeX through a real embed value, so the column shows what a document's embed would
// show. The tap callback flag matters: a view that cannot be tapped draws no placeholder box, and
// the empty parts would lose theirs.
MathEmbedView editorView(const QString& latex, const QFont& font) {
    MathEmbedViewInputs inputs;
    inputs.embedValue = content::format::buildMathCustomEmbedValue(latex, kEditorSize, std::nullopt, QString("sheet"));
    inputs.hasTapCallback = true;
    inputs.textFont = font;
    inputs.colors = {Qt::black, QColor(200, 30, 30), QColor(37, 99, 235)};
    return MathEmbedView(inputs);
}

}  // namespace

int main(int argc, char** argv) {
    // Lets the tool run without a display, while a platform chosen by the caller is kept. It has
    // to come before QGuiApplication, which reads the variable when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString output = QStringLiteral("formula-templates.png");
    int first = 0;
    // A negative value stands for the last row.
    int last = -1;
    const auto args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--rows") && i + 1 < args.size()) {
            // Both ends are inclusive: 51:55 gives the nested trees with their heading. A lone
            // number such as 51 has no second part, falls back to -1 and runs to the end.
            const auto range = args[++i].split(u':');
            first = range.value(0).toInt();
            last = range.value(1, QStringLiteral("-1")).toInt();
        } else {
            output = args[i];
        }
    }
    // Ids do not show on the sheet; a fixed clock keeps runs alike.
    setMathElementIdClock([] { return qint64(0); }, true);

    auto& renderer = platform::math::mathRenderer();
    QFont sourceFont(QStringLiteral("DejaVu Sans Mono"));
    // Pixel sizes, unlike point sizes, do not depend on the screen's resolution, so text keeps its
    // proportion to the formulas.
    sourceFont.setPixelSize(13);
    QFont labelFont(QStringLiteral("Noto Sans CJK SC"));
    labelFont.setPixelSize(13);
    labelFont.setBold(true);
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    const QFontMetricsF sourceMetrics(sourceFont);
    const QFontMetricsF labelMetrics(labelFont);

    auto all = rows();
    // An end that is negative or too large becomes the last row. rows() is never empty, so last is
    // at least 0 here, as the clamp below requires.
    if (last < 0 || last >= int(all.size())) last = int(all.size()) - 1;
    // first is limited to 0..last, so at least one row remains: 10:5 gives row 5 alone, and a
    // start of 60 among 56 rows gives row 55.
    all = std::vector<Row>(all.begin() + std::clamp(first, 0, last), all.begin() + last + 1);
    const std::size_t columns = std::size(kCells) + 1;
    const QString editorTitle = QStringLiteral("in the editor, 18 px");
    std::vector<double> widths(columns, 0);
    const QFontMetricsF titleMetrics(titleFont);
    // Each column starts at the width of its title, so that narrow formulas do not cut the title
    // off.
    for (std::size_t c = 0; c < columns; ++c)
        widths[c] = titleMetrics.horizontalAdvance(c < std::size(kCells) ? QString::fromLatin1(kCells[c].title) : editorTitle);
    for (const auto& row : all) {
        if (row.latex.isEmpty()) continue;
        // A formula that fails to lay out adds nothing to the width; its error text is wrapped
        // into whatever width the column ends up with.
        for (std::size_t c = 0; c < std::size(kCells); ++c)
            if (const auto result = renderer.layout(row.latex, kCells[c].style); result.ok())
                widths[c] = std::max(widths[c], result.layout()->metrics(kCells[c].size).width);
        widths.back() = std::max(widths.back(), editorView(row.latex, sourceFont).size().width());
    }
    // Padding is counted on both sides of each column. The x steps in the header and in the paint
    // loop have to add up to the same total.
    double width = kSourceWidth + 2 * kPadding;
    for (const auto w : widths) width += w + 2 * kPadding;

    // Space needed on either side of the baseline, kept apart because all renderings of a row
    // share one baseline: the tallest part above and the deepest part below may come from
    // different cells.
    struct Extent {
        double above = 0;
        double below = 0;
        double sourceHeight = 0;
    };
    std::vector<Extent> extents;
    for (const auto& row : all) {
        Extent extent;
        if (row.latex.isEmpty()) {
            // Headings have no baseline to respect; with padding the band is 30 + 24 = 54 px high.
            extent.above = 30;
        } else {
            // The label line plus the wrapped source. The huge rectangle height keeps the measured
            // box from being limited vertically.
            extent.sourceHeight = labelMetrics.height() +
                                  sourceMetrics.boundingRect(QRectF(0, 0, kSourceWidth, 1e6),
                                                             Qt::TextWrapAnywhere | Qt::AlignLeft, row.latex)
                                      .height();
            // Half on each side is a minimum that makes room for the text block. With a source
            // height of 40 and a formula 30 above and 5 below the baseline, the row gets 30 above
            // and 20 below.
            extent.above = extent.sourceHeight / 2;
            extent.below = extent.sourceHeight / 2;
            for (const auto& cell : kCells) {
                if (const auto result = renderer.layout(row.latex, cell.style); result.ok()) {
                    const auto m = result.layout()->metrics(cell.size);
                    extent.above = std::max(extent.above, m.height);
                    extent.below = std::max(extent.below, m.depth);
                }
            }
            const auto view = editorView(row.latex, sourceFont);
            extent.above = std::max(extent.above, view.baseline());
            // baseline() counts down from the top of the view, so the rest of its height lies
            // below.
            extent.below = std::max(extent.below, view.size().height() - view.baseline());
        }
        extents.push_back(extent);
    }
    double height = kHeaderHeight;
    for (const auto& e : extents) height += e.above + e.below + 2 * kPadding;

    // Rounded up so that a fractional width or height does not cut the last column or row.
    QImage sheet(int(std::ceil(width)), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    painter.setFont(titleFont);
    painter.setPen(QColor(60, 60, 60));
    double x = kPadding;
    painter.drawText(QRectF(x, 0, kSourceWidth, kHeaderHeight), Qt::AlignVCenter, QStringLiteral("Template and LaTeX"));
    // Together with the starting padding this reaches kSourceWidth + 2 * kPadding, the x at which
    // the paint loop starts its columns.
    x += kSourceWidth + kPadding;
    for (std::size_t c = 0; c < columns; ++c) {
        const QString title = c < std::size(kCells) ? QString::fromLatin1(kCells[c].title) : editorTitle;
        painter.drawText(QRectF(x + kPadding, 0, widths[c], kHeaderHeight), Qt::AlignVCenter, title);
        x += widths[c] + 2 * kPadding;
    }

    QTextOption wrap;
    // Has to match the TextWrapAnywhere flag used for measuring, or the source could need more
    // lines than the row has room for.
    wrap.setWrapMode(QTextOption::WrapAnywhere);
    double y = kHeaderHeight;
    int failures = 0;
    for (std::size_t r = 0; r < all.size(); ++r) {
        const auto& row = all[r];
        const auto& extent = extents[r];
        const double rowHeight = extent.above + extent.below + 2 * kPadding;
        if (!row.heading.isEmpty()) {
            painter.fillRect(QRectF(0, y, width, rowHeight), QColor(235, 238, 245));
            painter.setFont(titleFont);
            painter.setPen(QColor(40, 40, 40));
            painter.drawText(QRectF(kPadding, y, width, rowHeight), Qt::AlignVCenter, row.heading);
            y += rowHeight;
            continue;
        }
        // With y = 40 and 30 px above, the baseline is at 40 + 12 + 30 = 82.
        const double baseline = y + kPadding + extent.above;
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(QPointF(0, y + rowHeight), QPointF(width, y + rowHeight));
        // Centres the label and source in the row, independent of the baseline.
        const double sourceTop = y + (rowHeight - extent.sourceHeight) / 2;
        painter.setFont(labelFont);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(QRectF(kPadding, sourceTop, kSourceWidth, labelMetrics.height()), Qt::AlignLeft, row.label);
        painter.setFont(sourceFont);
        painter.setPen(QColor(70, 70, 70));
        painter.drawText(QRectF(kPadding, sourceTop + labelMetrics.height(), kSourceWidth, extent.sourceHeight), row.latex,
                         wrap);
        x = kSourceWidth + 2 * kPadding;
        for (std::size_t c = 0; c < columns; ++c) {
            const double left = x + kPadding;
            // The clip keeps a wide rendering out of its neighbours. save and restore also undo
            // the font and pen set for an error text.
            painter.save();
            painter.setClipRect(QRectF(x, y, widths[c] + 2 * kPadding, rowHeight));
            if (c < std::size(kCells)) {
                const auto& cell = kCells[c];
                const auto result = renderer.layout(row.latex, cell.style);
                if (result.ok()) {
                    result.layout()->paint(painter, QPointF(left, baseline), cell.size, Qt::black);
                } else {
                    // Counts cells, not rows: a formula rejected in all four columns adds 4. The
                    // editor column draws its own error text and is not counted.
                    ++failures;
                    painter.setFont(sourceFont);
                    painter.setPen(Qt::red);
                    painter.drawText(QRectF(left, y + kPadding, widths[c], rowHeight - 2 * kPadding),
                                     result.error().toString(), wrap);
                }
            } else {
                const auto view = editorView(row.latex, sourceFont);
                // The view paints from its top left corner, so its own baseline is subtracted to
                // meet the shared one.
                view.paint(painter, QPointF(left, baseline - view.baseline()));
            }
            painter.restore();
            x += widths[c] + 2 * kPadding;
        }
        y += rowHeight;
    }
    // Painting ends before the image is converted and written.
    painter.end();
    QImageWriter writer(output, "png");
    // PNG is lossless at any quality setting; in Qt a low value asks for stronger compression.
    writer.setQuality(0);
    // The white fill left no transparency, so dropping the alpha channel loses nothing. The sheet
    // is written even when renderings failed, which leaves their error texts there to read.
    if (!writer.write(sheet.convertToFormat(QImage::Format_RGB888))) {
        std::fprintf(stderr, "formula_template_sheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d x %d, %zu rows, %d renderings failed\n", qPrintable(output), sheet.width(), sheet.height(),
                all.size(), failures);
    return failures == 0 ? 0 : 2;
}
