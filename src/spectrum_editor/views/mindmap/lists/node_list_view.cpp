/*
 * Shows nodes as tiles and carries tiles over when the inputs change. `setInputs` matches new rows
 * with old ones, tells the measurement whether the rows are new or merely fewer or moved, then
 * places them. Resizes reach `laidOut`, which asks for a pass after the frame; the pass calls back
 * into `measureRows` and, when the width changes, `placeRows`. Row i and the group's tile i must
 * stay the same row, as matching and removal go by that index.
 */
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
#include <map>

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
    inputs_ = std::move(inputs);
    const bool allKept = buildRows();
    std::optional<double> widest;
    if (allKept) {
        for (const auto& row : rows_) {
            if (!row.view) continue;
            // One kept row without a measured width makes the widest unknown, so the rows go
            // through `rowsAre` instead.
            if (!row.natural) {
                widest.reset();
                break;
            }
            widest = std::max(widest.value_or(0.0), *row.natural);
        }
    }
    // The widths compared here are not capped by the offer. Rows of 420 and 300 offered 360
    // measure as 360; dropping the first shrinks the list to 300, dropping the second leaves 360.
    if (widest) {
        measurement_.rowsKept(inputs_.count, inputs_.signature, *widest);
    } else {
        measurement_.rowsAre(inputs_.count, inputs_.signature);
    }
    placeRows();
}

double NodeListView::offeredWidth() const { return parentWidget() ? double(width()) : double(window()->width()); }

bool NodeListView::hasAnyNode() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.view != nullptr; });
}

QWidget* NodeListView::tileAt(int index) const { return group_->tileAt(index); }

NodeListView::Row NodeListView::buildRow(int index) {
    Row built;
    built.node = inputs_.nodeAt ? inputs_.nodeAt(index) : nullptr;
    built.key = inputs_.rowKeyAt ? inputs_.rowKeyAt(index) : 0;
    if (!built.node) {
        // The default tile names its index, so only the caller's own tile
        // can stay when rows move.
        if (QWidget* tile = inputs_.missingAt ? inputs_.missingAt(this, index) : nullptr) {
            group_->insertCustomTile(index, tile);
            built.tile = tile;
            built.reusable = true;
        } else {
            built.tile = group_->insertTile(index, new platform::ui::Label(missingNodeText(index),
                                                                           platform::ui::TextRole::label,
                                                                           platform::ui::ColorRole::mutedForeground));
        }
        return built;
    }
    cards::MindmapNodeRowInputs row;
    row.node = built.node;
    row.mode = cards::NodeInteractionMode::action;
    // A kept row taps through the inputs of the day.
    row.onTap = [this](const editor::NodePtr& tapped) {
        // A copy, so that the callback outlives a tap that ends in `setInputs`, which replaces
        // `inputs_`.
        const auto tap = inputs_.onNodeTap;
        if (tap) tap(this, tapped);
    };
    row.syncState = inputs_.syncStateAt ? inputs_.syncStateAt(index) : std::nullopt;
    row.alert = inputs_.alertAt && inputs_.alertAt(index);
    row.fillWidth = true;
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new cards::MindmapNodeRow(row, cell);
    layout->addWidget(view);
    QWidget* suffix = inputs_.suffixAt ? inputs_.suffixAt(this, index) : nullptr;
    QWidget* details = inputs_.detailsAt ? inputs_.detailsAt(this, index) : nullptr;
    built.tile = group_->insertTile(index, cell, suffix, details);
    built.view = view;
    built.cell = cell;
    built.reusable = true;
    return built;
}

bool NodeListView::buildRows() {
    std::vector<Row> old = std::move(rows_);
    rows_.clear();
    rows_.reserve(std::size_t(std::max(inputs_.count, 0)));
    // Without keys there is nothing to match by. Returning false sends the caller to `rowsAre`,
    // where an unchanged count and signature still keep the width.
    if (!inputs_.rowKeyAt) {
        group_->clear();
        for (int i = 0; i < inputs_.count; ++i) rows_.push_back(buildRow(i));
        return false;
    }
    const std::size_t count = std::size_t(std::max(inputs_.count, 0));
    std::vector<std::pair<const void*, qint64>> wanted(count);
    for (std::size_t i = 0; i < count; ++i)
        wanted[i] = {inputs_.nodeAt ? inputs_.nodeAt(int(i)).get() : nullptr, inputs_.rowKeyAt(int(i))};
    // Nodes are compared by address, not by content: an equal node in a new object gets a new row.
    const auto same = [&](std::size_t from, std::size_t to) {
        return old[from].reusable && old[from].node.get() == wanted[to].first && old[from].key == wanted[to].second;
    };
    std::vector<std::optional<std::size_t>> kept(count);
    std::vector<bool> taken(old.size(), false);
    // Rows left in their order, a few dropped or added between them: the
    // usual change, matched in one walk.
    std::size_t to = 0;
    std::size_t from = 0;
    bool skipped = false;
    // The walk looks one row ahead on either side. Old A B C D against wanted A C D keeps A, steps
    // over B and keeps C and D. Two neighbouring rows dropped at once end the walk, and the map
    // below takes over.
    while (to < count && from < old.size()) {
        if (same(from, to)) {
            kept[to++] = from;
            taken[from++] = true;
        } else if (from + 1 < old.size() && same(from + 1, to)) {
            ++from;
            skipped = true;
        } else if (to + 1 < count && same(from, to + 1)) {
            ++to;
            skipped = true;
        } else {
            break;
        }
    }
    // Whatever the walk left, by node object and key, the earliest first.
    if (skipped || to < count) {
        std::map<std::pair<const void*, qint64>, std::vector<std::size_t>> shown;
        // Filled from the end so that `back()` is the lowest index: equal rows at 1 and 4 are
        // stored as 4, 1, and 1 is handed out first.
        for (std::size_t k = old.size(); k-- > 0;)
            if (old[k].reusable && !taken[k]) shown[{old[k].node.get(), old[k].key}].push_back(k);
        for (std::size_t k = 0; k < count && !shown.empty(); ++k) {
            if (kept[k]) continue;
            const auto found = shown.find(wanted[k]);
            if (found == shown.end() || found->second.empty()) continue;
            kept[k] = found->second.back();
            taken[found->second.back()] = true;
            found->second.pop_back();
        }
    }
    // From the last to the first, so that a removal does not shift the tiles still to be checked.
    for (std::size_t j = old.size(); j-- > 0;)
        if (!taken[j]) group_->removeTileAt(int(j));
    bool allKept = true;
    for (int i = 0; i < inputs_.count; ++i) {
        if (!kept[std::size_t(i)]) {
            rows_.push_back(buildRow(i));
            allKept = false;
            continue;
        }
        Row row = std::move(old[*kept[std::size_t(i)]]);
        // The rows before this one are in place, so a moved row lies below.
        if (group_->tileAt(i) != row.tile) group_->moveTile(group_->indexOf(row.tile), i);
        rows_.push_back(std::move(row));
    }
    return allKept;
}

void NodeListView::placeRows() {
    // With a measured width each row stands at the start of a box that wide,
    // and the box in the middle of the tile. A row already placed for this
    // width is left alone (placedWidth: the rounded width, -2 for none).
    const auto measured = measurement_.measuredWidth();
    const int target = measured ? int(std::lround(*measured)) : -2;
    for (auto& row : rows_) {
        // A new row starts at -1, which matches neither a width nor -2, so it is placed at least
        // once. A change from 200.4 to 200.3 rounds to 200 both times and touches no row.
        if (!row.view || row.placedWidth == target) continue;
        row.placedWidth = target;
        auto* layout = static_cast<QHBoxLayout*>(row.cell->layout());
        if (measured) {
            row.view->setFixedWidth(target);
            layout->setAlignment(row.view, Qt::AlignHCenter | Qt::AlignVCenter);
        } else {
            // Undoes `setFixedWidth`, which had set both limits, so that the row can fill its cell
            // again.
            row.view->setMinimumWidth(0);
            row.view->setMaximumWidth(QWIDGETSIZE_MAX);
            layout->setAlignment(row.view, Qt::Alignment());
        }
    }
}

void NodeListView::laidOut() {
    const double width = offeredWidth();
    if (!(width > 0)) return;
    const double last = measurement_.lastWidth();
    // A first measurement needs no reset and goes straight to `schedule`. Once measured, going
    // from 300 to 301 starts over, and the flag keeps a run of resizes within one frame from
    // queueing more than one reset.
    if (last > 0 && std::abs(last - width) > kWidthTolerance && measurement_.measuredWidth() && !resetScheduled_) {
        resetScheduled_ = true;
        platform::async::addPostFrameCallback([self = QPointer<NodeListView>(this), width] {
            if (!self) return;
            self->resetScheduled_ = false;
            self->measurement_.reset(width);
            // The measured width is gone by now, so this frees the rows from their fixed width
            // until the new pass reports.
            self->placeRows();
        });
        return;
    }
    measurement_.setLastWidth(width);
    measurement_.schedule(width);
}

RowMeasurement NodeListView::measureRows(double offered) {
    double widest = 0;
    int measured = 0;
    for (int i = 0; i < int(rows_.size()); ++i) {
        auto& row = rows_[std::size_t(i)];
        if (!row.view) continue;
        // Kept on the row so that later inputs which merely drop or move rows can find the widest
        // without a pass.
        row.natural = probe_(row.view, i);
        if (!row.natural) return RowMeasurement::failure();
        widest = std::max(widest, *row.natural);
        ++measured;
    }
    // No node row at all means no retry, while node rows that come out at width 0 count as not
    // laid out yet and are tried again.
    if (measured == 0) return RowMeasurement::none();
    if (widest <= 0) return RowMeasurement::failure();
    return RowMeasurement::of(std::min(widest, offered));
}

void NodeListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    laidOut();
}

}  // namespace mindmap::lists
