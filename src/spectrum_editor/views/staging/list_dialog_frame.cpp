/*
 * Draws a rounded card with a header row above a scroll area. The owner adds to the header and
 * calls setBody for each new content, while the header and the scroll area stay the same.
 */
#include "spectrum_editor/views/staging/list_dialog_frame.h"

#include "app/shared_views/small_shared_views.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/surface.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace workspace {

ListDialogFrame::ListDialogFrame(QWidget* parent) : Themed<QWidget>(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    header_ = new QHBoxLayout;
    header_->setSpacing(4);
    header_->addWidget(new app::shared_views::AppBackButton);
    column->addLayout(header_);
    scroll_ = new platform::ui::ScrollArea;
    scroll_->setWidgetResizable(true);
    column->addWidget(scroll_, 1);
    setMinimumSize(420, 360);
    setMaximumWidth(640);
}

void ListDialogFrame::setBody(QWidget* body) {
    // Top-aligned at its own height: an empty state does not stretch.
    body_ = body;
    // The scroll area resizes this wrapper to its viewport, and the stretch below the body takes
    // the height left over. body_ keeps pointing at the owner's widget, not at the wrapper.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    layout->addStretch(1);
    scroll_->setWidget(column);
}

QSize ListDialogFrame::sizeHint() const { return {600, 560}; }

// Paints the card over the full widget, reading the theme's colours at each paint.
void ListDialogFrame::paintEvent(QPaintEvent*) {
    const auto& theme = this->theme();
    QPainter painter(this);
    platform::ui::paintSurface(painter, QRectF(rect()), theme.colors.popover, theme.colors.border,
                               theme.metrics.borderWidth, 12);
}

}  // namespace workspace
