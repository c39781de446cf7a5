#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {

// A horizontal slider over a range of real values: a track, the part up to
// the value in the primary colour, and a round thumb. A press jumps to the
// pointer and a drag follows it; arrow keys step by a hundredth of the range.
// valueChanged() is emitted for the user's changes only.
class Slider : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    // Clamped into the range; emits nothing.
    void setValue(double value);
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double minimum() const { return minimum_; }
    [[nodiscard]] double maximum() const { return maximum_; }
    [[nodiscard]] bool isDragging() const { return dragging_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);
    void dragStarted();
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] double valueAt(qreal x) const;
    [[nodiscard]] QRectF trackRect() const;
    void userSet(double value);

    double minimum_ = 0;
    double maximum_ = 1;
    double value_ = 0;
    bool dragging_ = false;
};

}  // namespace platform::ui
