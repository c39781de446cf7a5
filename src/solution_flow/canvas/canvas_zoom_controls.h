#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <functional>

namespace platform::ui {
class Button;
}

// The floating column of zoom buttons of a zoomable canvas: zoom in, zoom
// out, an optional 1:1 and fit to content. It only calls what it is given.
namespace solution_flow::canvas {

struct CanvasZoomControlsInputs {
    std::function<void()> onZoomIn;
    std::function<void()> onZoomOut;
    std::function<void()> onResetScale;
    std::function<void()> onFitContent;
    bool showResetScale = false;
};

class CanvasZoomControls : public platform::ui::Themed<QWidget> {
public:
    explicit CanvasZoomControls(CanvasZoomControlsInputs inputs, QWidget* parent = nullptr);
    // The buttons top to bottom, for tests.
    [[nodiscard]] const std::vector<platform::ui::Button*>& buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<platform::ui::Button*> buttons_;
};

}  // namespace solution_flow::canvas
