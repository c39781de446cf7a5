#pragma once

#include "content/format/table_embed_data.h"
#include "content/tables/table_image_run_factory.h"
#include "content/tables/table_run_style.h"

#include <QByteArray>
#include <QMap>
#include <QRectF>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace content::tables {

// What every cell of one table is drawn with.
struct TableRenderStyle {
    RunTextStyle text;  // the base: the editor's font at size 14 and its colour
    QColor borderColor;
    QColor linkColor;
    QColor mutedColor;
    QMap<QString, QString> previewUrls;
    content::embeds::PendingTableImageLookup pendingImage;
    std::function<void()> relayout;  // an image arrived
    // The host's image paintables, kept across its layouts (none: each
    // layout makes its own).
    std::shared_ptr<TableImageRunPaintables> imagePaintables;
};

enum class CellAlign { start, center, end };
[[nodiscard]] CellAlign cellAlignOf(const std::optional<content::format::Json>& blockAttributes);

// The runs of one cell measured for a maximum width: they flow left to
// right and wrap, each line centred vertically, lines aligned by "align".
// Immutable once measured, so a cache can share it between layouts.
class TableCellContent {
public:
    struct Item {
        QRectF rect;  // within the content box
        std::function<void(QPainter&, const QRectF&)> paint;
    };

    [[nodiscard]] static std::shared_ptr<const TableCellContent> measure(const std::vector<content::format::TableCellRun>& runs,
                                                                         const std::optional<content::format::Json>& blockAttributes,
                                                                         const TableRenderStyle& style,
                                                                         std::optional<double> maxWidth);

    [[nodiscard]] QSizeF size() const { return size_; }
    [[nodiscard]] CellAlign align() const { return align_; }
    // Paints with the content box's top-left at `topLeft`, clipped to `clip`.
    void paint(QPainter& painter, QPointF topLeft, const QRectF& clip) const;

private:
    QSizeF size_;
    CellAlign align_ = CellAlign::start;
    std::vector<Item> items_;
};

// Measured cells by what decides their measure: runs, block attributes, the
// style and the width. One edit of one cell measures one cell again.
class TableCellContentCache {
public:
    [[nodiscard]] std::shared_ptr<const TableCellContent> get(const content::format::TableCell& cell,
                                                              const TableRenderStyle& style,
                                                              std::optional<double> maxWidth);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] int measured() const { return measured_; }
    void clear() { entries_.clear(); }
    // Room for a layout's cells at once, so that a large table's first
    // layout does not rehash the cache over and over.
    void reserve(std::size_t cells) { entries_.reserve(std::max(entries_.size(), cells)); }

private:
    std::shared_ptr<const TableCellContent> measured(const content::format::TableCell& cell,
                                                     const TableRenderStyle& style, std::optional<double> maxWidth);

    const QByteArray& styleKey(const TableRenderStyle& style);

    std::unordered_map<QByteArray, std::shared_ptr<const TableCellContent>> entries_;
    int measured_ = 0;
    std::optional<TableRenderStyle> styleKeyOf_;
    QByteArray styleKey_;
};

inline constexpr double kCellPadding = 8;
// One side of a line: colour and width (always solid).
struct LineSide {
    QColor color;
    double width = 1;
};
// A side read from a border object: its colour when a colour value, its
// "widthPt" when above 0, else the defaults.
[[nodiscard]] LineSide lineSideOf(const content::format::Json* side, const QColor& defaultColor);

}  // namespace content::tables
