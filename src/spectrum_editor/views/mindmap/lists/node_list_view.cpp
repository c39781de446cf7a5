#include "spectrum_editor/views/mindmap/lists/node_list_view.h"

#include "platform/async/frame_scheduler.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mindmap::lists {

NodeListView::NodeListView(QWidget* parent)
    : Themed<QWidget>(parent),
      group_(new platform::ui::TileGroup(this)),
      measurement_(this, {[this](double offered) { return measureRows(offered); }, [this] { placeRows(); },
                          [this] { return hasAnyNode(); }}) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group_);
}

QString NodeListView::missingNodeText(int index) {
    return QStringLiteral("节点缺失（index ") + QString::number(index) + QStringLiteral("）");
}

void NodeListView::setInputs(NodeListInputs inputs) {
    measurement_.rowsAre(inputs.count, inputs.signature);
    inputs_ = std::move(inputs);
    buildRows();
    placeRows();
}

double NodeListView::offeredWidth() const { return parentWidget() ? double(width()) : double(window()->width()); }

bool NodeListView::hasAnyNode() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const auto* row) { return row != nullptr; });
}

QWidget* NodeListView::tileAt(int index) const { return group_->tileAt(index); }

void NodeListView::buildRows() {
    group_->clear();
    rows_.clear();
    cells_.clear();
    for (int i = 0; i < inputs_.count; ++i) {
        const auto node = inputs_.nodeAt ? inputs_.nodeAt(i) : nullptr;
        if (!node) {
            QWidget* tile = inputs_.missingAt ? inputs_.missingAt(this, i) : nullptr;
            if (tile) {
                group_->addCustomTile(tile);
            } else {
                group_->addTile(new platform::ui::Label(missingNodeText(i), platform::ui::TextRole::label,
                                                        platform::ui::ColorRole::mutedForeground));
            }
            rows_.push_back(nullptr);
            cells_.push_back(nullptr);
            continue;
        }
        cards::MindmapNodeRowInputs row;
        row.node = node;
        row.mode = cards::NodeInteractionMode::action;
        row.onTap = [this, tap = inputs_.onNodeTap](const editor::NodePtr& tapped) {
            if (tap) tap(this, tapped);
        };
        row.syncState = inputs_.syncStateAt ? inputs_.syncStateAt(i) : std::nullopt;
        row.alert = inputs_.alertAt && inputs_.alertAt(i);
        row.fillWidth = true;
        auto* cell = new QWidget;
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new cards::MindmapNodeRow(row, cell);
        layout->addWidget(view);
        QWidget* suffix = inputs_.suffixAt ? inputs_.suffixAt(this, i) : nullptr;
        QWidget* details = inputs_.detailsAt ? inputs_.detailsAt(this, i) : nullptr;
        group_->addTile(cell, suffix, details);
        rows_.push_back(view);
        cells_.push_back(cell);
    }
}

void NodeListView::placeRows() {
    // With a measured width each row stands at the start of a box that wide,
    // and the box in the middle of the tile.
    const auto measured = measurement_.measuredWidth();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* row = rows_[i];
        if (!row) continue;
        auto* layout = static_cast<QHBoxLayout*>(cells_[i]->layout());
        if (measured) {
            row->setFixedWidth(int(std::lround(*measured)));
            layout->setAlignment(row, Qt::AlignHCenter | Qt::AlignVCenter);
        } else {
            row->setMinimumWidth(0);
            row->setMaximumWidth(QWIDGETSIZE_MAX);
            layout->setAlignment(row, Qt::Alignment());
        }
    }
}

void NodeListView::laidOut() {
    const double width = offeredWidth();
    if (!(width > 0)) return;
    const double last = measurement_.lastWidth();
    if (last > 0 && std::abs(last - width) > kWidthTolerance && measurement_.measuredWidth() && !resetScheduled_) {
        resetScheduled_ = true;
        platform::async::addPostFrameCallback([self = QPointer<NodeListView>(this), width] {
            if (!self) return;
            self->resetScheduled_ = false;
            self->measurement_.reset(width);
            self->placeRows();
        });
        return;
    }
    measurement_.setLastWidth(width);
    measurement_.schedule(width);
}

RowMeasurement NodeListView::measureRows(double offered) const {
    double widest = 0;
    int measured = 0;
    for (int i = 0; i < int(rows_.size()); ++i) {
        if (!rows_[std::size_t(i)]) continue;
        const auto width = probe_(rows_[std::size_t(i)], i);
        if (!width) return RowMeasurement::failure();
        widest = std::max(widest, *width);
        ++measured;
    }
    if (measured == 0) return RowMeasurement::none();
    if (widest <= 0) return RowMeasurement::failure();
    return RowMeasurement::of(std::min(widest, offered));
}

void NodeListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    laidOut();
}

}  // namespace mindmap::lists
