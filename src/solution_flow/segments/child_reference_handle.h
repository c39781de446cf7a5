#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace solution_flow::segments {

// Which way the tab points: open sticks out of the window's left edge and
// opens the child sheet; close sits on the sheet's right edge.
enum class ChildReferenceHandleMode { open, close };

// The 36 × 138 tab of the child-reference rail and sheet: the mode's icon
// in the primary colour and, open with children, their count in a small
// badge below it. The whole tab is one button.
class ChildReferenceHandle : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kWidth = 36;
    static constexpr int kHeight = 138;

    ChildReferenceHandle(ChildReferenceHandleMode mode, int count, std::function<void()> onTap,
                         QWidget* parent = nullptr);

    [[nodiscard]] ChildReferenceHandleMode mode() const { return mode_; }
    [[nodiscard]] int count() const { return count_; }
    void setCount(int count);
    // What a press does: the tap, once the press is let go over the tab.
    void tap();

    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ChildReferenceHandleMode mode_;
    int count_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace solution_flow::segments
