#pragma once

#include "content/embeds/table_embed_routing.h"
#include "content/format/table_embed_data.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace content::tables {

// An image of a table cell as the layout draws it: a size, a paint, and a
// new layout asked for when the image arrives.
class TableImageRunPaintable {
public:
    virtual ~TableImageRunPaintable() = default;
    [[nodiscard]] virtual QSizeF size() const = 0;
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;
};

struct TableImageRunRequest {
    content::format::TableImageRun run;
    QMap<QString, QString> previewUrls;
    content::embeds::PendingTableImageLookup pendingImage;
    double maxWidth = 240;
    double maxHeight = 120;
    QFont font;
    QColor mutedColor;
    // Called (on the UI thread) when the paintable's size or picture changed.
    std::function<void()> relayout;
};

// Makes the paintables of image runs. The reader's screens fill it with the
// view that resolves sources; until then an image run is the muted "[图片]".
class TableImageRunFactory {
public:
    virtual ~TableImageRunFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<TableImageRunPaintable> create(const TableImageRunRequest& request) = 0;
};

// The paintables one host (an embed, a renderer) made, kept across its
// layouts: a layout made again because an image arrived, or failed, takes
// the same paintable instead of a new one that would load it again (and,
// failing again, ask for yet another layout).
class TableImageRunPaintables {
public:
    [[nodiscard]] std::shared_ptr<TableImageRunPaintable> get(const TableImageRunRequest& request);

private:
    std::vector<std::pair<TableImageRunRequest, std::shared_ptr<TableImageRunPaintable>>> made_;
};

void registerTableImageRunFactory(std::shared_ptr<TableImageRunFactory> factory);
// The registered factory, or the placeholder one.
[[nodiscard]] TableImageRunFactory& tableImageRunFactory();

}  // namespace content::tables
