/*
 * Builds a group of pressable node rows and centres it by hand at one common width. New inputs
 * drop the old rows and build them all again. Until a pass has succeeded the group takes the
 * offered width; resizes ask for that pass, and its result comes back through `placeGroup`. The
 * items' horizontal inset is added when measuring and taken off again when placing, so both must
 * read the same style.
 */
#include "spectrum_editor/views/mindmap/lists/paste_board_list_view.h"

#include "platform/ui/item_group.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace mindmap::lists {

RowWidthProbe laidOutRowWidth() {
    return [](const cards::MindmapNodeRow* row, int) -> std::optional<double> {
        // A hidden or zero-width row has no usable width yet; answering none makes the pass fail
        // and be tried again.
        if (!row || !row->isVisible() || row->width() <= 0) return std::nullopt;
        return row->naturalWidth();
    };
}

PasteBoardListView::PasteBoardListView(QWidget* parent)
    : Themed<QWidget>(parent),
      group_(new platform::ui::ItemGroup(this)),
      measurement_(this, {[this](double offered) { return measureRows(offered); }, [this] { placeGroup(); }, {}}) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PasteBoardListView::setInputs(PasteBoardListInputs inputs) {
    // Before `placeGroup`, which would otherwise place new rows at the old rows' width.
    measurement_.rowsAre(inputs.count, inputs.signature);
    inputs_ = std::move(inputs);
    buildRows();
    placeGroup();
}

double PasteBoardListView::offeredWidth() const {
    // A list that is not given a width takes the window's.
    return parentWidget() ? double(width()) : double(window()->width());
}

double PasteBoardListView::groupWidth() const { return measurement_.measuredWidth().value_or(offeredWidth()); }

void PasteBoardListView::buildRows() {
    group_->clear();
    rows_.clear();
    titleBoxes_.clear();
    for (int i = 0; i < inputs_.count; ++i) {
        cards::MindmapNodeRowInputs row;
        row.node = inputs_.nodeAt ? inputs_.nodeAt(i) : nullptr;
        row.mode = cards::NodeInteractionMode::display;
        row.syncState = inputs_.syncStateAt ? inputs_.syncStateAt(i) : std::nullopt;
        row.alert = inputs_.alertAt ? inputs_.alertAt(i).value_or(false) : false;
        row.fillWidth = true;
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new cards::MindmapNodeRow(row, box);
        layout->addWidget(view);
        group_->addItem(box, inputs_.onPressAt ? inputs_.onPressAt(i) : std::function<void()>());
        rows_.push_back(view);
        titleBoxes_.push_back(box);
    }
}

void PasteBoardListView::placeGroup() {
    // Whole pixels, rounded up: a card a fraction short of its natural width
    // ends its title in "…".
    const int w = int(std::ceil(groupWidth() - 0.001));
    const int inset = int(std::ceil(platform::ui::itemGroupStyle(theme()).horizontalInset()));
    for (auto* box : titleBoxes_) box->setFixedWidth(std::max(w - inset, 0));
    // Read after the boxes have their widths, since the height may depend on them.
    const int h = group_->sizeHint().height();
    group_->setGeometry(int(std::lround((this->width() - w) / 2.0)), 0, w, h);
    // `sizeHint` follows the group's width and height, so a parent layout has to be told to ask
    // again.
    updateGeometry();
}

RowMeasurement PasteBoardListView::measureRows(double offered) const {
    double widest = 0;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const auto width = probe_(rows_[std::size_t(i)], i);
        if (!width) return RowMeasurement::failure();
        widest = std::max(widest, *width);
    }
    if (widest <= 0) return RowMeasurement::failure();
    const double inset = platform::ui::itemGroupStyle(theme()).horizontalInset();
    // With an inset of 32, a widest row of 208 gives 240, and `placeGroup` hands 208 back to each
    // box. An offer of 200 caps the group at 200 and leaves the boxes 168.
    return RowMeasurement::of(std::min(widest + inset, offered));
}

QSize PasteBoardListView::sizeHint() const { return QSize(int(groupWidth()), group_->sizeHint().height()); }

void PasteBoardListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    measurement_.schedule(offeredWidth());
    // Placed at once even when a pass was queued, as the centring depends on the new width.
    placeGroup();
}

}  // namespace mindmap::lists
