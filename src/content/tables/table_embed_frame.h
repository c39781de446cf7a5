#pragma once

#include "content/tables/table_embed_layout.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

namespace content::tables {

// One line of text above or below the table in the embed's frame.
struct TableFrameLine {
    QString text;
    QFont font;
    QColor color;
    double height = 0;

    [[nodiscard]] static TableFrameLine make(QString text, QFont font, QColor color, double gapBelow = 0);
    // Draws the line (elided at `width`) and answers the y below it.
    double paint(QPainter& painter, double x, double y, double width) const;
};

// What a table embed shows, top to bottom: the caption and the structure
// message, the table, and the hint of an editable editor.
struct TableFrameContent {
    static constexpr double kPadding = 8;

    std::vector<TableFrameLine> above;
    std::shared_ptr<const TableEmbedLayout> layout;  // null: the table could not be read
    std::optional<TableFrameLine> hint;

    [[nodiscard]] double tableTop() const;
    // The height for a line width; a table wider than the line adds the
    // sideways scroll bar's `scrollBarExtent`.
    [[nodiscard]] double height(double lineWidth, double scrollBarExtent) const;
    [[nodiscard]] bool widerThan(double lineWidth) const;
    // Painted contexts (cards): the table cut at the line's end.
    void paint(QPainter& painter, const QRectF& rect) const;
};

// The table embed in an editor on the screen: the lines of the content, and
// the table in a view that scrolls sideways when it is wider than the line
// (a horizontal wheel, Shift with the wheel, or the scroll bar); a vertical
// wheel goes on to the editor. A press and release without a drag anywhere
// on it runs the tap action when one is set.
class TableEmbedFrame : public QWidget {
    Q_OBJECT

public:
    explicit TableEmbedFrame(std::shared_ptr<const TableFrameContent> content);

    void setTapAction(std::function<void()> onTap);

    void setContent(std::shared_ptr<const TableFrameContent> content);
    [[nodiscard]] QScrollArea* tableScroll() const { return scroll_; }
    [[nodiscard]] int scrollBarExtent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeTable();

    std::shared_ptr<const TableFrameContent> content_;
    std::function<void()> onTap_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    std::optional<QPoint> pressedAt_;
};

}  // namespace content::tables
