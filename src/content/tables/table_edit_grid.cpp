#include "content/tables/table_edit_grid.h"

#include "content/tables/table_cell_runs_editor.h"
#include "content/tables/table_embed_renderer.h"
#include "content/tables/table_width_plan.h"
#include "platform/ui/theme_lookup.h"

#include <QMouseEvent>
#include <QPainter>

#include <numeric>

namespace content::tables {

namespace {

constexpr double kStrip = kStructureStripThickness;

// One "+" or "-": its tooltip, its click, dimmed and inert while disabled.
class TableStructureHandle : public QWidget {
public:
    TableStructureHandle(TableStructureAction action, TableEditGrid* grid, std::function<void(const TableStructureAction&)> onPressed)
        : QWidget(grid), action_(std::move(action)), grid_(grid), onPressed_(std::move(onPressed)) {
        setObjectName(structureActionKey(action_));
        setToolTip(action_.tooltip);
        setAccessibleName(action_.tooltip);
        setEnabled(true);  // a disabled handle still shows its tooltip
        setCursor(action_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFixedSize(int(kStructureHandleSize), int(kStructureHandleSize));
    }
    [[nodiscard]] const TableStructureAction& action() const { return action_; }
    void setHighlighted(bool highlighted) {
        if (highlighted_ == highlighted) return;
        highlighted_ = highlighted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto theme = platform::ui::themeForPalette(palette());
        QColor color = theme->colors.mutedForeground;
        if (!action_.enabled) color.setAlphaF(0.3);
        else if (highlighted_) color = theme->colors.primary;
        else color.setAlphaF(0.62);
        QPainter painter(this);
        QFont font = this->font();
        font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, action_.label);
    }
    void enterEvent(QEnterEvent*) override { grid_->setHighlighted(action_); }
    void leaveEvent(QEvent*) override { grid_->setHighlighted(std::nullopt); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (action_.enabled && rect().contains(event->position().toPoint()) && onPressed_) onPressed_(action_);
    }

private:
    TableStructureAction action_;
    TableEditGrid* grid_;
    std::function<void(const TableStructureAction&)> onPressed_;
    bool highlighted_ = false;
};

// The boundary between two columns: dragging it moves width from one to
// the other, the table's width unchanged.
class TableColumnResizeHandle : public QWidget {
public:
    TableColumnResizeHandle(int boundary, TableEditGrid* grid, std::function<void(std::vector<double>)> onResize)
        : QWidget(grid), boundary_(boundary), grid_(grid), onResize_(std::move(onResize)) {
        setObjectName(QStringLiteral("table-edit-col-resize-") + QString::number(boundary));
        setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!active_) return;
        QPainter painter(this);
        painter.fillRect(QRectF(width() / 2.0 - 1, 0, 2, height()), platform::ui::themeForPalette(palette())->colors.accentForeground);
    }
    void enterEvent(QEnterEvent*) override { setActive(true); }
    void leaveEvent(QEvent*) override { setActive(false); }
    void mousePressEvent(QMouseEvent* event) override {
        setActive(true);
        const auto& widths = grid_->columnWidths();
        if (boundary_ + 1 >= int(widths.size())) return;
        startLeft_ = widths[std::size_t(boundary_)];
        startRight_ = widths[std::size_t(boundary_) + 1];
        startX_ = event->globalPosition().x();
        dragging_ = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        const auto pair = draggedColumnPair(startLeft_, startRight_, event->globalPosition().x() - startX_);
        if (!pair) return;
        // The count may have changed under the drag: a gone boundary is ignored.
        if (auto widths = resizeColumnPair(grid_->columnWidths(), boundary_, pair->first, pair->second); widths && onResize_)
            onResize_(std::move(*widths));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        dragging_ = false;
        setActive(false);
    }

private:
    void setActive(bool active) {
        active_ = active;
        update();
    }
    int boundary_;
    TableEditGrid* grid_;
    std::function<void(std::vector<double>)> onResize_;
    bool active_ = false;
    bool dragging_ = false;
    double startLeft_ = 0;
    double startRight_ = 0;
    double startX_ = 0;
};

}  // namespace

TableEditGrid::TableEditGrid(TableEditGridCallbacks callbacks, std::shared_ptr<TableCellContentCache> cache, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), cache_(std::move(cache)) {
    setObjectName(QStringLiteral("table-edit-grid"));
}

void TableEditGrid::setState(const TableEditState& state, const content::format::TableEmbedData& workingTable, double width) {
    const bool structureChanged = state.rowCount() != state_.rowCount() || state.columnCount() != state_.columnCount();
    state_ = state;
    const int columns = state.columnCount();
    const auto plan = tableWidthPlan(columns, true, std::max(0.0, width - kStrip));
    widths_ = fixedColumnWidths(plan, tableColumnWeights(workingTable, columns));
    for (auto& w : widths_)
        if (!(w > 0)) w = plan.cellWidth;

    // Editing: the selected cell's editor stays when its shape did.
    const auto& selected = state.selection;
    if (editor_ && (!selected || editorAt_ != selected ||
                    TableCellRunsEditor::shapeOf(state.rows[std::size_t(selected->row)][std::size_t(selected->column)]) != editor_->shape())) {
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
        editorAt_.reset();
    }
    if (selected && selected->row < state.rowCount() && selected->column < columns) {
        const auto& cell = state.rows[std::size_t(selected->row)][std::size_t(selected->column)];
        const double contentWidth = widths_[std::size_t(selected->column)] - 2 * kCellPadding;
        if (!editor_) {
            const int row = selected->row;
            const int column = selected->column;
            editor_ = new TableCellRunsEditor(cell, contentWidth, [this, row, column](EditableTableCell changed) {
                if (callbacks_.cellChanged) callbacks_.cellChanged(row, column, std::move(changed));
            }, callbacks_.editFormula, this);
            editor_->setFixedWidth(int(contentWidth));
            editor_->show();
            editorAt_ = selected;
        } else {
            editor_->setCell(cell);
        }
    }

    const auto style = tableRenderStyleFor(*this);
    contents_.assign(std::size_t(state.rowCount()), {});
    heights_.assign(std::size_t(state.rowCount()), kMinEditRowHeight);
    for (int r = 0; r < state.rowCount(); ++r) {
        const auto& row = state.rows[std::size_t(r)];
        for (int c = 0; c < int(row.size()) && c < columns; ++c) {
            const auto stored = row[std::size_t(c)].toStoredCell();
            auto content = cache_->get(stored, style, std::max(widths_[std::size_t(c)] - 2 * kCellPadding, 1.0));
            double height = content->size().height() + 2 * kCellPadding;
            if (editor_ && editorAt_ == TableCellPosition{r, c}) height = editor_->sizeHint().height() + 2 * kCellPadding;
            heights_[std::size_t(r)] = std::max(heights_[std::size_t(r)], height);
            contents_[std::size_t(r)].push_back(std::move(content));
        }
    }
    setFixedSize(sizeHint());
    // A keystroke that changes no row height keeps the handles where they are.
    if (structureChanged || handles_.empty() || widths_ != handleWidths_ || heights_ != handleHeights_) {
        rebuildHandles();
        handleWidths_ = widths_;
        handleHeights_ = heights_;
    }
    placeEditor();
    update();
}

QRectF TableEditGrid::cellRect(int row, int column) const {
    const double x = kStrip + std::accumulate(widths_.begin(), widths_.begin() + column, 0.0);
    const double y = kStrip + std::accumulate(heights_.begin(), heights_.begin() + row, 0.0);
    return {x, y, widths_[std::size_t(column)], heights_[std::size_t(row)]};
}

QSize TableEditGrid::sizeHint() const {
    const double w = kStrip + std::accumulate(widths_.begin(), widths_.end(), 0.0);
    const double h = kStrip + std::accumulate(heights_.begin(), heights_.end(), 0.0);
    return QSizeF(w + 1, h + 1).toSize();
}

void TableEditGrid::setHighlighted(std::optional<TableStructureAction> action) {
    highlighted_ = std::move(action);
    for (auto* widget : handles_)
        if (auto* handle = dynamic_cast<TableStructureHandle*>(widget))
            handle->setHighlighted(highlighted_ && handle->action().sameAction(*highlighted_));
}

void TableEditGrid::rebuildHandles() {
    for (auto* handle : handles_) handle->deleteLater();
    handles_.clear();
    const auto press = [this](const TableStructureAction& action) {
        if (callbacks_.structureAction) callbacks_.structureAction(action);
    };
    const auto place = [&](const TableStructureAction& action, QPointF stripOrigin) {
        auto* handle = new TableStructureHandle(action, this, press);
        const QPointF centre = stripOrigin + action.offset;
        handle->move(QPointF(centre.x() - kStructureHandleSize / 2, centre.y() - kStructureHandleSize / 2).toPoint());
        handle->show();
        handles_.push_back(handle);
    };
    for (const auto& action : columnStructureActions(widths_)) place(action, {kStrip, 0});
    double y = kStrip;
    for (int r = 0; r < state_.rowCount(); ++r) {
        const auto actions = rowStructureActions(state_.rowCount(), r, heights_[std::size_t(r)]);
        place(actions[0], {0, y});
        place(actions[1], {0, y});
        // Inserting below a row is the next row's top "+"; only the last shows its own.
        if (r + 1 == state_.rowCount()) place(actions[2], {0, y});
        y += heights_[std::size_t(r)];
    }
    double x = kStrip;
    for (std::size_t i = 0; i + 1 < widths_.size(); ++i) {
        x += widths_[i];
        auto* resize = new TableColumnResizeHandle(int(i), this, [this](std::vector<double> widths) {
            if (callbacks_.columnWidthsChanged) callbacks_.columnWidthsChanged(std::move(widths));
        });
        resize->setGeometry(QRectF(x - kResizeHandleWidth / 2, kStrip, kResizeHandleWidth, height() - kStrip).toRect());
        resize->show();
        handles_.push_back(resize);
    }
}

void TableEditGrid::placeEditor() {
    if (!editor_ || !editorAt_) return;
    const QRectF rect = cellRect(editorAt_->row, editorAt_->column);
    editor_->move(QPointF(rect.left() + kCellPadding, rect.top() + kCellPadding).toPoint());
    editor_->raise();
}

void TableEditGrid::paintEvent(QPaintEvent*) {
    const auto theme = platform::ui::themeForPalette(palette());
    QColor line = theme->colors.border;
    line.setAlphaF(0.55);
    QPainter painter(this);
    for (int r = 0; r < int(contents_.size()); ++r)
        for (int c = 0; c < int(contents_[std::size_t(r)].size()); ++c) {
            const QRectF rect = cellRect(r, c);
            const auto& cell = state_.rows[std::size_t(r)][std::size_t(c)];
            if (cell.background)
                if (const auto fill = parseColor(*cell.background)) painter.fillRect(rect, *fill);
            const bool active = state_.selection == TableCellPosition{r, c};
            if (!active || !editor_)
                contents_[std::size_t(r)][std::size_t(c)]->paint(
                    painter, rect.topLeft() + QPointF(kCellPadding, kCellPadding),
                    rect.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding));
            painter.setPen(QPen(line, 1));
            painter.drawLine(rect.topRight(), rect.bottomRight());
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            if (r == 0) painter.drawLine(rect.topLeft(), rect.topRight());
            if (c == 0) painter.drawLine(rect.topLeft(), rect.bottomLeft());
            if (active) {
                painter.setPen(QPen(theme->colors.primary, 1));
                painter.drawRect(rect.adjusted(1, 1, -1, -1));
            }
        }
}

void TableEditGrid::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    for (int r = 0; r < int(heights_.size()); ++r)
        for (int c = 0; c < int(widths_.size()); ++c)
            if (cellRect(r, c).contains(p)) {
                if (callbacks_.selectCell) callbacks_.selectCell(r, c);
                return;
            }
    QWidget::mousePressEvent(event);
}

}  // namespace content::tables
