/*
 * Clears the background fill after the base class has taken the widget, because
 * QScrollArea::setWidget() turns that fill on.
 */
#include "platform/ui/scroll_area.h"

namespace platform::ui {

ScrollArea::ScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void ScrollArea::setWidget(QWidget* widget) {
    QScrollArea::setWidget(widget);
    if (widget) widget->setAutoFillBackground(false);
}

}  // namespace platform::ui
