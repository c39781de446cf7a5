#include "platform/ui/tile_group.h"

#include "platform/ui/list_tile.h"
#include "platform/ui/surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

TileGroup::TileGroup(QWidget* parent) : Themed<QWidget>(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(1, 1, 1, 1);
    column_->setSpacing(1);
}

ListTile* TileGroup::addTile(QWidget* title, QWidget* suffix, QWidget* details) {
    return insertTile(count(), title, suffix, details);
}

void TileGroup::addCustomTile(QWidget* tile) { insertCustomTile(count(), tile); }

ListTile* TileGroup::insertTile(int index, QWidget* title, QWidget* suffix, QWidget* details) {
    auto* tile = new ListTile(QString(), QString(), this);
    if (title) tile->setTitleWidget(title);
    if (suffix) tile->setTrailing(suffix);
    if (details) tile->setSubtitleWidget(details);
    insertCustomTile(index, tile);
    return tile;
}

QVBoxLayout* TileGroup::columnOf(const Chunk& chunk) { return static_cast<QVBoxLayout*>(chunk.widget->layout()); }

std::pair<std::size_t, int> TileGroup::chunkAt(int index) {
    int first = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        if (index < first + chunks_[c].count) return {c, first};
        first += chunks_[c].count;
    }
    // Past the end: the last chunk while it has room, else a new one.
    if (chunks_.empty() || chunks_.back().count >= kChunkTiles) {
        auto* widget = new QWidget(this);
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        column_->addWidget(widget);
        widget->show();
        chunks_.push_back({widget, 0});
        return {chunks_.size() - 1, first};
    }
    return {chunks_.size() - 1, first - chunks_.back().count};
}

void TileGroup::insertCustomTile(int index, QWidget* tile) {
    // A tile that hid itself (one shown only for some users) stays hidden;
    // taking a new parent hides every other one, so it is shown again.
    const bool hidByItself = tile->testAttribute(Qt::WA_WState_ExplicitShowHide) && tile->isHidden();
    const auto [c, first] = chunkAt(index);
    tile->setParent(chunks_[c].widget);
    columnOf(chunks_[c])->insertWidget(index - first, tile);
    ++chunks_[c].count;
    if (!hidByItself) tile->show();
    tiles_.insert(tiles_.begin() + index, tile);
}

void TileGroup::removeTileAt(int index) {
    const auto [c, first] = chunkAt(index);
    QWidget* tile = tiles_[std::size_t(index)];
    tiles_.erase(tiles_.begin() + index);
    delete tile;
    if (--chunks_[c].count == 0) {
        delete chunks_[c].widget;
        chunks_.erase(chunks_.begin() + std::ptrdiff_t(c));
    }
    update();
}

void TileGroup::moveTile(int from, int to) {
    if (from == to) return;
    QWidget* tile = tiles_[std::size_t(from)];
    const auto [c, first] = chunkAt(from);
    QWidget* left = chunks_[c].widget;
    columnOf(chunks_[c])->removeWidget(tile);
    tiles_.erase(tiles_.begin() + from);
    --chunks_[c].count;
    // Into its new chunk before an emptied one goes (with its children).
    insertCustomTile(to, tile);
    const auto emptied = std::find_if(chunks_.begin(), chunks_.end(),
                                      [left](const Chunk& chunk) { return chunk.widget == left && chunk.count == 0; });
    if (emptied != chunks_.end()) {
        delete emptied->widget;
        chunks_.erase(emptied);
    }
    update();
}

int TileGroup::indexOf(const QWidget* tile) const {
    const auto found = std::find(tiles_.begin(), tiles_.end(), tile);
    return found == tiles_.end() ? -1 : int(found - tiles_.begin());
}

void TileGroup::clear() {
    for (auto* tile : tiles_) delete tile;
    tiles_.clear();
    for (const auto& chunk : chunks_) delete chunk.widget;
    chunks_.clear();
}

void TileGroup::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Theme& theme = this->theme();
    paintSurface(painter, QRectF(rect()), theme.colors.card, theme.colors.border, theme.metrics.borderWidth,
                 theme.metrics.radius);
    painter.setPen(QPen(theme.colors.border, theme.metrics.borderWidth));
    // Between neighbours, in the gap above each tile but the first.
    const QRect dirty = event->rect();
    for (std::size_t i = 1; i < tiles_.size(); ++i) {
        const qreal y = tiles_[i]->parentWidget()->y() + tiles_[i]->geometry().top() - 0.5;
        if (y < dirty.top() - 1 || y > dirty.bottom() + 1) continue;
        painter.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
}

}  // namespace platform::ui
