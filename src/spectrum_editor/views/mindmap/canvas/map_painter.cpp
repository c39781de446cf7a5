#include "spectrum_editor/views/mindmap/canvas/map_painter.h"

#include "spectrum_editor/views/mindmap/cards/node_kind_chip.h"
#include "spectrum_editor/views/mindmap/paint/branch_line_painter.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace mindmap::canvas {

using layout::PaintItemKind;

namespace {

protocol::models::ServerNodeKind recordKindOf(layout::NodeKind kind) {
    switch (kind) {
    case layout::NodeKind::directory: return protocol::models::ServerNodeKind::directory;
    case layout::NodeKind::section: return protocol::models::ServerNodeKind::section;
    case layout::NodeKind::problem: break;
    }
    return protocol::models::ServerNodeKind::problem;
}

}  // namespace

QFont orderNumberFont(const platform::ui::Theme& theme) { return theme.font(theme.text.bodySmall); }

QSizeF orderNumberSize(const QFont& font, int number) {
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(QString::number(number)), metrics.height());
}

qreal cardPaintReach(const platform::ui::Theme& theme) { return 2 * theme.metrics.borderWidth + 1; }

int paintMapRegion(QPainter& painter, const layout::MindmapLayout& layout, std::span<const CanvasCard> cards,
                   const platform::ui::Theme& theme, const QRectF& region, const MapPaintState& state) {
    if (layout.isEmpty()) return 0;
    const qreal reach = cardPaintReach(theme);
    const auto items = layout.itemsIn(region.adjusted(-reach, -reach, reach, reach));
    const QFont numberFont = orderNumberFont(theme);
    int painted = 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& item : items) {
        const auto& box = layout.box(item.box);
        switch (item.kind) {
        case PaintItemKind::connector: paint::paintConnector(painter, item.connector); break;
        case PaintItemKind::branchLine: {
            painter.save();
            painter.translate(box.pos);
            paint::MindmapBranchLinePainter(layout.lines()[std::size_t(item.index)].values).paint(painter, box.size);
            painter.restore();
            break;
        }
        case PaintItemKind::chip: {
            const auto& place = layout.place(item.index);
            const std::optional<QColor> color =
                place.chipColor ? std::optional<QColor>(paint::toColor(*place.chipColor)) : std::nullopt;
            cards::paintNodeKindChip(painter, box.rect(), recordKindOf(place.kind), color, theme);
            break;
        }
        case PaintItemKind::orderNumber: {
            painter.setFont(numberFont);
            painter.setPen(theme.colors.mutedForeground);
            painter.drawText(box.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::number(layout.place(item.index).position + 1));
            break;
        }
        case PaintItemKind::card: {
            if (item.index < 0 || std::size_t(item.index) >= cards.size()) break;
            const auto& drawn = cards[std::size_t(item.index)];
            if (!drawn.prepared) break;
            auto buttonState = platform::ui::ButtonState::normal;
            const auto rules = cards::cardPointerRules(drawn.card);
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
