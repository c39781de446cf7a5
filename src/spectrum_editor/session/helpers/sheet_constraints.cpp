#include "spectrum_editor/session/helpers/sheet_constraints.h"

#include <algorithm>

namespace editor {

SheetBoxConstraints sheetBoxConstraints(const QSizeF& screen, SheetSide side) {
    SheetBoxConstraints constraints;
    if (side == SheetSide::bottomToTop || side == SheetSide::topToBottom) {
        constraints.maxHeight = screen.height() * 0.8;
        return constraints;
    }
    const double share = screen.width() >= 600 ? 0.72 : 0.88;
    // The outer min comes last because the clamp can exceed a narrow screen: width 250 gives 220,
    // clamped to 280, then cut to 250. Width 700 gives 504, clamped to 420.
    constraints.maxWidth = std::min(std::clamp(screen.width() * share, 280.0, 420.0), screen.width());
    return constraints;
}

}  // namespace editor
