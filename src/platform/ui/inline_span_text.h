#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace platform::ui {

// One piece of a paragraph of inline spans: a run of text in a font, or an
// inline box (a formula, say) that measures and paints itself. A box sits on
// the baseline with `ascent` above it and `descent` below it.
struct InlineSpan {
    struct Box {
        qreal width = 0;
        qreal ascent = 0;
        qreal descent = 0;
        // Paints the box with its baseline's left end at the origin.
        std::function<void(QPainter& painter, QPointF baselineOrigin, const QColor& color)> paint;
    };

    QString text;  // a text run unless `box` is set
    QFont font;
    std::optional<QColor> color;  // none: the colour the paragraph is painted in
    std::optional<Box> box;

    [[nodiscard]] static InlineSpan textRun(QString text, QFont font, std::optional<QColor> color = std::nullopt);
    [[nodiscard]] static InlineSpan inlineBox(Box box, QFont font);
};

// A paragraph of inline spans, laid out start-aligned. "\n" breaks a line.
// With one line at most there is no soft wrapping: the line is cut at the
// width with an ellipsis. With more, lines wrap at the text's break
// opportunities (any grapheme when a piece is wider than the line) and the
// last line shown ends with an ellipsis when something was left out.
// Everything is plain text: nothing in a run is read as markup.
//
// Widths are measured once, when the paragraph is made; laying out for a
// width keeps the last answer, so painting the same paragraph again at the
// same width measures nothing.
class InlineSpanText {
public:
    InlineSpanText() = default;
    explicit InlineSpanText(std::vector<InlineSpan> spans);

    // The size at `maxWidth` (none: unbounded) with at most `maxLines` lines
    // (0: no limit).
    [[nodiscard]] QSizeF size(std::optional<qreal> maxWidth, int maxLines) const;
    // The size without a width limit.
    [[nodiscard]] QSizeF naturalSize(int maxLines) const { return size(std::nullopt, maxLines); }

    // Paints into `rect` (its width is the line width); spans without a
    // colour of their own take `color`.
    void paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const;

    // The text shown at that width, pieces joined, boxes as U+FFFC (tests).
    [[nodiscard]] QString shownText(std::optional<qreal> maxWidth, int maxLines) const;

    [[nodiscard]] bool isEmpty() const;

private:
    struct Prepared;
    struct Lines;
    [[nodiscard]] const Lines& linesFor(std::optional<qreal> maxWidth, int maxLines) const;

    std::shared_ptr<const Prepared> prepared_;
    mutable std::shared_ptr<const Lines> cache_;
};

}  // namespace platform::ui
