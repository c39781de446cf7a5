/*
 * Breaks text into lines that prefer to end after punctuation, then measures and paints from the
 * same spans. Height and painting both use the width inside the margins, so the space asked for
 * matches the lines drawn.
 */
#include "account/sign_in/clause_wrap_label.h"

#include <QPainter>
#include <QTextLayout>

namespace account::sign_in {

namespace {

bool endsClause(QChar c) {
    static const QString marks = QStringLiteral("；，。、：！？;,.:!?");
    return marks.contains(c);
}

}  // namespace

std::vector<std::pair<int, int>> ClauseWrapLabel::lineSpans(int width) const {
    std::vector<std::pair<int, int>> spans;
    const QString content = text();
    // No spans for empty text or no room; heightForWidth still counts one line then.
    if (content.isEmpty() || width <= 0) return spans;
    QTextLayout layout(content, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        int length = line.textLength();
        // The last line already ends with the text, so it is never cut back.
        if (start + length < content.size()) {
            // The longest line that fits would end inside a clause: end it
            // after the clause's punctuation instead, when that keeps a third
            // of the line.
            for (int end = start + length; end > start + length / 3; --end) {
                // The mark is the last character kept. For 20 characters from 0, end runs from 20
                // down to 7, as 20 / 3 is 6; with marks at indexes 4 and 11, the line ends at 12.
                if (!endsClause(content.at(end - 1))) continue;
                // Shortens the line inside the layout too, so the next createLine goes on right
                // after the mark and no text is skipped.
                line.setNumColumns(end - start);
                length = line.textLength();
                break;
            }
        }
        spans.emplace_back(start, length);
    }
    layout.endLayout();
    return spans;
}

int ClauseWrapLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const auto lines = static_cast<int>(lineSpans(width - margins.left() - margins.right()).size());
    return std::max(1, lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ClauseWrapLabel::sizeHint() const {
    // At least 1, since a width of 0 would yield no spans.
    const int width = std::max(Label::sizeHint().width(), 1);
    return {width, heightForWidth(width)};
}

// One line of about four characters, so a layout may squeeze the label far below its hint; the
// wrapped height comes from heightForWidth.
QSize ClauseWrapLabel::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 4, fontMetrics().lineSpacing()};
}

void ClauseWrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(effectiveColor());
    painter.setFont(font());
    const QRect area = contentsRect();
    const QString content = text();
    int y = area.top();
    for (const auto& [start, length] : lineSpans(area.width())) {
        const QRect line(area.left(), y, area.width(), fontMetrics().lineSpacing());
        // Trimming drops a space left at the break, which would push a centred line off centre.
        // Vertical alignment is fixed within each line's own box.
        painter.drawText(line, static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                         content.mid(start, length).trimmed());
        y += fontMetrics().lineSpacing();
    }
}

}  // namespace account::sign_in
