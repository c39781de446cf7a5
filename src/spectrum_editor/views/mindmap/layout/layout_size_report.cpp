#include "spectrum_editor/views/mindmap/layout/layout_size_report.h"

namespace mindmap::layout {

std::optional<QSizeF> LayoutSizeReport::laidOut(QSizeF size) {
    // QSizeF's own == is fuzzy; a size that changed at all is a new size.
    if (last_ && last_->width() == size.width() && last_->height() == size.height()) return std::nullopt;
    last_ = size;
    return size;
}

}  // namespace mindmap::layout
