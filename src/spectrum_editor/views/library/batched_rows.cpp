/*
 * Fills a scroll area with rows in batches, driven by its vertical scroll bar. Scrolling near the
 * end or having nothing to scroll asks for the next batch, until all rows exist.
 */
#include "spectrum_editor/views/library/batched_rows.h"

#include "platform/ui/scroll_area.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace spectrum_editor::views::library {

BatchedRows::BatchedRows(int count, int batch, RowBuilder build, QWidget* parent)
    : QWidget(parent), count_(count), batch_(batch), build_(std::move(build)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    rows_->addStretch(1);
    scroll_ = new platform::ui::ScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    outer->addWidget(scroll_);
    buildMore();
    auto* bar = scroll_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Less than one page is left below the view. With a maximum of 1000 and a page step of
        // 300, value 701 builds more and 700 does not.
        if (bar->maximum() - value < bar->pageStep()) buildMore();
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        // Until the rows fill the view there is nothing to scroll to.
        if (maximum == 0) buildMore();
    });
}

void BatchedRows::buildMore() {
    const int end = std::min(count_, built_ + batch_);
    // Rows go in before the trailing stretch, which stays last. With 50 rows in batches of 20,
    // built_ goes 20, 40, 50; further calls do nothing.
    for (; built_ < end; ++built_) rows_->insertWidget(rows_->count() - 1, build_(built_));
}

}  // namespace spectrum_editor::views::library
