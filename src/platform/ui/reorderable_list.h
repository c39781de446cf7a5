#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace platform::ui {

// Rows in a column that the user puts in a new order: by dragging a row's
// handle (dragHandle(), placed anywhere inside the row), or from the
// keyboard, where the row holding the focus moves with Ctrl+Up and
// Ctrl+Down. The list never reorders by itself: it reports the wish as
// (from, to), `to` being the gap the row goes into counted before the row is
// taken out (0 … count), and the owner answers with moveRow() when it agrees.
class ReorderableList : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReorderableList(QWidget* parent = nullptr);

    // The list takes the rows, dropping the ones before.
    void setRows(std::vector<QWidget*> rows);
    [[nodiscard]] int count() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] QWidget* rowAt(int index) const { return rows_.at(std::size_t(index)); }
    // Gap between rows.
    void setSpacing(int spacing);
    // Without moves, dragging and the keys do nothing.
    void setMovesEnabled(bool enabled) { movesEnabled_ = enabled; }
    [[nodiscard]] bool movesEnabled() const { return movesEnabled_; }

    // Moves the row at `from` to the position `target` (both after removal).
    void moveRow(int from, int target);

    // A grip that drags its row; it belongs inside one of the rows.
    [[nodiscard]] static QWidget* dragHandle();

    // The row index under a point of the list, as a gap (0 … count).
    [[nodiscard]] int gapAt(int y) const;

signals:
    void moveRequested(int from, int to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ReorderHandle;
    [[nodiscard]] int rowIndexOf(const QWidget* widget) const;
    void beginDrag(const QWidget* handle);
    void dragTo(int y);
    void endDrag();

    QVBoxLayout* column_;
    std::vector<QWidget*> rows_;
    bool movesEnabled_ = true;
    int dragFrom_ = -1;
    int dropGap_ = -1;
};

}  // namespace platform::ui
