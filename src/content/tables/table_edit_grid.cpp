#include "content/tables/table_edit_grid.h"

#include "content/tables/table_cell_runs_editor.h"
#include "content/tables/table_embed_renderer.h"
#include "content/tables/table_width_plan.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QVariantAnimation>
#include <QPainter>

#include <numeric>

namespace content::tables {

namespace {

constexpr double kStrip = kStructureStripThickness;

QColor handleColor(const platform::ui::Theme& theme, bool enabled, bool highlighted) {
    if (!enabled) return platform::ui::withOpacity(theme.colors.mutedForeground, 0.3);
    if (highlighted) return theme.colors.primary;
    return platform::ui::withOpacity(theme.colors.mutedForeground, 0.62);
}

// One "+" or "-": an accessible button keyed by its action inside the
// pointer region keyed by its hover key. Its colour eases to the new one
// over 180 ms; dimmed and inert while disabled, it still shows its tooltip.
class TableStructureHandle : public QWidget {
public:
    TableStructureHandle(TableStructureAction action, TableEditGrid* grid, std::function<void(const TableStructureAction&)> onPressed)
        : QWidget(grid), action_(std::move(action)), grid_(grid), button_(new QToolButton(this)) {
        setObjectName(structureActionHoverKey(action_));
        setFixedSize(int(kStructureHandleSize), int(kStructureHandleSize));
        setCursor(action_.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setToolTip(action_.tooltip);
        button_->setObjectName(structureActionKey(action_));
        button_->setAccessibleName(action_.tooltip);
        button_->setToolTip(action_.tooltip);
        button_->setEnabled(action_.enabled);
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setAutoRaise(true);
        button_->setGeometry(rect());
        // The face is painted by the region; the button only takes the press.
        button_->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
        button_->setAttribute(Qt::WA_TransparentForMouseEvents, !action_.enabled);
        QObject::connect(button_, &QToolButton::clicked, this, [this, onPressed = std::move(onPressed)] {
            if (action_.enabled && onPressed) onPressed(action_);
        });
        fade_.setDuration(180);
        fade_.setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            color_ = value.value<QColor>();
            update();
        });
        color_ = targetColor();
    }
    [[nodiscard]] const TableStructureAction& action() const { return action_; }
    [[nodiscard]] QColor color() const { return color_; }
    void setHighlighted(bool highlighted) {
        if (highlighted_ == highlighted) return;
        highlighted_ = highlighted;
        fade_.stop();
        fade_.setStartValue(color_);
        fade_.setEndValue(targetColor());
        fade_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font = this->font();
        font.setPixelSize(14);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(color_);
        painter.drawText(rect(), Qt::AlignCenter, action_.label);
    }
    void enterEvent(QEnterEvent*) override { grid_->setHighlighted(action_); }
    void leaveEvent(QEvent*) override { grid_->setHighlighted(std::nullopt); }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) color_ = targetColor();
        QWidget::changeEvent(event);
    }

private:
    [[nodiscard]] QColor targetColor() const {
        return handleColor(*platform::ui::themeForPalette(palette()), action_.enabled, highlighted_);
    }

    TableStructureAction action_;
    TableEditGrid* grid_;
    QToolButton* button_;
    bool highlighted_ = false;
    QColor color_;
    QVariantAnimation fade_;
};

// A strip of row or column handles: the pointer anywhere on it means the
// nearest action along its axis, which the grid highlights; a tap runs it
// when it is enabled.
class TableStructureHandleStrip : public QWidget {
public:
    using Actions = std::function<std::vector<TableStructureAction>(QSizeF size)>;
    TableStructureHandleStrip(StripAxis axis, Actions actions, TableEditGrid* grid,
                              std::function<void(const TableStructureAction&)> onAction)
        : QWidget(grid), axis_(axis), actions_(std::move(actions)), grid_(grid), onAction_(std::move(onAction)) {
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { hover(event->position()); }
    void leaveEvent(QEvent*) override { report(std::nullopt); }
    void mousePressEvent(QMouseEvent* event) override {
        hover(event->position());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const auto action = hover(event->position());
        if (action && action->enabled && rect().contains(event->position().toPoint()) && onAction_) onAction_(*action);
    }

private:
    std::optional<TableStructureAction> hover(QPointF position) {
        auto action = nearestStructureAction(axis_, position, actions_(QSizeF(size())));
        report(action);
        return action;
    }
    void report(std::optional<TableStructureAction> action) {
        const bool changed = action.has_value() != hovered_.has_value() || (action && !action->sameAction(*hovered_));
        if (changed) hovered_ = action;
        setCursor(hovered_ && hovered_->enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        grid_->setHighlighted(std::move(action));
    }

    StripAxis axis_;
    Actions actions_;
    TableEditGrid* grid_;
    std::function<void(const TableStructureAction&)> onAction_;
    std::optional<TableStructureAction> hovered_;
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

// A cell's own lines when it has any; else the grid's: right and bottom of
// every cell, top and left at the edges, so that each is drawn once.
void paintCellLines(QPainter& painter, const QRectF& rect, const std::optional<content::format::Json>& borders,
                    const QColor& gridLine, bool firstRow, bool firstColumn) {
    const auto draw = [&](QPointF from, QPointF to, const LineSide& side) {
        if (side.color.alpha() == 0 || side.width <= 0) return;
        painter.setPen(QPen(side.color, side.width));
        painter.drawLine(from, to);
    };
    if (borders && borders->is_object() && !borders->empty()) {
        const auto side = [&](const char* key) {
            const auto it = borders->find(key);
            return lineSideOf(it != borders->end() && it->is_object() ? &*it : nullptr, gridLine);
        };
        draw(rect.topLeft(), rect.topRight(), side("top"));
        draw(rect.topLeft(), rect.bottomLeft(), side("left"));
        draw(rect.bottomLeft(), rect.bottomRight(), side("bottom"));
        draw(rect.topRight(), rect.bottomRight(), side("right"));
        return;
    }
    const LineSide side{gridLine, 1};
    draw(rect.topRight(), rect.bottomRight(), side);
    draw(rect.bottomLeft(), rect.bottomRight(), side);
    if (firstRow) draw(rect.topLeft(), rect.topRight(), side);
    if (firstColumn) draw(rect.topLeft(), rect.bottomLeft(), side);
}

}  // namespace

TableEditGrid::TableEditGrid(TableEditGridCallbacks callbacks, std::shared_ptr<TableCellContentCache> cache, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), cache_(std::move(cache)) {
    setObjectName(QStringLiteral("table-edit-grid"));
}

void TableEditGrid::setState(const TableEditState& state, const content::format::TableEmbedData& workingTable, double width) {
    const bool structureChanged = state.rowCount() != state_.rowCount() || state.columnCount() != state_.columnCount();
    state_ = state;
    const int columns = state.columnCount();
    // The row strip and the grid's last line (one pixel past the columns)
    // come off the width: a grid as wide as its canvas never scrolls sideways.
    const auto plan = tableWidthPlan(columns, true, std::max(0.0, width - kStrip - 1));
    widths_ = fixedColumnWidths(plan, tableColumnWeights(workingTable, columns));
    for (auto& w : widths_)
        if (!(w > 0)) w = plan.cellWidth;

    // Editing: the selected cell's editor stays when its shape did.
    const auto& selected = state.selection;
    if (editor_ && (!selected || editorAt_ != selected ||
                    !editor_->hasShapeOf(state.rows[std::size_t(selected->row)][std::size_t(selected->column)]))) {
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
            editor_->setContentWidth(contentWidth);
            editor_->setOnHeightChanged([this, row] { fitEditorRow(row); });
            editor_->show();
            editor_->focusFirstText();
            editorAt_ = selected;
        } else {
            editor_->setCell(cell);
            editor_->setContentWidth(contentWidth);
        }
    }

    contents_.assign(std::size_t(state.rowCount()), {});
    for (int r = 0; r < state.rowCount(); ++r) {
        const auto& row = state.rows[std::size_t(r)];
        for (int c = 0; c < int(row.size()) && c < columns; ++c) contents_[std::size_t(r)].push_back(measureCell(r, c));
    }
    heights_.assign(std::size_t(state.rowCount()), kMinEditRowHeight);
    for (int r = 0; r < state.rowCount(); ++r) heights_[std::size_t(r)] = rowHeight(r);
    settle(structureChanged);
}

void TableEditGrid::setCell(int row, int column, const EditableTableCell& cell) {
    if (row < 0 || row >= state_.rowCount() || column < 0 || column >= int(state_.rows[std::size_t(row)].size()) ||
        column >= int(contents_[std::size_t(row)].size()))
        return;
    state_.rows[std::size_t(row)][std::size_t(column)] = cell;
    if (editor_ && editorAt_ == TableCellPosition{row, column}) {
        // The editor shows this cell and paints itself; its painted content
        // is measured again when the editor goes (setState measures every
        // cell through the cache). Only a new row height moves the grid.
        editor_->setCell(cell);
        fitEditorRow(row);
        return;
    }
    contents_[std::size_t(row)][std::size_t(column)] = measureCell(row, column);
    heights_[std::size_t(row)] = rowHeight(row);
    settle(false);
}

void TableEditGrid::fitEditorRow(int row) {
    if (!editor_ || !editorAt_ || editorAt_->row != row || row >= int(heights_.size())) return;
    const double height = rowHeight(row);
    if (height == heights_[std::size_t(row)]) {
        placeEditor();
        return;
    }
    heights_[std::size_t(row)] = height;
    settle(false);
}

std::shared_ptr<const TableCellContent> TableEditGrid::measureCell(int row, int column) {
    const auto stored = state_.rows[std::size_t(row)][std::size_t(column)].toStoredCell();
    return cache_->get(stored, tableRenderStyleFor(*this), std::max(widths_[std::size_t(column)] - 2 * kCellPadding, 1.0));
}

double TableEditGrid::rowHeight(int row) const {
    double height = kMinEditRowHeight;
    const auto& contents = contents_[std::size_t(row)];
    for (int c = 0; c < int(contents.size()); ++c) {
        double cell = contents[std::size_t(c)]->size().height() + 2 * kCellPadding;
        if (editor_ && editorAt_ == TableCellPosition{row, c}) cell = editor_->sizeHint().height() + 2 * kCellPadding;
        height = std::max(height, cell);
    }
    return height;
}

void TableEditGrid::settle(bool structureChanged) {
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
    // The strips first, so that the handles lie on top of them.
    const double tableWidth = std::accumulate(widths_.begin(), widths_.end(), 0.0);
    auto* columnStrip = new TableStructureHandleStrip(
        StripAxis::horizontal, [widths = widths_](QSizeF) { return columnStructureActions(widths); }, this, press);
    columnStrip->setObjectName(QStringLiteral("table-edit-structure-hit-overlay-column"));
    columnStrip->setGeometry(QRectF(kStrip, 0, tableWidth, kStrip).toRect());
    columnStrip->show();
    handles_.push_back(columnStrip);
    double top = kStrip;
    for (int r = 0; r < state_.rowCount(); ++r) {
        const int rows = state_.rowCount();
        auto* rowStrip = new TableStructureHandleStrip(
            StripAxis::vertical, [rows, r](QSizeF size) { return rowStructureActions(rows, r, size.height()); }, this, press);
        rowStrip->setObjectName(QStringLiteral("table-edit-structure-hit-overlay-row-") + QString::number(r));
        rowStrip->setGeometry(QRectF(0, top, kStrip, heights_[std::size_t(r)]).toRect());
        rowStrip->show();
        handles_.push_back(rowStrip);
        top += heights_[std::size_t(r)];
    }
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
        // The handles sit as for a row of the least height: "+" on the top
        // edge, "-" in the middle of it; the last row's own "+" on its bottom.
        auto actions = rowStructureActions(state_.rowCount(), r, kMinEditRowHeight);
        actions[2].offset.setY(heights_[std::size_t(r)]);
        place(actions[0], {0, y});
        place(actions[1], {0, y});
        // Inserting below a row is the next row's top "+"; only the last shows its own.
        if (r + 1 == state_.rowCount()) place(actions[2], {0, y});
        y += heights_[std::size_t(r)];
    }
    // The resize handles stay while the boundaries do: one of them may be
    // under a drag, which every resize lays the grid out again for.
    const std::size_t boundaries = widths_.empty() ? 0 : widths_.size() - 1;
    if (resizeHandles_.size() != boundaries) {
        for (auto* resize : resizeHandles_) resize->deleteLater();
        resizeHandles_.clear();
        for (std::size_t i = 0; i < boundaries; ++i) {
            resizeHandles_.push_back(new TableColumnResizeHandle(int(i), this, [this](std::vector<double> widths) {
                if (callbacks_.columnWidthsChanged) callbacks_.columnWidthsChanged(std::move(widths));
            }));
        }
    }
    double x = kStrip;
    for (std::size_t i = 0; i < boundaries; ++i) {
        x += widths_[i];
        auto* resize = resizeHandles_[i];
        resize->setGeometry(QRectF(x - kResizeHandleWidth / 2, kStrip, kResizeHandleWidth, height() - kStrip).toRect());
        resize->show();
        resize->raise();
    }
}

void TableEditGrid::placeEditor() {
    if (!editor_ || !editorAt_) return;
    const QRectF rect = cellRect(editorAt_->row, editorAt_->column);
    editor_->setGeometry(QRectF(rect.left() + kCellPadding, rect.top() + kCellPadding, editor_->width(),
                                editor_->sizeHint().height()).toRect());
    editor_->raise();
}

void TableEditGrid::paintEvent(QPaintEvent* event) {
    const auto theme = platform::ui::themeForPalette(palette());
    QColor line = theme->colors.border;
    line.setAlphaF(0.55);
    QPainter painter(this);
    // Only the cells in the exposed part: a 30 × 30 grid shows a few dozen.
    const QRectF exposed = QRectF(event->rect()).adjusted(-1, -1, 1, 1);
    for (int r = 0; r < int(contents_.size()); ++r)
        for (int c = 0; c < int(contents_[std::size_t(r)].size()); ++c) {
            const QRectF rect = cellRect(r, c);
            if (!rect.intersects(exposed)) continue;
            const auto& cell = state_.rows[std::size_t(r)][std::size_t(c)];
            if (cell.background)
                if (const auto fill = parseColor(*cell.background)) painter.fillRect(rect, *fill);
            const bool active = state_.selection == TableCellPosition{r, c};
            if (!active || !editor_)
                contents_[std::size_t(r)][std::size_t(c)]->paint(
                    painter, rect.topLeft() + QPointF(kCellPadding, kCellPadding),
                    rect.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding));
            paintCellLines(painter, rect, cell.borders, line, r == 0, c == 0);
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
