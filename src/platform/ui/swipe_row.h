#pragma once

#include "platform/ui/animation.h"

#include <QWidget>

#include <memory>

namespace platform::ui {

// A row that can be swiped from its end towards its start: a horizontal
// drag by mouse or touch, or a touchpad's horizontal scroll, slides the
// content and uncovers the background behind it. Past 40 % of the width the
// swipe completes (swiped() is emitted) and the row springs back, so the
// owner decides what a completed swipe does; short of that it springs back
// without a word. A row that is not swipeable passes every event on.
class SwipeRow : public QWidget {
    Q_OBJECT

public:
    static constexpr double kCompleteShare = 0.4;

    // The row takes both widgets; the background may be null.
    SwipeRow(QWidget* content, QWidget* background, QWidget* parent = nullptr);
    ~SwipeRow() override;

    void setSwipeable(bool swipeable);
    [[nodiscard]] bool isSwipeable() const { return swipeable_; }
    // How far the content is slid towards the start, in pixels (0 at rest).
    [[nodiscard]] double offset() const { return offset_; }
    // Sets the slide as a drag would, for showing a row mid-swipe.
    void setOffset(double offset);
    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] QWidget* background() const { return background_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return content_->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override { return content_->heightForWidth(width); }

signals:
    void swiped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void release();
    void place();

    QWidget* content_;
    QWidget* background_;
    std::unique_ptr<Animation> springBack_;
    bool swipeable_ = true;
    bool dragging_ = false;
    bool moved_ = false;
    double pressX_ = 0;
    double offset_ = 0;
    double wheelTravel_ = 0;
};

}  // namespace platform::ui
