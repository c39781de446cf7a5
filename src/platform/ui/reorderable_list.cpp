/*
 * Shows rows in a column and turns handle drags and Ctrl+arrow keys into moveRequested signals,
 * leaving the order untouched until moveRow() is called. A handle finds its list through its
 * parents and drives beginDrag(), dragTo() and endDrag() in that order. The drag lives in two
 * indexes, dragFrom_ for the row and dropGap_ for the gap under the pointer, with -1 meaning none.
 * rows_ and the layout must stay in the same order, since indexes into one are used for the other.
 */
#include "platform/ui/reorderable_list.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

// The grip: the six-dot icon; a press starts its row's drag, the moves and
// the release follow the pointer while it is held.
class ReorderHandle : public Themed<QWidget> {
public:
    ReorderHandle() {
        setObjectName(QStringLiteral("reorder-drag-handle"));
        setCursor(Qt::OpenHandCursor);
        setFixedSize(28, 28);
        setAccessibleName(QStringLiteral("拖动排序"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintIcon(painter, QRectF(rect()), QStringLiteral("drag_indicator"), theme().colors.mutedForeground, 20);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (auto* list = listOf()) list->beginDrag(this);
        setCursor(Qt::ClosedHandCursor);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Mapped to the list's coordinates, because gapAt() compares with row geometry, which is
        // relative to the list.
        if (auto* list = listOf()) list->dragTo(list->mapFromGlobal(event->globalPosition().toPoint()).y());
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        setCursor(Qt::OpenHandCursor);
        if (auto* list = listOf()) list->endDrag();
    }

private:
    // The handle is created without a parent and may sit at any depth in a row, so the nearest
    // list is looked up at each event. The result is null while the handle is outside a list.
    ReorderableList* listOf() const {
        for (auto* widget = parentWidget(); widget; widget = widget->parentWidget())
            if (auto* list = qobject_cast<ReorderableList*>(widget)) return list;
        return nullptr;
    }
};

ReorderableList::ReorderableList(QWidget* parent) : Themed<QWidget>(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    // The trailing stretch takes the spare height and keeps the rows at the top; rows are inserted
    // by index in front of it.
    column_->addStretch(1);
}

QWidget* ReorderableList::dragHandle() { return new ReorderHandle; }

void ReorderableList::setSpacing(int spacing) { column_->setSpacing(spacing); }

// The old rows are deleted before the new ones go in, so a widget from the old set must not be
// passed in again.
void ReorderableList::setRows(std::vector<QWidget*> rows) {
    for (auto* row : rows_) delete row;
    rows_ = std::move(rows);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        column_->insertWidget(int(i), rows_[i]);
        // The keys reach the list from any focused widget inside the row.
        rows_[i]->installEventFilter(this);
        for (auto* child : rows_[i]->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    // The indexes referred to the old rows, so a drag in progress is forgotten.
    dragFrom_ = dropGap_ = -1;
}

// The target counts positions after removal, whereas moveRequested counts gaps before it. With
// rows A, B, C, a request (0, 3) is answered by moveRow(0, 2) and gives B, C, A; for a downward
// move the target is the gap less one. Indexes out of range are ignored.
void ReorderableList::moveRow(int from, int target) {
    if (from < 0 || from >= count() || target < 0 || target >= count() || from == target) return;
    auto* row = rows_[std::size_t(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + target, row);
    column_->removeWidget(row);
    column_->insertWidget(target, row);
}

int ReorderableList::rowIndexOf(const QWidget* widget) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == widget || rows_[i]->isAncestorOf(widget)) return int(i);
    return -1;
}

// The gap changes at the middle of a row. For two rows 40 high and 8 apart the centres are at 19
// and 67, so y = 30 gives 1 and y = 70 gives 2.
int ReorderableList::gapAt(int y) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (y < rows_[i]->geometry().center().y()) return int(i);
    return count();
}

void ReorderableList::beginDrag(const QWidget* handle) {
    if (!movesEnabled_) return;
    dragFrom_ = rowIndexOf(handle);
    // Stays -1 until the pointer moves, so a press and release on the spot requests nothing.
    dropGap_ = -1;
}

void ReorderableList::dragTo(int y) {
    if (dragFrom_ < 0) return;
    if (!movesEnabled_) {
        // Moves were switched off during the drag; endDrag() then clears the state without
        // emitting.
        endDrag();
        return;
    }
    const int gap = gapAt(y);
    if (gap == dropGap_) return;
    dropGap_ = gap;
    update();
}

void ReorderableList::endDrag() {
    const int from = dragFrom_;
    const int gap = dropGap_;
    // Cleared before the signal goes out, so a slot that changes the rows at once finds no drag in
    // progress.
    dragFrom_ = dropGap_ = -1;
    update();
    // Dropping a row just above or below itself changes nothing.
    if (from < 0 || gap < 0 || !movesEnabled_ || gap == from || gap == from + 1) return;
    emit moveRequested(from, gap);
}

bool ReorderableList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return Themed<QWidget>::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier) || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
        return Themed<QWidget>::eventFilter(watched, event);
    const int index = rowIndexOf(qobject_cast<QWidget*>(watched));
    // Consumed even when no move is possible, so the focused control does not act on the same
    // keys.
    if (index < 0 || !movesEnabled_) return true;
    // Gaps are counted with the row still in place: Up from row 2 asks for gap 1, while Down from
    // row 1 asks for gap 3, as gap 2 is its own lower edge.
    if (key->key() == Qt::Key_Up && index > 0) emit moveRequested(index, index - 1);
    if (key->key() == Qt::Key_Down && index < count() - 1) emit moveRequested(index, index + 2);
    return true;
}

void ReorderableList::paintEvent(QPaintEvent*) {
    if (dragFrom_ < 0 || dropGap_ < 0) return;
    // A line where the row would land.
    int y = 0;
    if (dropGap_ < count()) {
        y = rows_[std::size_t(dropGap_)]->geometry().top() - column_->spacing() / 2;
    } else if (!rows_.empty()) {
        y = rows_.back()->geometry().bottom() + column_->spacing() / 2;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.primary, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, y), QPointF(width() - 4, y));
}

}  // namespace platform::ui
