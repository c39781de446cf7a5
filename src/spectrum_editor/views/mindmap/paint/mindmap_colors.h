#pragma once

#include "platform/ui/theme.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/views/mindmap/layout/argb.h"

#include <QColor>

#include <optional>

namespace mindmap::paint {

using editor::NodeDiffStatus;

// The colour of every trunk, stub and directory connector, and the last
// fallback of a branch line's colour: the muted foreground at opacity 0.6.
[[nodiscard]] QColor mindmapConnectorColor(const platform::ui::Theme& theme);

// How the rollback view colours a node and the line to it; none for
// `unchanged` and for no status.
[[nodiscard]] std::optional<QColor> nodeDiffStatusColor(std::optional<NodeDiffStatus> status);

[[nodiscard]] layout::Argb toArgb(const QColor& color);
[[nodiscard]] QColor toColor(layout::Argb argb);

}  // namespace mindmap::paint
