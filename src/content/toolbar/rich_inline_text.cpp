/*
 * Turns a stored text into the spans that the paragraph measures and paints: the text is parsed to
 * a document, its ops become text or formula spans, and each formula becomes a box with its own
 * paint callback. The conversion runs once, in the constructor.
 */
#include "content/toolbar/rich_inline_text.h"

#include "content/format/stored_documents.h"
#include "content/formulas/rich_inline_spans.h"

#include <QFontMetricsF>

namespace content::toolbar {

namespace {

using platform::ui::InlineSpan;

std::vector<InlineSpan> inlineSpansOf(const QString& stored, const QFont& style) {
    const auto document = content::format::documentFromStoredText(stored);
    const auto spans = content::formulas::richInlineSpansOfDelta(document.ops(), style);
    std::vector<InlineSpan> inlineSpans;
    inlineSpans.reserve(spans.size());
    const QFontMetricsF base(style);
    // A formula's box is centred on the middle of the text's line.
    const qreal middle = (base.ascent() - base.descent()) / 2;
    for (const auto& span : spans) {
        if (span.isText()) {
            inlineSpans.push_back(InlineSpan::textRun(span.text, span.font));
            continue;
        }
        const auto metrics = span.formula->metrics(span.formulaPixelSize);
        const qreal height = metrics.height + metrics.depth;
        InlineSpan::Box box;
        // The box keeps the formula's full height and is centred on middle. With a font ascent of
        // 12, a descent of 4 and a formula 20 high, middle is 4, so the box rises 14 above the
        // baseline and drops 6 below it.
        box.width = metrics.width;
        box.ascent = middle + height / 2;
        box.descent = height / 2 - middle;
        // The callback receives the text's baseline. Going up by the box's ascent gives the box's
        // top, and adding the formula's own height gives the formula's baseline. The values are
        // captured by copy because the callback runs after this loop has ended.
        box.paint = [formula = span.formula, size = span.formulaPixelSize, ascent = box.ascent,
                     above = metrics.height](QPainter& painter, QPointF baseline, const QColor& color) {
            formula->paint(painter, QPointF(baseline.x(), baseline.y() - ascent + above), size, color);
        };
        inlineSpans.push_back(InlineSpan::inlineBox(std::move(box), style));
    }
    return inlineSpans;
}

}  // namespace

RichInlineText::RichInlineText(const QString& stored, const QFont& style) : text_(inlineSpansOf(stored, style)) {}

}  // namespace content::toolbar
