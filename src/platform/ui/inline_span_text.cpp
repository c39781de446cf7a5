/*
 * Lays out and paints text made of styled runs and inline boxes, with wrapping, a line limit and
 * an ellipsis. The constructor cuts the spans into measured atoms once; linesFor then places those
 * atoms into lines for a given width and limit. Sizing, painting and reading back the shown text
 * all go through linesFor, so they agree when they ask for the same width and limit. The last
 * layout is kept for the next call that asks for it.
 */
#include "platform/ui/inline_span_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
// Pieces of text longer than this are measured and painted in chunks, so a
// huge run without break opportunities costs only what is visible of it.
constexpr qsizetype kChunkLength = 256;

// The ends of the graphemes of `text`, in order.
QList<qsizetype> graphemeBoundaries(const QString& text) {
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) boundaries << at;
    return boundaries;
}

}  // namespace

InlineSpan InlineSpan::textRun(QString text, QFont font, std::optional<QColor> color) {
    InlineSpan span;
    span.text = std::move(text);
    span.font = std::move(font);
    span.color = color;
    return span;
}

InlineSpan InlineSpan::inlineBox(Box box, QFont font) {
    InlineSpan span;
    span.font = std::move(font);
    span.box = std::move(box);
    return span;
}

// What the constructor works out and later layouts only read. Atoms name their span by index and
// metrics runs parallel to spans, so both must keep the same order and length. A run "ab\ncd"
// gives three atoms: "ab", a hard break and "cd".
struct InlineSpanText::Prepared {
    struct Atom {
        int span = 0;
        QString text;
        qreal width = 0;
        qreal ascent = 0;
        qreal descent = 0;
        bool hardBreak = false;
        bool box = false;
    };
    std::vector<InlineSpan> spans;
    std::vector<Atom> atoms;
    std::vector<QFontMetricsF> metrics;  // per span
    qreal emptyAscent = 0;
    qreal emptyDescent = 0;
};

struct InlineSpanText::Lines {
    struct Piece {
        // -1 also marks a part of an atom that wrapping has split; only a whole atom keeps its
        // index, by which painting recognises boxes.
        int atom = -1;     // -1: `text` is an elided piece or the ellipsis
        int span = 0;
        QString text;
        qreal x = 0;
        qreal width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        qreal width = 0;
        qreal ascent = 0;
        qreal descent = 0;
        qreal top = 0;
    };
    std::optional<qreal> maxWidth;
    int maxLines = 0;
    std::vector<Line> lines;
    QSizeF size;
};

InlineSpanText::InlineSpanText(std::vector<InlineSpan> spans) {
    auto prepared = std::make_shared<Prepared>();
    prepared->spans = std::move(spans);
    prepared->metrics.reserve(prepared->spans.size());
    for (const auto& span : prepared->spans) prepared->metrics.emplace_back(span.font);
    if (!prepared->spans.empty()) {
        prepared->emptyAscent = prepared->metrics.front().ascent();
        prepared->emptyDescent = prepared->metrics.front().descent();
    }
    auto& atoms = prepared->atoms;
    for (int s = 0; s < int(prepared->spans.size()); ++s) {
        const auto& span = prepared->spans[std::size_t(s)];
        const auto& fm = prepared->metrics[std::size_t(s)];
        if (span.box) {
            atoms.push_back({s, QString(QChar(0xFFFC)), span.box->width, span.box->ascent, span.box->descent, false, true});
            continue;
        }
        const auto paragraphs = span.text.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            if (p > 0) atoms.push_back({s, QString(), 0, fm.ascent(), fm.descent(), true, false});
            const QString& piece = paragraphs[p];
            if (piece.isEmpty()) continue;
            // Long pieces go in chunks cut at grapheme boundaries.
            qsizetype from = 0;
            while (from < piece.size()) {
                qsizetype end = piece.size();
                if (end - from > kChunkLength) {
                    // The window reaches 8 past the chunk length so that a grapheme lying across
                    // the cut can be seen whole and the cut moves behind it. A plain run of 600
                    // characters becomes 256, 256 and 88.
                    const auto boundaries = graphemeBoundaries(piece.mid(from, kChunkLength + 8));
                    end = from + kChunkLength;
                    for (qsizetype b : boundaries) {
                        if (b >= kChunkLength) {
                            end = from + b;
                            break;
                        }
                    }
                    end = std::min(end, piece.size());
                }
                const QString text = piece.mid(from, end - from);
                atoms.push_back({s, text, fm.horizontalAdvance(text), fm.ascent(), fm.descent(), false, false});
                from = end;
            }
        }
    }
    prepared_ = std::move(prepared);
}

// A run of empty text makes no atoms, so it counts as empty and paints nothing, while size() still
// gives it one line of its font's height.
bool InlineSpanText::isEmpty() const { return !prepared_ || prepared_->atoms.empty(); }

// No width means no wrapping, and a limit of 0 means any number of lines. Only one layout is
// cached, compared by exact width, so the returned reference may dangle after a call with other
// arguments. The method is const but writes cache_, so calls on one object must not overlap
// between threads.
const InlineSpanText::Lines& InlineSpanText::linesFor(std::optional<qreal> maxWidth, int maxLines) const {
    if (cache_ && cache_->maxWidth == maxWidth && cache_->maxLines == maxLines) return *cache_;
    auto result = std::make_shared<Lines>();
    result->maxWidth = maxWidth;
    result->maxLines = maxLines;
    static const Prepared none;
    const Prepared& p = prepared_ ? *prepared_ : none;
    // A single line is not wrapped: it runs on past the width, and the elide step below cuts it
    // there, inside a word if need be.
    const bool wrap = maxWidth && maxLines != 1;
    const qreal limit = maxWidth ? std::max<qreal>(*maxWidth, 0) : 0;
    auto& lines = result->lines;
    Lines::Line current;
    auto finish = [&] {
        if (current.pieces.empty()) {
            current.ascent = std::max(current.ascent, p.emptyAscent);
            current.descent = std::max(current.descent, p.emptyDescent);
        }
        lines.push_back(std::move(current));
        current = Lines::Line();
    };
    auto place = [&](int atom, const QString& text, qreal width, int span, qreal ascent, qreal descent) {
        current.pieces.push_back({atom, span, text, current.width, width});
        current.width += width;
        current.ascent = std::max(current.ascent, ascent);
        current.descent = std::max(current.descent, descent);
    };
    for (int a = 0; a < int(p.atoms.size()); ++a) {
        const auto& atom = p.atoms[std::size_t(a)];
        if (atom.hardBreak) {
            current.ascent = std::max(current.ascent, atom.ascent);
            current.descent = std::max(current.descent, atom.descent);
            finish();
            continue;
        }
        if (!wrap || atom.box || current.width + atom.width <= limit) {
            // A box cannot be split, so it moves whole to a new line. One wider than the line
            // itself is still placed, and the elide step later puts an ellipsis there if that
            // fits.
            if (wrap && atom.box && !current.pieces.empty() && current.width + atom.width > limit) finish();
            place(a, atom.text, atom.width, atom.span, atom.ascent, atom.descent);
            continue;
        }
        // The piece does not fit: break it where the text allows.
        const auto& fm = p.metrics[std::size_t(atom.span)];
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, atom.text);
        qsizetype start = 0;
        for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
            if (at <= start) continue;
            const QString segment = atom.text.mid(start, at - start);
            start = at;
            const qreal width = fm.horizontalAdvance(segment);
            // With a limit of 100 and segments of 50, 50 and 40, the first two fill the line
            // exactly and the third starts the next one. A segment keeps its trailing space, whose
            // width counts.
            if (!current.pieces.empty() && current.width + width > limit) finish();
            if (width <= limit) {
                place(-1, segment, width, atom.span, atom.ascent, atom.descent);
                continue;
            }
            // A segment wider than the line: as many graphemes per line as fit.
            const auto boundaries = graphemeBoundaries(segment);
            qsizetype from = 0;
            for (qsizetype i = 0; i < boundaries.size();) {
                // The first grapheme is taken untested, so each round moves on even when the limit
                // is narrower than one glyph. With 10 graphemes of width 10 and a limit of 35, the
                // lines get 3, 3, 3 and 1, and the text that follows goes on beside the last.
                qsizetype end = boundaries[i++];
                while (i < boundaries.size() && fm.horizontalAdvance(segment.mid(from, boundaries[i] - from)) <= limit) {
                    end = boundaries[i++];
                }
                const QString part = segment.mid(from, end - from);
                if (!current.pieces.empty()) finish();
                place(-1, part, fm.horizontalAdvance(part), atom.span, atom.ascent, atom.descent);
                from = end;
            }
        }
    }
    // Closes the last line even when it is empty, so text ending in a newline gets a blank line
    // after it. With no spans there is no font to size a line by, and the line is taken out again.
    finish();
    if (p.spans.empty()) lines.clear();

    bool dropped = false;
    if (maxLines > 0 && int(lines.size()) > maxLines) {
        lines.resize(std::size_t(maxLines));
        dropped = true;
    }
    // Cut a line at `width` so that it ends with the ellipsis.
    auto elide = [&](Lines::Line& line, std::optional<qreal> width) {
        if (p.spans.empty()) return;
        int spanOfEllipsis = line.pieces.empty() ? 0 : line.pieces.back().span;
        auto ellipsisWidth = [&](int span) { return p.metrics[std::size_t(span)].horizontalAdvance(kEllipsis); };
        std::vector<Lines::Piece> kept;
        qreal x = 0;
        for (const auto& piece : line.pieces) {
            const qreal room = width ? *width - x : std::numeric_limits<qreal>::infinity();
            // A piece is kept whole only if an ellipsis still fits after it. With a width of 80,
            // an ellipsis of 10 and pieces of 50 and 40, the first stays (60 of 80) and the
            // second, needing 50 of the 30 left, is shortened.
            if (piece.width + ellipsisWidth(piece.span) <= room) {
                kept.push_back(piece);
                kept.back().x = x;
                x += piece.width;
                continue;
            }
            spanOfEllipsis = piece.span;
            const auto& fm = p.metrics[std::size_t(piece.span)];
            const bool isBox = piece.atom >= 0 && p.atoms[std::size_t(piece.atom)].box;
            if (!isBox) {
                const QString shown = fm.elidedText(piece.text, Qt::ElideRight, room);
                if (shown.endsWith(kEllipsis) && shown.size() > 1) {
                    const QString head = shown.chopped(1);
                    const qreal w = fm.horizontalAdvance(head);
                    kept.push_back({-1, piece.span, head, x, w});
                    x += w;
                }
            }
            break;
        }
        const qreal ew = ellipsisWidth(spanOfEllipsis);
        if (!width || x + ew <= *width + 0.01) {
            kept.push_back({-1, spanOfEllipsis, kEllipsis, x, ew});
            x += ew;
        }
        line.pieces = std::move(kept);
        line.width = x;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto& line = lines[i];
        const bool last = i + 1 == lines.size();
        // The first case cuts a line too wide for the limit, with 0.01 of slack for rounding in
        // the summed widths. The second marks that lines were dropped, even if the last one left
        // fits: "ab\ncd" held to one line, with no width set, shows "ab…".
        if (maxWidth && line.width > limit + 0.01) {
            elide(line, limit);
        } else if (last && dropped) {
            elide(line, maxWidth ? std::optional<qreal>(limit) : std::nullopt);
        }
    }
    qreal width = 0;
    qreal y = 0;
    for (auto& line : lines) {
        line.top = y;
        y += line.ascent + line.descent;
        width = std::max(width, line.width);
    }
    // Rounded up to 1/64 so that a caller who passes this width back as the limit has no less than
    // was measured: 100.3 becomes 100.3125.
    result->size = QSizeF(std::ceil(width * 64) / 64, y);
    cache_ = std::move(result);
    return *cache_;
}

QSizeF InlineSpanText::size(std::optional<qreal> maxWidth, int maxLines) const { return linesFor(maxWidth, maxLines).size; }

void InlineSpanText::paint(QPainter& painter, const QRectF& rect, int maxLines, const QColor& color) const {
    if (isEmpty()) return;
    const auto& laid = linesFor(rect.width(), maxLines);
    const auto& p = *prepared_;
    // Only what meets the painter's clip is drawn: a huge run costs what shows.
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    painter.save();
    for (const auto& line : laid.lines) {
        const qreal baseline = rect.top() + line.top + line.ascent;
        for (const auto& piece : line.pieces) {
            const qreal x = rect.left() + piece.x;
            if (!visible.isNull() && (x > visible.right() || x + piece.width < visible.left())) continue;
            const auto& span = p.spans[std::size_t(piece.span)];
            const QColor shade = span.color.value_or(color);
            if (piece.atom >= 0 && p.atoms[std::size_t(piece.atom)].box) {
                // The callback gets the left end of the baseline, not a top corner; without one
                // the box only takes up room. Font and pen are set again for each text piece, but
                // other painter state it changes stays in force for the pieces that follow.
                if (span.box->paint) span.box->paint(painter, QPointF(x, baseline), shade);
                continue;
            }
            painter.setFont(span.font);
            painter.setPen(shade);
            painter.drawText(QPointF(x, baseline), piece.text);
        }
    }
    painter.restore();
}

QString InlineSpanText::shownText(std::optional<qreal> maxWidth, int maxLines) const {
    QStringList lines;
    for (const auto& line : linesFor(maxWidth, maxLines).lines) {
        QString text;
        // A box reads as U+FFFC and an ellipsis as its own character; wrapped lines are joined by
        // newlines just like hard breaks.
        for (const auto& piece : line.pieces) text += piece.text;
        lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace platform::ui
