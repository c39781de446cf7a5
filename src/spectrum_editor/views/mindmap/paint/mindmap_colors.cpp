/*
 * Chooses line and diff-status colours and converts between QColor and the packed colour value of
 * the layout code.
 */
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

namespace mindmap::paint {

QColor mindmapConnectorColor(const platform::ui::Theme& theme) {
    return platform::ui::withOpacity(theme.colors.mutedForeground, 0.6);
}

std::optional<QColor> nodeDiffStatusColor(std::optional<NodeDiffStatus> status) {
    if (!status) return std::nullopt;
    switch (*status) {
    case NodeDiffStatus::addedBright: return QColor::fromRgba(0xFF43A047u);
    case NodeDiffStatus::removedBright: return QColor::fromRgba(0xFFE53935u);
    case NodeDiffStatus::editedBright: return QColor::fromRgba(0xFFFDD835u);
    case NodeDiffStatus::addedDark: return QColor::fromRgba(0xFF1B5E20u);
    case NodeDiffStatus::removedDark: return QColor::fromRgba(0xFFB71C1Cu);
    case NodeDiffStatus::editedDark: return QColor::fromRgba(0xFFF9A825u);
    // Leaving the switch here shares the final return, which also catches a value outside the
    // enumerators.
    case NodeDiffStatus::unchanged: break;
    }
    return std::nullopt;
}

// Alpha is kept at 8 bits, so an opacity of 0.6 becomes 153.
layout::Argb toArgb(const QColor& color) { return layout::Argb{color.rgba()}; }

// The QColor(QRgb) constructor would drop the alpha and make the colour opaque.
QColor toColor(layout::Argb argb) { return QColor::fromRgba(argb.value); }

}  // namespace mindmap::paint
