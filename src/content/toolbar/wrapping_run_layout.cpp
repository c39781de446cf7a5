/*
 * Breaks a row of items into runs that fit the given width and places them from top to bottom. One
 * routine, arrange(), both measures and places, so the height promised by heightForWidth() matches
 * what setGeometry() later uses. Separators are ordinary items marked by a widget property, and
 * they are left out at the edges of a run.
 */
#include "content/toolbar/wrapping_run_layout.h"

#include <QWidget>

#include <algorithm>

namespace content::toolbar {

namespace {
const char* const kRunSeparator = "runSeparator";

bool isRunSeparator(QLayoutItem* item) {
    return item->widget() && item->widget()->property(kRunSeparator).toBool();
}
}  // namespace

void markRunSeparator(QWidget* widget) { widget->setProperty(kRunSeparator, true); }

WrappingRunLayout::WrappingRunLayout(QWidget* parent, int spacing, int runSpacing)
    : QLayout(parent), runSpacing_(runSpacing) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, not the widgets behind them. The loop ends when takeAt() returns null
// for the empty list.
WrappingRunLayout::~WrappingRunLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrappingRunLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* WrappingRunLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

// The caller owns the returned item from here on; an index out of range gives null, as QLayout's
// contract requires.
QLayoutItem* WrappingRunLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// A dry run: with apply false no item is moved, so Qt may ask for many widths without side
// effects.
int WrappingRunLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize WrappingRunLayout::sizeHint() const {
    // One run: the width the toolbar would like when nothing wraps.
    int width = 0;
    int height = 0;
    int visible = 0;
    for (const auto* item : items_) {
        // Hidden widgets report themselves empty, so they take neither width nor a gap.
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++visible;
    }
    const auto margins = contentsMargins();
    return {width + std::max(visible - 1, 0) * spacing() + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

QSize WrappingRunLayout::minimumSize() const {
    QSize size;
    for (const auto* item : items_) {
        // The widest and the tallest single item set the minimum, because the runs can wrap until
        // each holds one item.
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    const auto margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void WrappingRunLayout::setGeometry(const QRect& rect) {
    // The base class stores the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRunLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    struct Run {
        QList<QLayoutItem*> items;
        int width = 0;
        int height = 0;
    };
    QList<Run> runs;
    Run current;
    QList<QLayoutItem*> dropped;
    // A separator never begins or ends a run.
    auto closeRun = [&] {
        while (!current.items.isEmpty() && isRunSeparator(current.items.last())) {
            dropped.append(current.items.takeLast());
            // The width is summed afresh without the separator and the gap before it: a 38 wide
            // button, a gap of 4 and a 1 wide separator make 43, which goes back to 38.
            current.width = 0;
            for (int i = 0; i < current.items.size(); ++i)
                current.width += current.items.at(i)->sizeHint().width() + (i > 0 ? gap : 0);
        }
        if (!current.items.isEmpty()) runs.append(current);
        current = Run{};
    };
    for (auto* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        const int needed = current.items.isEmpty() ? hint.width() : current.width + gap + hint.width();
        // An item that is too wide for the area still gets a run of its own, since an empty run is
        // never closed for lack of room.
        if (!current.items.isEmpty() && needed > area.width()) closeRun();
        // This is tested after the wrap, so a separator that itself caused the wrap is dropped
        // instead of opening the next run.
        if (current.items.isEmpty() && isRunSeparator(item)) {
            dropped.append(item);
            continue;
        }
        current.width = current.items.isEmpty() ? hint.width() : current.width + gap + hint.width();
        current.height = std::max(current.height, hint.height());
        current.items.append(item);
    }
    closeRun();
    if (apply) {
        // An empty rectangle keeps a dropped separator from staying visible where an earlier,
        // wider arrangement put it.
        for (auto* item : dropped) item->setGeometry(QRect());
    }

    int y = area.top();
    for (int r = 0; r < runs.size(); ++r) {
        const Run& run = runs.at(r);
        if (apply) {
            int x = area.left();
            // A run of 160 in an area of 200 starts 20 in; a run wider than the area starts at the
            // left edge, not before it.
            if (alignment_ & Qt::AlignHCenter) x += std::max(0, (area.width() - run.width) / 2);
            for (auto* item : run.items) {
                const QSize hint = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (run.height - hint.height()) / 2), hint));
                x += hint.width() + gap;
            }
        }
        // The run spacing goes between runs only: two runs 38 high with a spacing of 1 use 77.
        y += run.height + (r + 1 < runs.size() ? runSpacing_ : 0);
    }
    const auto margins = contentsMargins();
    return y - area.top() + margins.top() + margins.bottom();
}

}  // namespace content::toolbar
