#pragma once

#include "platform/ui/themed.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

namespace platform::ui {

// The kit's rounded fill without a border: the shape the cards, the
// editors' toolbars and the clue panels sit on.
struct RoundedShape {
    QColor fill;
    qreal radius = 10;
};
[[nodiscard]] RoundedShape roundedShapeDecoration(QColor fill, qreal radius = 10);
void paintRoundedShape(QPainter& painter, const QRectF& rect, const RoundedShape& shape);

// A tappable frame around one child: the child inset by 4 on every side on a
// rounded fill of radius 14, the theme's background, or its secondary colour
// while the pointer is over it. A click anywhere inside, or Enter while it
// has focus, calls `onTap`. Hovering repaints the frame only; the child is
// not rebuilt.
class HoverCardFrame : public Themed<QWidget> {
    Q_OBJECT

public:
    HoverCardFrame(QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return child_; }
    [[nodiscard]] bool hovered() const { return hovered_; }
    [[nodiscard]] QColor currentFill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* child_;
    std::function<void()> onTap_;
    bool hovered_ = false;
};

}  // namespace platform::ui
