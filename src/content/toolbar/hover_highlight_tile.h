#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace content::toolbar {

// A wrapper that tints its child while the mouse is over it: the theme's
// secondary colour at 22 %, corner radius 14, fading in and out over 140 ms
// on the curve (0, 0, 0.58, 1). It leaves the cursor to the child.
class HoverHighlightTile : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr double kHoverOpacity = 0.22;
    static constexpr std::chrono::milliseconds kDuration{140};

    explicit HoverHighlightTile(QWidget* child, QWidget* parent = nullptr);
    [[nodiscard]] bool isHovered() const { return hovered_; }
    // The tint's opacity now (0 .. 0.22).
    [[nodiscard]] double tintOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool hovered_ = false;
    platform::ui::Animation presence_;
};

}  // namespace content::toolbar
