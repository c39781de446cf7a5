/*
 * Extends QSplitter with a drawn divider, starting extents for each region and signals carrying
 * all extents. While the divider is dragged, splitterMoved is passed on as resized; the handle
 * reports the release, which becomes resizeEnded. The starting extents are kept in initial_ in
 * region order and applied again at the first show.
 */
#include "platform/ui/resizable_split.h"

#include "platform/ui/theme_lookup.h"

#include <QMouseEvent>
#include <QShowEvent>
#include <QPainter>
#include <QSplitterHandle>

#include <algorithm>

namespace platform::ui {

// The divider: a hairline in the theme's border colour with a rounded thumb
// in its middle; its release ends a resize.
class ResizableSplitHandle : public QSplitterHandle {
public:
    ResizableSplitHandle(Qt::Orientation orientation, ResizableSplit* split)
        : QSplitterHandle(orientation, split), split_(split) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The theme is looked up through the palette, as this class derives straight from
        // QSplitterHandle and not from Themed.
        const Theme& theme = *themeForPalette(palette());
        // Horizontal means regions side by side, so the divider itself is a vertical line and the
        // thumb is 6 wide and 28 high.
        const bool horizontal = orientation() == Qt::Horizontal;
        const QRectF area = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.border);
        if (horizontal) {
            painter.drawRect(QRectF(area.center().x() - 0.5, 0, 1, area.height()));
            const QRectF thumb(area.center().x() - 3, area.center().y() - 14, 6, 28);
            painter.setBrush(theme.colors.mutedForeground);
            painter.drawRoundedRect(thumb, 3, 3);
        } else {
            painter.drawRect(QRectF(0, area.center().y() - 0.5, area.width(), 1));
            const QRectF thumb(area.center().x() - 14, area.center().y() - 3, 28, 6);
            painter.setBrush(theme.colors.mutedForeground);
            painter.drawRoundedRect(thumb, 3, 3);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class finishes its own release handling first, so the extents read afterwards
        // are the final ones.
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) split_->handleReleased();
    }

private:
    ResizableSplit* split_;
};

ResizableSplit::ResizableSplit(Qt::Orientation axis, QWidget* parent) : QSplitter(axis, parent) {
    setChildrenCollapsible(false);
    setHandleWidth(9);
    // Regions follow the divider during the drag, which is what gives resized real extents at each
    // step.
    setOpaqueResize(true);
    connect(this, &QSplitter::splitterMoved, this, [this](int, int) { emit resized(extents()); });
}

// A negative minimum becomes 0 and an initial extent below 1 becomes 1. Adding a region lays out
// all of them again from the initial extents.
void ResizableSplit::addRegion(QWidget* child, int initialExtent, int minimumExtent) {
    addWidget(child);
    if (orientation() == Qt::Horizontal) {
        child->setMinimumWidth(std::max(minimumExtent, 0));
    } else {
        child->setMinimumHeight(std::max(minimumExtent, 0));
    }
    initial_.push_back(std::max(initialExtent, 1));
    // The same factor for each region added here, so none is favoured when the split grows.
    setStretchFactor(count() - 1, 1);
    appliedInitial_ = false;
    setSizes(QList<int>(initial_.begin(), initial_.end()));
}

// Replaces the whole list, so it needs one extent per region in the order they were added. Set
// before the first show, the new values are the ones showEvent() applies.
void ResizableSplit::setInitialExtents(const std::vector<int>& extents) {
    initial_ = extents;
    setSizes(QList<int>(initial_.begin(), initial_.end()));
}

std::vector<double> ResizableSplit::extents() const {
    std::vector<double> result;
    for (const int size : sizes()) result.push_back(size);
    return result;
}

// QSplitter calls this itself as widgets are added, so the dividers need no separate setup.
QSplitterHandle* ResizableSplit::createHandle() { return new ResizableSplitHandle(orientation(), this); }

void ResizableSplit::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    // QSplitter spreads sizes set before the first layout by its own rule;
    // the initial extents are what the caller asked for.
    if (!appliedInitial_) {
        // The flag limits this to the first show after a region was added; hiding and showing
        // again keeps the extents the user dragged to.
        appliedInitial_ = true;
        setSizes(QList<int>(initial_.begin(), initial_.end()));
    }
}

void ResizableSplit::handleReleased() { emit resizeEnded(extents()); }

}  // namespace platform::ui
