#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <vector>

namespace platform::ui {

// A horizontal pager, one page per view. It moves with a mouse drag, the
// touchpad or the wheel, and with animateTo; its animation runs on the
// async clock. Frozen, it ignores the user's input.
class PagedView : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit PagedView(QWidget* parent = nullptr);

    // The pager takes ownership.
    void setPages(std::vector<QWidget*> pages, int current = 0);
    [[nodiscard]] int count() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] int currentPage() const { return current_; }
    [[nodiscard]] QWidget* page(int index) const;

    void animateTo(int page, milliseconds duration = milliseconds(200), Curve curve = Curve::easeOut);
    void jumpTo(int page);
    void setFrozen(bool frozen) { frozen_ = frozen; }
    [[nodiscard]] bool isFrozen() const { return frozen_; }
    [[nodiscard]] bool isAnimating() const { return animation_.isRunning(); }

signals:
    // The page that settled in view, whoever moved it there.
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placePages();
    void settle(int page);

    std::vector<QWidget*> pages_;
    int current_ = 0;
    // In pages: 1.5 is halfway from the second page to the third.
    double position_ = 0;
    Animation animation_;
    bool frozen_ = false;
    bool dragging_ = false;
    double dragStartX_ = 0;
    double dragStartPosition_ = 0;
    double wheelAccumulated_ = 0;
};

}  // namespace platform::ui
