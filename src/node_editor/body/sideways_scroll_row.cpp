#include "node_editor/body/sideways_scroll_row.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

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

void SidewaysScrollRow::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // A trackpad's sideways swipe is already horizontal.
    const bool sideways = std::abs(angle.x()) > std::abs(angle.y());
    const int turn = sideways ? (pixels.x() ? pixels.x() : angle.x()) : (pixels.y() ? pixels.y() : angle.y());
    auto* bar = horizontalScrollBar();
    const bool atEnd = turn > 0 ? bar->value() <= bar->minimum() : bar->value() >= bar->maximum();
    if (turn == 0 || atEnd) {
        event->ignore();
        return;
    }
    // Pixel deltas move by as much; a notch of 120 by three of the bar's steps,
    // as a vertical list does.
    const int step = !pixels.isNull() ? turn : turn * bar->singleStep() * 3 / 120;
    bar->setValue(bar->value() - (step != 0 ? step : (turn > 0 ? 1 : -1)));
    event->accept();
}

void SidewaysScrollRow::fitHeight() {
    const int content = widget() ? widget()->sizeHint().height() : 0;
    const auto* bar = horizontalScrollBar();
    setFixedHeight(content + (bar->maximum() > 0 ? bar->sizeHint().height() : 0));
}

}  // namespace node_editor::body
