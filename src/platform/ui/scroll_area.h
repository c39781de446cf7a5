#pragma once

#include <QScrollArea>

namespace platform::ui {

// A scroll area that draws nothing of its own: no frame, and neither its
// viewport nor the widget it scrolls fills a background, so the card, dialog
// or page below shows through. (Qt's QScrollArea makes the widget it is
// given fill itself with the palette's window colour, the page background,
// which shows as a dark patch inside a card in the dark theme.) The widget
// is resized to the area's width.
class ScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollArea(QWidget* parent = nullptr);

    // Takes `widget` (deleting the one before) and keeps it unfilled.
    void setWidget(QWidget* widget);
};

}  // namespace platform::ui
