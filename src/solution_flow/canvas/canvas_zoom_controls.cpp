/*
 * Stacks icon buttons that forward clicks to the callbacks they were given, and paints the rounded
 * panel behind them. The layout's margins and the panel's insets in paintEvent belong together:
 * change one and the shadow or the buttons may no longer fit.
 */
#include "solution_flow/canvas/canvas_zoom_controls.h"

#include "platform/ui/button.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <QVBoxLayout>

namespace solution_flow::canvas {

namespace ui = platform::ui;

CanvasZoomControls::CanvasZoomControls(CanvasZoomControlsInputs inputs, QWidget* parent) : Themed<QWidget>(parent) {
    auto* column = new QVBoxLayout(this);
    // Room for the soft shadow below the panel.
    column->setContentsMargins(4, 4, 4, 8);
    column->setSpacing(0);
    const auto add = [&](const QString& icon, const QString& tooltip, std::function<void()> action) {
        auto* button = ui::Button::iconButton(icon, ui::ButtonVariant::ghost);
        button->setIconPixelSize(20);
        auto* tip = new ui::Tooltip(button, tooltip);
        tip->setPlacement(ui::TooltipPlacement::above);
        // The lambda keeps its own copy of the callback. With an empty callback the button still
        // shows, but a click does nothing.
        connect(button, &QAbstractButton::clicked, this, [action] {
            if (action) action();
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
        buttons_.push_back(button);
    };
    add(QStringLiteral("zoom_in"), QStringLiteral("放大"), inputs.onZoomIn);
    add(QStringLiteral("zoom_out"), QStringLiteral("缩小"), inputs.onZoomOut);
    if (inputs.showResetScale) add(QStringLiteral("crop_free"), QStringLiteral("1:1"), inputs.onResetScale);
    add(QStringLiteral("fit_screen"), QStringLiteral("适应内容"), inputs.onFitContent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CanvasZoomControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& t = theme();
    // The half-pixel inset keeps the border inside the widget, and the bottom inset leaves 4 more
    // for the shadow. In a widget 100 high the panel ends at 95.5 and its shadow at 99.5.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -4.5);
    // A soft shadow 4 below (the theme's shadow colour at 5 %).
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withOpacity(t.colors.foreground, 0.05));
    painter.drawRoundedRect(panel.translated(0, 4), 10, 10);
    // Painted after the shadow, so the panel covers all of it but the strip below.
    painter.setBrush(ui::withOpacity(t.colors.background, 0.9));
    painter.setPen(QPen(t.colors.border, t.metrics.borderWidth));
    painter.drawRoundedRect(panel, 10, 10);
}

}  // namespace solution_flow::canvas
