#pragma once

#include "platform/ui/themed.h"

#include <QAbstractSlider>

namespace platform::ui {

// A horizontal slider over a range of real values: a track, the part up to
// the value in the primary colour, and a round thumb. It is a Qt slider over
// 10,000 steps, so keys (arrows a hundredth of the range, Page Up and Down a
// tenth, Home, End), the wheel and accessibility work as in any Qt slider; a
// press jumps to the pointer and a drag follows it. valueChanged(double) is
// emitted for the user's changes only.
class Slider : public Themed<QAbstractSlider> {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    // Clamped into the range; emits nothing.
    void setValue(double value);
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double minimum() const { return minimum_; }
    [[nodiscard]] double maximum() const { return maximum_; }
    [[nodiscard]] bool isDragging() const { return isSliderDown(); }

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

private:
    [[nodiscard]] int stepAt(qreal x) const;
    [[nodiscard]] QRectF trackRect() const;
    [[nodiscard]] int stepOf(double value) const;
    // Sets the steps without telling anyone: a value set from code.
    void setStepsSilently(int steps);
    void stepsChanged(int steps);

    double minimum_ = 0;
    double maximum_ = 1;
    double value_ = 0;
    bool silent_ = false;
};

}  // namespace platform::ui
