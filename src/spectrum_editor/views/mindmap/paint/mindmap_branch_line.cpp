#include "spectrum_editor/views/mindmap/paint/mindmap_branch_line.h"

#include <QPainter>

namespace mindmap::paint {

MindmapBranchLine::MindmapBranchLine(const QString& key, const layout::BranchLineValues& values, QWidget* parent)
    : QWidget(parent), painter_(values) {
    setObjectName(key);
    // The painter's quarter circles end at half height only in a box 20
    // high, so the size never follows the width or the style.
    setFixedSize(layout::kBranchLineSize.toSize());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MindmapBranchLine::setValues(const layout::BranchLineValues& values) {
    const MindmapBranchLinePainter next(values);
    if (!next.shouldRepaint(painter_)) return;
    painter_ = next;
    update();
}

void MindmapBranchLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.paint(painter, layout::kBranchLineSize);
}

}  // namespace mindmap::paint
