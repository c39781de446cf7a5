#include "platform/richtext/embed_object_handler.h"

#include "platform/richtext/embed_entry.h"
#include "platform/richtext/embed_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace platform::richtext {

EmbedObjectHandler::EmbedObjectHandler(RichTextEditor& editor) : editor_(editor) {}

double EmbedObjectHandler::lineWidth() const {
    const QTextDocument* document = editor_.document();
    const double width = document->textWidth() > 0 ? document->textWidth() : editor_.viewport()->width();
    return std::max(1.0, width - 2 * document->documentMargin() - 1);
}

double EmbedObjectHandler::widthFor(const RichTextEditor::EmbedEntry& entry) const {
    const double line = lineWidth();
    return entry.room > 0 && !entry.view->takesWholeLine() ? std::min(entry.room, line) : line;
}

bool endsLineAfterContent(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    return position > block.position() && position == block.position() + block.length() - 2;
}

bool isTriedAfterContent(const QTextDocument& document, int position) {
    // The document lays a block out line by line and measures each object
    // for every line it is tried on: the line being laid out is the last.
    const QTextBlock block = document.findBlock(position);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return false;
    return layout->lineAt(layout->lineCount() - 1).textStart() < position - block.position();
}

QSizeF EmbedObjectHandler::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) {
    const QFontMetricsF metrics(format.toCharFormat().font());
    if (format.objectType() == text_format::kLiteralObject) {
        const QChar c(format.intProperty(kLiteralCharacter));
        if (c != QChar::ObjectReplacementCharacter) return {0, metrics.height()};
        return {metrics.horizontalAdvance(c), metrics.height()};
    }
    const auto it = editor_.embeds_.find(format.intProperty(text_format::kEmbedId));
    if (it == editor_.embeds_.end() || !it->second->view) return {0, 0};
    const EmbedView& view = *it->second->view;
    const double width = widthFor(*it->second);
    if (view.takesWholeLine() && endsLineAfterContent(*document, position)) return {0, 0};
    // Tried on a line that holds text before it, a whole-line view wraps to
    // a line of its own; the document would still grow the line it left to
    // the height measured here. Too wide to fit and without height, it
    // leaves that line as tall as its text.
    if (view.takesWholeLine() && isTriedAfterContent(*document, position)) return {width + 2, 0};
    const QSizeF size = view.size(width);
    if (view.takesWholeLine()) return {width, size.height()};
    // Inline views sit on the text's baseline. The document puts an
    // object's bottom on the baseline (it gives objects no descent), so the
    // object is as tall as the view's ascent and the view is painted
    // reaching below it by its depth, into the line's own descent.
    return {size.width(), inlineObjectAscent(view, width, metrics.descent())};
}

double inlineObjectAscent(const EmbedView& view, double lineWidth, double descent) {
    const double baseline = view.baseline(lineWidth);
    const double depth = view.size(lineWidth).height() - baseline;
    return baseline + std::max(0.0, depth - std::max(0.0, descent));
}

void EmbedObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                                    const QTextFormat& format) {
    if (format.objectType() == text_format::kLiteralObject) {
        const QChar c(format.intProperty(kLiteralCharacter));
        if (c != QChar::ObjectReplacementCharacter) return;
        painter->save();
        const QTextCharFormat charFormat = format.toCharFormat();
        painter->setFont(charFormat.font());
        if (charFormat.hasProperty(QTextFormat::ForegroundBrush)) painter->setPen(charFormat.foreground().color());
        painter->drawText(QPointF(rect.left(), rect.top() + QFontMetricsF(charFormat.font()).ascent()), QString(c));
        painter->restore();
        return;
    }
    const auto it = editor_.embeds_.find(format.intProperty(text_format::kEmbedId));
    if (it == editor_.embeds_.end() || !it->second->view || it->second->widget) return;
    const EmbedView& view = *it->second->view;
    painter->save();
    if (view.takesWholeLine() && endsLineAfterContent(*document, position)) {
        // Shown below its line. The editor paints it over its own viewport
        // (a repaint of only the part below the line draws no line here);
        // other painters of the document (cards) get it here.
        if (painter->device() != editor_.viewport()) view.paint(*painter, editor_.embedDocumentRect(position));
    } else {
        view.paint(*painter, QRectF(rect.topLeft(), view.size(widthFor(*it->second))));
    }
    painter->restore();
}

}  // namespace platform::richtext
