/*
 * Paints the part of a laid-out map that lies in a region, and keeps the table that leads from a
 * place to its card. paintMapRegion asks the layout for the items near the region and draws each
 * one either coarsely, when it is too small on the device to show detail, or in full through the
 * paint and card helpers. Cards are found by place number in MapCards, where several places can
 * lead to one card. Painting only reads the layout and the cards, and the painter gets its state
 * back at the end.
 */
#include "spectrum_editor/views/mindmap/canvas/map_painter.h"

#include "content/toolbar/node_kind_chip.h"
#include "spectrum_editor/views/mindmap/paint/branch_line_painter.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mindmap::canvas {

using layout::PaintItemKind;

namespace {

// Without a default, a compiler that checks enum switches can point out a kind added later. The
// problem kind and any stray value end at the last return.
protocol::models::ServerNodeKind recordKindOf(layout::NodeKind kind) {
    switch (kind) {
    case layout::NodeKind::directory: return protocol::models::ServerNodeKind::directory;
    case layout::NodeKind::section: return protocol::models::ServerNodeKind::section;
    case layout::NodeKind::problem: break;
    }
    return protocol::models::ServerNodeKind::problem;
}

// The colour `color` shows over `background`, as one opaque colour. The map
// paints over its own background, so a translucent line (the connector
// colour is the muted foreground at 0.6) can be composited once, ahead of
// time: Qt blends a translucent tall line one scanline at a time, which
// costs about a millisecond per trunk, against a few microseconds opaque.
// Below this height in device pixels a box shows no detail.
constexpr qreal kDetailHeight = 2;

// Mixes each channel by the colour's alpha: black at 0.6 over white gives 0 * 0.6 + 1 * 0.4 = 0.4,
// a dark grey. The background's own alpha is not read, so it is taken as opaque.
layout::Argb opaqueOver(layout::Argb color, const QColor& background) {
    if (color.alpha() == 255) return color;
    const QColor c = paint::toColor(color);
    const double a = c.alphaF();
    const auto mix = [a](double top, double below) { return top * a + below * (1 - a); };
    return paint::toArgb(QColor::fromRgbF(float(mix(c.redF(), background.redF())), float(mix(c.greenF(), background.greenF())),
                                          float(mix(c.blueF(), background.blueF()))));
}

}  // namespace

QFont orderNumberFont(const platform::ui::Theme& theme) { return theme.font(theme.text.bodySmall); }

// The height is the font's line height, not that of the digits. buildMap repeats this formula with
// shared metrics for numbers from 0 up, so a change here has to be made there as well.
QSizeF orderNumberSize(const QFont& font, int number) {
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(QString::number(number)), metrics.height());
}

// A border width of 1.5 gives a reach of 4 map units.
qreal cardPaintReach(const platform::ui::Theme& theme) { return 2 * theme.metrics.borderWidth + 1; }

// A negative count is taken as 0; cast to size_t it would ask for an enormous reservation.
void MapCards::reserve(int places) {
    cards_.reserve(std::size_t(std::max(places, 0)));
    cardOfPlace_.reserve(std::size_t(std::max(places, 0)));
}

// Places may come out of order: the ones skipped get -1 and show no card until they are added or
// shared. `place` must not be negative.
void MapCards::grow(int place) {
    if (std::size_t(place) >= cardOfPlace_.size()) cardOfPlace_.resize(std::size_t(place) + 1, -1);
}

void MapCards::add(int place, cards::MindmapNodeCard&& card, std::shared_ptr<const cards::PreparedCard> prepared) {
    if (place < 0) return;
    grow(place);
    // The new card's number is the count before it is appended, so this line has to come before
    // emplace_back. Adding to a place that has a card points it to the new one; the old card stays
    // in the row and still counts in size().
    cardOfPlace_[std::size_t(place)] = int(cards_.size());
    // Made in place: a card's inputs are large, and a map moves ten thousand.
    auto& made = cards_.emplace_back();
    made.card = std::move(card);
    made.prepared = std::move(prepared);
}

void MapCards::share(int place, int shownAt) {
    if (place < 0 || shownAt < 0 || std::size_t(shownAt) >= cardOfPlace_.size()) return;
    grow(place);
    // A `shownAt` without a card passes its -1 on, and `place` then shows none either.
    cardOfPlace_[std::size_t(place)] = cardOfPlace_[std::size_t(shownAt)];
}

// Takes -1 and answers null, so the result of a failed lookup can be passed straight in. The
// pointer holds until the next add, which may move the cards.
const CanvasCard* MapCards::forPlace(int place) const {
    if (place < 0 || std::size_t(place) >= cardOfPlace_.size()) return nullptr;
    const int card = cardOfPlace_[std::size_t(place)];
    return card < 0 ? nullptr : &cards_[std::size_t(card)];
}

// The measurement is kept, so the new inputs have to measure the same as the old ones. A place
// without a card is left as it is.
void MapCards::replace(int place, cards::MindmapNodeCard&& card) {
    if (place < 0 || std::size_t(place) >= cardOfPlace_.size() || cardOfPlace_[std::size_t(place)] < 0) return;
    cards_[std::size_t(cardOfPlace_[std::size_t(place)])].card = std::move(card);
}

int paintMapRegion(QPainter& painter, const layout::MindmapLayout& layout, const MapCards& cards,
                   const platform::ui::Theme& theme, const QRectF& region, const MapPaintState& state) {
    if (layout.isEmpty()) return 0;
    const qreal reach = cardPaintReach(theme);
    const auto items = layout.itemsIn(region.adjusted(-reach, -reach, reach, reach));
    const QFont numberFont = orderNumberFont(theme);
    int painted = 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Zoomed far out, a box a pixel or two high is drawn as its plain
    // rectangle or line: its detail cannot show, and drawing it would cost
    // the whole frame.
    const qreal scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    // At a scale of 0.05 a card 30 units high covers 1.5 device pixels and is drawn coarsely; one
    // 60 high covers 3 and is drawn in full.
    const auto tiny = [scale](qreal height) { return scale * height < kDetailHeight; };
    // A device pixel in map units: what a coarse item is never drawn thinner than.
    const qreal pixel = scale > 0 ? 1 / scale : 1;
    const auto atLeastAPixel = [pixel](QRectF rect) {
        // Grows evenly about the middle: with a pixel of 20 units, a height of 10 gains 5 above
        // and 5 below. The width grows to the right only, so the left edge stays in place.
        if (rect.height() < pixel) rect.adjust(0, (rect.height() - pixel) / 2, 0, (pixel - rect.height()) / 2);
        if (rect.width() < pixel) rect.setWidth(pixel);
        return rect;
    };
    const auto coarsePen = [](const QColor& color) {
        QPen pen(color, 0);  // cosmetic: one device pixel
        pen.setCosmetic(true);
        return pen;
    };
    for (const auto& item : items) {
        const auto& box = layout.box(item.box);
        // A connector is judged by its stroke, since the length of a trunk says nothing about how
        // thin it looks.
        const bool coarse = item.kind == PaintItemKind::connector ? scale * item.connector.width < 1
                                                                  : tiny(box.size.height());
        if (coarse) {
            // Without smoothing, a thin line is not spread faintly over neighbouring pixels. It is
            // switched on again below, before the next item.
            painter.setRenderHint(QPainter::Antialiasing, false);
            switch (item.kind) {
            case PaintItemKind::connector:
                painter.setPen(coarsePen(paint::toColor(opaqueOver(item.connector.color, theme.colors.background))));
                painter.drawLine(item.connector.line);
                break;
            case PaintItemKind::branchLine: {
                // For a branch line the index counts lines; for chips, numbers and cards it is a
                // place.
                const auto& values = layout.lines()[std::size_t(item.index)].values;
                // The whole branch shrinks to one level stroke through the middle of its box.
                const double y = box.pos.y() + box.size.height() / 2;
                painter.setPen(coarsePen(paint::toColor(opaqueOver(values.color, theme.colors.background))));
                painter.drawLine(QPointF(box.pos.x(), y), QPointF(box.rect().right(), y));
                break;
            }
            case PaintItemKind::card: {
                const auto* found = cards.forPlace(item.index);
                if (!found || !found->prepared) break;
                // The normal fill is used whatever the pointer does, so hover and press do not
                // show at this size.
                painter.fillRect(atLeastAPixel(box.rect()), cards::cardLook(found->card, theme).normal.fill);
                ++painted;
                break;
            }
            default: break;  // chips and numbers vanish below a pixel
            }
            painter.setRenderHint(QPainter::Antialiasing, true);
            continue;
        }
        switch (item.kind) {
        case PaintItemKind::connector: {
            // A trunk can run the height of the whole map; stroke only the
            // part that can show, or the rasterizer walks all of it.
            auto connector = item.connector;
            connector.color = opaqueOver(connector.color, theme.colors.background);
            // Grown by the line's width so that the ends made by cutting fall outside the region.
            const QRectF reach = region.adjusted(-connector.width, -connector.width, connector.width, connector.width);
            QLineF& line = connector.line;
            // Only exactly upright or level lines are cut; a slanted one is passed on whole.
            if (line.x1() == line.x2()) {
                // A trunk of width 2 from 0 to 50000, with a region from 1000 to 1600, is cut to
                // 998 to 1602.
                const double top = std::max(std::min(line.y1(), line.y2()), reach.top());
                const double bottom = std::min(std::max(line.y1(), line.y2()), reach.bottom());
                // Leaves the switch and goes on to the next item: the line misses the region or
                // has no length.
                if (top >= bottom) break;
                line = QLineF(line.x1(), top, line.x2(), bottom);
            } else if (line.y1() == line.y2()) {
                const double left = std::max(std::min(line.x1(), line.x2()), reach.left());
                const double right = std::min(std::max(line.x1(), line.x2()), reach.right());
                if (left >= right) break;
                line = QLineF(left, line.y1(), right, line.y2());
            }
            paint::paintConnector(painter, connector);
            break;
        }
        case PaintItemKind::branchLine: {
            painter.save();
            // The branch painter gets only a size, so the origin is moved to the box, and put back
            // for the next item.
            painter.translate(box.pos);
            // A copy, because the colour is replaced and the layout is const.
            auto values = layout.lines()[std::size_t(item.index)].values;
            values.color = opaqueOver(values.color, theme.colors.background);
            paint::MindmapBranchLinePainter(values).paint(painter, box.size);
            painter.restore();
            break;
        }
        case PaintItemKind::chip: {
            const auto& place = layout.place(item.index);
            const std::optional<QColor> color =
                place.chipColor ? std::optional<QColor>(paint::toColor(*place.chipColor)) : std::nullopt;
            content::toolbar::paintNodeKindChip(painter, box.rect(), recordKindOf(place.kind), color, theme);
            break;
        }
        case PaintItemKind::orderNumber: {
            painter.setFont(numberFont);
            painter.setPen(theme.colors.mutedForeground);
            // Positions count from zero, so position 0 shows as 1.
            painter.drawText(box.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::number(layout.place(item.index).position + 1));
            break;
        }
        case PaintItemKind::card: {
            const auto* found = cards.forPlace(item.index);
            if (!found || !found->prepared) break;
            const auto& drawn = *found;
            auto buttonState = platform::ui::ButtonState::normal;
            const auto rules = cards::cardPointerRules(drawn.card);
            // Pressed is tested first, as a pressed card is usually under the pointer too. The
            // test is by place, so a card shared by several places lights up only where it is
            // pointed at.
            if (rules.takesPointer && item.index == state.pressedPlace) {
                buttonState = platform::ui::ButtonState::pressed;
            } else if (rules.takesPointer && item.index == state.hoveredPlace) {
                buttonState = platform::ui::ButtonState::hovered;
            }
            cards::paintCard(painter, box.pos, drawn.card, *drawn.prepared, theme, buttonState);
            ++painted;
            break;
        }
        }
    }
    painter.restore();
    return painted;
}

}  // namespace mindmap::canvas
