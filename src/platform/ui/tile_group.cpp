#include "platform/ui/tile_group.h"

#include "platform/ui/list_tile.h"
#include "platform/ui/surface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

TileGroup::TileGroup(QWidget* parent) : Themed<QWidget>(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(1, 1, 1, 1);
    column_->setSpacing(1);
}

ListTile* TileGroup::addTile(QWidget* title, QWidget* suffix, QWidget* details) {
    auto* tile = new ListTile(QString(), QString(), this);
    if (title) tile->setTitleWidget(title);
    if (suffix) tile->setTrailing(suffix);
    if (details) tile->setSubtitleWidget(details);
    addCustomTile(tile);
    return tile;
}

void TileGroup::addCustomTile(QWidget* tile) {
    // A tile that hid itself (one shown only for some users) stays hidden;
    // taking a new parent hides every other one, so it is shown again.
    const bool hidByItself = tile->testAttribute(Qt::WA_WState_ExplicitShowHide) && tile->isHidden();
    tile->setParent(this);
    column_->addWidget(tile);
    if (!hidByItself) tile->show();
    tiles_.push_back(tile);
}

void TileGroup::clear() {
    for (auto* tile : tiles_) delete tile;
    tiles_.clear();
}

void TileGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Theme& theme = this->theme();
    paintSurface(painter, QRectF(rect()), theme.colors.card, theme.colors.border, theme.metrics.borderWidth,
                 theme.metrics.radius);
    painter.setPen(QPen(theme.colors.border, theme.metrics.borderWidth));
    for (std::size_t i = 1; i < tiles_.size(); ++i) {
        const qreal y = tiles_[i]->geometry().top() - 0.5;
        painter.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
}

}  // namespace platform::ui
