#pragma once

#include "support/render_output.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

namespace testing_support {

// A patch of the other theme's background in a render: the cells of a
// 16 px grid that are nearly all that colour. Text in it (thin strokes)
// never fills a cell, so what is found is a surface painted in the wrong
// theme: a scroll area's page-coloured fill, a Qt widget left in its own look.
struct ForeignPatch {
    int cells = 0;
    QRect bounds;

    [[nodiscard]] std::string describe() const {
        return QStringLiteral("%1 cells within %2,%3 %4x%5")
            .arg(cells)
            .arg(bounds.x())
            .arg(bounds.y())
            .arg(bounds.width())
            .arg(bounds.height())
            .toStdString();
    }
};

[[nodiscard]] inline ForeignPatch findForeignBackground(const QImage& image, const QColor& foreign) {
    constexpr int kCell = 16;
    ForeignPatch patch;
    const QRgb wanted = foreign.rgb();
    for (int top = 0; top + kCell <= image.height(); top += kCell) {
        for (int left = 0; left + kCell <= image.width(); left += kCell) {
            int hits = 0;
            for (int y = top; y < top + kCell; ++y) {
                for (int x = left; x < left + kCell; ++x) hits += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
            }
            if (hits * 10 >= kCell * kCell * 9) {
                ++patch.cells;
                patch.bounds |= QRect(left, top, kCell, kCell);
            }
        }
    }
    return patch;
}

}  // namespace testing_support
