// Writes one PNG sheet: every template's LaTeX (filled and empty) and the
// author corpus, each beside its renderings at 18 and 36 px in text and
// display style, for a person to look at.
//
//   math_sheet [output.png] [--rows FIRST:LAST]
#include "formula_corpus.h"

#include "platform/math/latex_math_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cstdio>

using platform::math::LatexMathRenderer;
using platform::math::MathStyle;

namespace {

struct Cell {
    MathStyle style;
    double size;
    const char* title;
};

// The order here is the order of the columns, and the widths measured later use the same indices.
constexpr Cell kCells[] = {
    {MathStyle::text, 18, "text, 18 px"},
    {MathStyle::display, 18, "display, 18 px"},
    {MathStyle::text, 36, "text, 36 px"},
    {MathStyle::display, 36, "display, 36 px"},
};

// A row fills exactly one of the two fields. Measuring recognises a heading by its empty latex and
// drawing by its non-empty heading, so both tests must agree.
struct Row {
    QString heading;  // a section title row when not empty
    QString latex;
};

constexpr double kSourceWidth = 460;
constexpr double kPadding = 12;
// Keeps one very long formula from stretching the whole sheet; what exceeds the column is clipped
// when painted.
constexpr double kMaxCellWidth = 2000;

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin on construction. A
    // value already set is kept, and otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString output = QStringLiteral("math-sheet.png");
    int first = 0;
    int last = -1;
    const auto args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--rows") && i + 1 < args.size()) {
            const auto range = args[++i].split(u':');
            // Rows count from zero, headings included, and both ends are inclusive: 3:7 selects
            // five rows. A lone 3 leaves last at -1, which means up to the end.
            first = range.value(0).toInt();
            last = range.value(1, QStringLiteral("-1")).toInt();
        } else {
            output = args[i];
        }
    }

    std::vector<Row> rows;
    rows.push_back({QStringLiteral("The 25 templates, filled and empty"), {}});
    for (const auto& latex : math_corpus::templateFormulas()) rows.push_back({{}, latex});
    rows.push_back({QStringLiteral("Author formulas"), {}});
    for (const auto& latex : math_corpus::authorFormulas()) rows.push_back({{}, latex});
    if (last < 0 || last >= static_cast<int>(rows.size())) last = static_cast<int>(rows.size()) - 1;
    // The two headings guarantee at least one row, so last is not negative and the clamp's range
    // is valid. At least one row remains: 9:4 has its start pulled back to 4 and yields row 4
    // alone.
    rows = std::vector<Row>(rows.begin() + std::clamp(first, 0, last), rows.begin() + last + 1);

    LatexMathRenderer renderer;
    QFont sourceFont(QStringLiteral("DejaVu Sans Mono"));
    // Pixel sizes, unlike point sizes, do not depend on the screen's resolution.
    sourceFont.setPixelSize(13);
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    const QFontMetricsF sourceMetrics(sourceFont);

    // Column widths from the widest rendering in each.
    std::vector<double> widths(std::size(kCells), 120);
    // The rows are walked three times, for widths, heights and drawing, because the image needs
    // its final size before a painter can open on it.
    for (const auto& row : rows) {
        if (row.latex.isEmpty()) continue;
        for (std::size_t c = 0; c < std::size(kCells); ++c) {
            const auto result = renderer.layout(row.latex, kCells[c].style);
            if (result.ok()) {
                // A column is between 120 and 2000 pixels wide: a rendering of 3100 counts as
                // 2000.
                widths[c] = std::max(widths[c], std::min(kMaxCellWidth, result.layout()->metrics(kCells[c].size).width));
            }
        }
    }
    // Each rendering column carries padding on both sides. With four columns at the minimum of 120
    // this gives 484 + 4 * 144 = 1060.
    const double width = kSourceWidth + 2 * kPadding + [&] {
        double sum = 0;
        for (const auto w : widths) sum += w + 2 * kPadding;
        return sum;
    }();

    // Row heights: the tallest rendering above and below a shared baseline.
    struct Extent {
        double above = 0;
        double below = 0;
    };
    std::vector<Extent> extents;
    for (const auto& row : rows) {
        Extent extent;
        if (row.latex.isEmpty()) {
            // With the padding added later, a heading row is 52 pixels tall.
            extent.above = 28;
        } else {
            // Wraps at the same width and in the same font as the drawing below, and the huge
            // height leaves room for any number of lines.
            const QRectF source = sourceMetrics.boundingRect(QRectF(0, 0, kSourceWidth, 1e6),
                                                             Qt::TextWrapAnywhere | Qt::AlignLeft, row.latex);
            // Half on either side makes the row at least as tall as the source text. A source 60
            // high beside a formula of height 50 and depth 5 gives 50 above and 30 below.
            extent.above = std::max(10.0, source.height() / 2);
            extent.below = std::max(10.0, source.height() / 2);
            for (const auto& cell : kCells) {
                const auto result = renderer.layout(row.latex, cell.style);
                if (!result.ok()) continue;
                const auto m = result.layout()->metrics(cell.size);
                // The maximum over the four cells lets them all stand on one baseline.
                extent.above = std::max(extent.above, m.height);
                extent.below = std::max(extent.below, m.depth);
            }
        }
        // Headings get an entry too, so extents and rows can share an index.
        extents.push_back(extent);
    }
    // The strip for the column titles; drawing starts its first row at the same 40.
    double height = 40;
    for (const auto& e : extents) height += e.above + e.below + 2 * kPadding;

    QImage sheet(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Column titles.
    painter.setFont(titleFont);
    painter.setPen(QColor(60, 60, 60));
    double x = kPadding;
    painter.drawText(QRectF(x, 0, kSourceWidth, 40), Qt::AlignVCenter, QStringLiteral("LaTeX source"));
    // Reaches 12 + 460 + 12 = 484, the same left edge the renderings start from, so titles and
    // cells line up.
    x += kSourceWidth + kPadding;
    for (std::size_t c = 0; c < std::size(kCells); ++c) {
        painter.drawText(QRectF(x + kPadding, 0, widths[c], 40), Qt::AlignVCenter, QString::fromLatin1(kCells[c].title));
        x += widths[c] + 2 * kPadding;
    }

    double y = 40;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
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
        // The largest height in the row fits between the top padding and this line, and the
        // largest depth below it.
        const double baseline = y + kPadding + extent.above;
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(QPointF(0, y + rowHeight), QPointF(width, y + rowHeight));
        painter.setFont(sourceFont);
        painter.setPen(QColor(70, 70, 70));
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAnywhere);
        painter.drawText(QRectF(kPadding, y + kPadding, kSourceWidth, rowHeight - 2 * kPadding), row.latex, wrap);
        x = kSourceWidth + 2 * kPadding;
        for (std::size_t c = 0; c < std::size(kCells); ++c) {
            const auto& cell = kCells[c];
            const auto result = renderer.layout(row.latex, cell.style);
            const double left = x + kPadding;
            if (result.ok()) {
                const auto m = result.layout()->metrics(cell.size);
                // The metric box and the baseline, faintly, to check the extents.
                painter.fillRect(QRectF(left, baseline - m.height, m.width, m.height + m.depth), QColor(232, 242, 255));
                painter.setPen(QColor(200, 215, 240));
                painter.drawLine(QPointF(left, baseline), QPointF(left + m.width, baseline));
                painter.save();
                // Keeps a rendering wider than its column out of the next one. The surrounding
                // save and restore lift the clip again, or later cells would be cut off by it.
                painter.setClipRect(QRectF(x, y, widths[c] + 2 * kPadding, rowHeight));
                result.layout()->paint(painter, QPointF(left, baseline), cell.size, Qt::black);
                painter.restore();
            } else {
                // A formula that fails shows its error in its own cell, and the rest of the sheet
                // is still drawn.
                painter.setFont(sourceFont);
                painter.setPen(Qt::red);
                painter.drawText(QRectF(left, y + kPadding, widths[c], rowHeight - 2 * kPadding),
                                 result.error().toString(), wrap);
            }
            x += widths[c] + 2 * kPadding;
        }
        y += rowHeight;
    }
    painter.end();
    // Opaque, and compressed hard: the sheet is committed.
    QImageWriter writer(output, "png");
    // For PNG, Qt treats quality as the inverse of compression: 0 gives the smallest file, and no
    // pixel changes.
    writer.setQuality(0);
    // Dropping the alpha channel loses nothing, since the sheet was filled with opaque white
    // before drawing.
    if (!writer.write(sheet.convertToFormat(QImage::Format_RGB888))) {
        std::fprintf(stderr, "math_sheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d x %d, %zu rows\n", qPrintable(output), sheet.width(), sheet.height(), rows.size());
    return 0;
}
