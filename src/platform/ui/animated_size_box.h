#pragma once

#include "platform/ui/animation.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace platform::ui {

// Holds one view and follows the size it asks for (its size hint within its
// own limits, its height for the box's width where it has one) over a
// duration instead of at once, so a dialog around content that grows or
// shrinks moves smoothly. The view is laid out at its new size straight
// away and clipped by the box on the way. Until the box has been painted it
// takes every size at once.
class AnimatedSizeBox : public QWidget {
    Q_OBJECT

public:
    AnimatedSizeBox(QWidget* view, milliseconds duration, Curve curve = Curve::easeInOut, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* view() const { return view_; }
    // The size the box shows now (also its size hint and minimum), and the
    // one it is moving to.
    [[nodiscard]] QSize currentSize() const { return current_; }
    [[nodiscard]] QSize targetSize() const { return to_; }
    [[nodiscard]] bool isAnimating() const { return progress_.isRunning(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QSize wantedSize() const;
    void follow();
    void step(double t);
    void layoutView();

    QPointer<QWidget> view_;
    milliseconds duration_;
    Curve curve_;
    QSize from_;
    QSize to_;
    QSize current_;
    bool sized_ = false;
    bool painted_ = false;
    Animation progress_;
};

}  // namespace platform::ui
