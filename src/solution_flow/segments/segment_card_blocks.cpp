/*
 * Measures and paints the parts of a segment card: header, field label, frame, claim preview and
 * hint line. Each paint function derives its layout from the same helpers and constants as the
 * matching height or rectangle function, so a caller can measure first, reserve the space and then
 * paint into it. Nothing is kept between calls; the inputs, the theme and the width decide the
 * result. The painters save and restore the painter's state around their own changes.
 */
#include "solution_flow/segments/segment_card_blocks.h"

#include "platform/ui/icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace solution_flow::segments {

namespace {

using platform::ui::withOpacity;

// Used for measuring, painting and the delete rectangle alike, so a change here moves all three
// together.
constexpr double kHeaderPadX = 8;
constexpr double kHeaderPadY = 6;
constexpr double kDeleteSize = 24;

QFont pixelFont(const Theme& theme, double size, int weight, bool italic = false) {
    QFont font = theme.font({size, weight, 1.3});
    font.setItalic(italic);
    return font;
}

// Wraps `text` into at most `maxLines` lines, the last ellipsised.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A width of zero or less would leave the layout no room to advance, hence the floor of 1.
        line.setLineWidth(std::max(width, 1.0));
        // The last permitted line takes all the remaining text, not just what the layout put on
        // it, so that the ellipsis appears exactly when something is cut off. A remainder that
        // fits comes back unchanged.
        if (static_cast<int>(lines.size()) == maxLines - 1) {
            const QFontMetricsF metrics(font);
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Callers multiply the number of lines by the line spacing, so there is at least one line,
    // even for an empty title.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

double titleWidth(const SegmentCardHeaderInputs& in, const Theme& theme, double width) {
    // At width 300 the padding leaves 284. A badge whose text is 40 wide takes 40 + 16 inner
    // padding + 6 gap, leaving 222, and the delete icon takes 24 + 4, leaving 194. The floor of 20
    // keeps the title from vanishing in a very narrow card.
    double w = width - 2 * kHeaderPadX;
    if (in.badgeText) w -= QFontMetricsF(pixelFont(theme, 10, 500)).horizontalAdvance(*in.badgeText) + 16 + 6;
    if (in.deleteIcon) w -= kDeleteSize + 4;
    return std::max(w, 20.0);
}

}  // namespace

QString headerTitleText(const QString& title, const QStringList& badges) {
    if (badges.isEmpty()) return title;
    return title + QStringLiteral(" [") + badges.join(QStringLiteral(" / ")) + QLatin1Char(']');
}

double segmentCardHeaderHeight(const SegmentCardHeaderInputs& in, const Theme& theme, double width) {
    const QFont font = pixelFont(theme, 13, 600);
    // Wrapping depends on the width, so the header must be painted at the width it was measured
    // with, or the number of lines may differ.
    const auto lines = wrapLines(headerTitleText(in.title, in.badges), font, titleWidth(in, theme, width), 2);
    const double text = lines.size() * QFontMetricsF(font).lineSpacing();
    return std::max(text, in.deleteIcon ? kDeleteSize : 0.0) + 2 * kHeaderPadY;
}

QRectF segmentCardHeaderDeleteRect(const SegmentCardHeaderInputs& in, const Theme& theme, double width) {
    if (!in.deleteIcon) return {};
    const double h = segmentCardHeaderHeight(in, theme, width);
    // At width 300 the icon's box starts at 300 - 8 - 24 = 268. It is centred in the measured
    // height, not in the height of whatever rectangle the header is painted into.
    return {width - kHeaderPadX - kDeleteSize, (h - kDeleteSize) / 2, kDeleteSize, kDeleteSize};
}

void paintSegmentCardHeader(QPainter& painter, const QRectF& rect, const SegmentCardHeaderInputs& in,
                            const Theme& theme) {
    const auto& c = theme.colors;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double r = in.topRadius;
    shape.moveTo(rect.left(), rect.bottom());
    shape.lineTo(rect.left(), rect.top() + r);
    // The rectangle's corner is the control point of each curve. Just the top corners are rounded;
    // the bottom ones stay square, and a topRadius of 0 gives a plain rectangle.
    shape.quadTo(rect.topLeft(), {rect.left() + r, rect.top()});
    shape.lineTo(rect.right() - r, rect.top());
    shape.quadTo(rect.topRight(), {rect.right(), rect.top() + r});
    shape.lineTo(rect.right(), rect.bottom());
    shape.closeSubpath();
    // Only the selected emphasis changes the fill and the title colour; unselected and muted paint
    // alike.
    painter.fillPath(shape, in.emphasis == HeaderEmphasis::selected ? withOpacity(c.primary, 0.10) : c.muted);

    const QFont font = pixelFont(theme, 13, 600);
    const QFontMetricsF metrics(font);
    const double textWidth = titleWidth(in, theme, rect.width());
    const auto lines = wrapLines(headerTitleText(in.title, in.badges), font, textWidth, 2);
    painter.setFont(font);
    painter.setPen(in.emphasis == HeaderEmphasis::selected ? c.primary : c.foreground);
    const double textHeight = lines.size() * metrics.lineSpacing();
    // The text can be lower than the header, when the delete icon sets the height, so it is
    // centred rather than started at the top padding.
    double y = rect.top() + (rect.height() - textHeight) / 2;
    // Tracks the right end of the widest title line, so that the badge follows the text instead of
    // sitting at a fixed place. An empty title leaves it at the left padding.
    double endOfTitle = rect.left() + kHeaderPadX;
    for (const auto& line : lines) {
        painter.drawText(QPointF(rect.left() + kHeaderPadX, y + metrics.ascent()), line);
        endOfTitle = std::max(endOfTitle, rect.left() + kHeaderPadX + metrics.horizontalAdvance(line));
        y += metrics.lineSpacing();
    }
    if (in.badgeText) {
        const QFont badgeFont = pixelFont(theme, 10, 500);
        const QFontMetricsF bm(badgeFont);
        // The 6 before the badge and the 16 added to its text are the amounts titleWidth
        // subtracts; change them in both places, or the badge can run into the delete icon.
        const QRectF badge(endOfTitle + 6, rect.center().y() - bm.height() / 2 - 2,
                           bm.horizontalAdvance(*in.badgeText) + 16, bm.height() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.secondary);
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setFont(badgeFont);
        painter.setPen(c.secondaryForeground);
        painter.drawText(badge, Qt::AlignCenter, *in.badgeText);
    }
    if (in.deleteIcon)
        platform::ui::paintIcon(painter, segmentCardHeaderDeleteRect(in, theme, rect.width()).translated(rect.topLeft()),
                                QStringLiteral("delete_outline"), c.destructive, 16);
    painter.restore();
}

QString segmentFieldLabelText(SegmentFieldLabelKind kind) {
    return kind == SegmentFieldLabelKind::derivation ? QStringLiteral("推导：") : QStringLiteral("最终得出：");
}

double segmentFieldLabelHeight(const Theme& theme) {
    // 14 is the side of the icon, so a smaller font can't make the label lower than its icon.
    return std::max(14.0, QFontMetricsF(pixelFont(theme, 12, 600)).height());
}

void paintSegmentFieldLabel(QPainter& painter, QPointF topLeft, SegmentFieldLabelKind kind, const Theme& theme) {
    const double h = segmentFieldLabelHeight(theme);
    const QColor color = theme.colors.mutedForeground;
    platform::ui::paintIcon(painter, QRectF(topLeft.x(), topLeft.y() + (h - 14) / 2, 14, 14),
                            kind == SegmentFieldLabelKind::derivation ? QStringLiteral("lightbulb_outline")
                                                                      : QStringLiteral("flag"),
                            color, 14);
    painter.save();
    painter.setFont(pixelFont(theme, 12, 600));
    painter.setPen(color);
    // The text starts after the 14 wide icon and a gap of 4. It is aligned left, so the 400 only
    // bounds the box and does not shift the text.
    painter.drawText(QRectF(topLeft.x() + 18, topLeft.y(), 400, h), Qt::AlignLeft | Qt::AlignVCenter,
                     segmentFieldLabelText(kind));
    painter.restore();
}

void paintCardFrame(QPainter& painter, const QRectF& rect, const QColor& border, double borderWidth, bool shadow,
                    const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadow) {
        // A soft shadow 4 below: two widening translucent outlines (a blur
        // would cost a frame on a full viewport). Only the ring outside the
        // card is blended; the card's own fill covers the rest.
        for (int i = 1; i <= 2; ++i) {
            QPainterPath ring;
            // Where the two rounded rectangles overlap, nothing is filled. The first ring's outer
            // shape starts 4 - 2 = 2 below the card's top, which leaves a 2 high strip of the card
            // itself filled; the card must therefore be drawn after the shadow.
            ring.setFillRule(Qt::OddEvenFill);
            ring.addRoundedRect(rect.translated(0, 4).adjusted(-2 * i, -2 * i, 2 * i, 2 * i), kCardRadius + 2 * i,
                                kCardRadius + 2 * i);
            ring.addRoundedRect(rect, kCardRadius, kCardRadius);
            painter.setPen(Qt::NoPen);
            // The inner outline has opacity 0.04 and the wider one 0.02, so the shadow fades
            // outwards.
            painter.setBrush(withOpacity(theme.colors.foreground, 0.04 / i));
            painter.drawPath(ring);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.card);
    painter.drawRoundedRect(rect, kCardRadius, kCardRadius);
    if (borderWidth > 0) {
        // A stroke is centred on its path. With a border of 2 the path moves in by 1 and its
        // radius drops to 13, so the stroke's outer edge lies on the card's edge.
        const double inset = borderWidth / 2;
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), kCardRadius - inset, kCardRadius - inset);
    }
    painter.restore();
}

QString matchClaimKindLabel(const std::optional<QString>& kind) {
    // An absent kind equals none of these strings and gets the general label at the end, as does
    // an unknown one.
    if (kind == QStringLiteral("section")) return QStringLiteral("精讲：");
    if (kind == QStringLiteral("problem")) return QStringLiteral("子题型：");
    if (kind == QStringLiteral("directory")) return QStringLiteral("导学：");
    return QStringLiteral("关联：");
}

double matchClaimPreviewHeight(const Theme& theme) {
    const double label = QFontMetricsF(pixelFont(theme, 13, 600)).height();
    // Top padding, label, gap, node row and bottom padding: a label 18 high gives 72. The first
    // three and the 32 must agree with matchClaimNodeRowRect.
    return 8 + label + 6 + 32 + 8;
}

QRectF matchClaimNodeRowRect(const QRectF& rect, const Theme& theme) {
    const double label = QFontMetricsF(pixelFont(theme, 13, 600)).height();
    // The result is in the same coordinates as rect, since its left and top are added in. Pass a
    // rectangle at the origin to get plain offsets.
    return {rect.left() + 10, rect.top() + 8 + label + 6, rect.width() - 20, 32};
}

void paintMatchClaimPreview(QPainter& painter, const QRectF& rect, const MatchClaimPreviewInputs& in,
                            const Theme& theme) {
    const auto& c = theme.colors;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(c.primary, 0.20), 1));
    painter.setBrush(withOpacity(c.primary, 0.08));
    // The half pixel inset keeps the 1 wide outline inside rect.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QFont labelFont = pixelFont(theme, 13, 600);
    painter.setFont(labelFont);
    painter.setPen(c.mutedForeground);
    painter.drawText(QRectF(rect.left() + 10, rect.top() + 8, rect.width() - 20, QFontMetricsF(labelFont).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, in.kindLabel);
    const QRectF row = matchClaimNodeRowRect(rect, theme);
    painter.setPen(QPen(c.border, theme.metrics.borderWidth));
    painter.setBrush(c.card);
    painter.drawRoundedRect(row, 8, 8);
    platform::ui::paintIcon(painter, QRectF(row.left() + 8, row.top() + 8, 16, 16),
                            in.tokenBound ? QStringLiteral("link") : QStringLiteral("account_tree"), c.primary, 16);
    const QFont titleFont = pixelFont(theme, 13, 500);
    painter.setFont(titleFont);
    painter.setPen(c.foreground);
    // The title starts at 30, which is 8 + 16 for the icon plus a gap of 6, and ends 8 before the
    // row's edge; the 38 in the eliding width is the sum of both.
    painter.drawText(row.adjusted(30, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(in.nodeTitle, Qt::ElideRight, row.width() - 38));
    painter.restore();
}

double hintTextHeight(const Theme& theme, double pixelSize) {
    return QFontMetricsF(pixelFont(theme, pixelSize, 400)).height();
}

void paintHintText(QPainter& painter, const QRectF& rect, const QString& text, const Theme& theme, double pixelSize,
                   int weight, bool italic) {
    painter.save();
    painter.setFont(pixelFont(theme, pixelSize, weight, italic));
    painter.setPen(theme.colors.mutedForeground);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

}  // namespace solution_flow::segments
