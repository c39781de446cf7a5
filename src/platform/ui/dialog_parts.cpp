/*
 * Builds a button that closes its surrounding modal and a scroll area that limits tall content.
 */
#include "platform/ui/dialog_parts.h"

#include "platform/ui/dialog.h"

#include <QScrollArea>

#include <algorithm>

namespace platform::ui {

Button* closingButton(const QString& text, ButtonVariant variant, QVariant value) {
    auto* button = new Button(text, variant);
    // The route is looked up on click, so the button can be created before it is placed in a
    // dialog.
    QObject::connect(button, &Button::clicked, button, [button, value] { closeModalOf(button, value); });
    return button;
}

QWidget* boundedScrollBody(QWidget* content, int maxHeight) {
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->adjustSize();
    scroll->setMaximumHeight(maxHeight);
    // With a limit of 300, a hint of 200 gives a minimum of 200 and a hint of 500 gives 300.
    scroll->setMinimumHeight(std::min(maxHeight, content->sizeHint().height()));
    return scroll;
}

}  // namespace platform::ui
