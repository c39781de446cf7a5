#include "node_editor/body/sideways_scroll_row.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace node_editor::body {

SidewaysScrollRow::SidewaysScrollRow(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitHeight(); });
}

QWidget* SidewaysScrollRow::replaceContent(QWidget* content) {
    QWidget* previous = takeWidget();
    if (previous) previous->removeEventFilter(this);
    if (content) {
        content->setAutoFillBackground(false);
        content->installEventFilter(this);
        setWidget(content);
    }
    fitHeight();
    return previous;
}

void SidewaysScrollRow::reveal(QWidget* part) {
    // A part of content since replaced is not in this row any more.
    if (!part || !widget() || !widget()->isAncestorOf(part)) return;
    // A part wider than the row shows from its start.
    const int left = part->mapTo(widget(), QPoint(0, 0)).x();
    const int right = left + part->width();
    auto* bar = horizontalScrollBar();
    const int shown = viewport()->width();
    if (left < bar->value()) bar->setValue(left);
    else if (right > bar->value() + shown) bar->setValue(std::min(left, right - shown));
}

bool SidewaysScrollRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) fitHeight();
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysScrollRow::fitHeight() {
    const int content = widget() ? widget()->sizeHint().height() : 0;
    const auto* bar = horizontalScrollBar();
    setFixedHeight(content + (bar->maximum() > 0 ? bar->sizeHint().height() : 0));
}

}  // namespace node_editor::body
