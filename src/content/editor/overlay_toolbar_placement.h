#pragma once

#include "content/editor/node_editor_registry.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace content::editor {

// Where the floating toolbar goes, in the host's own coordinates: the line
// its top sits on, whether it is pinned (1) or not (0), and its height.
struct OverlayToolbarPlacement {
    double top = 0;
    double visibility = 0;
    double height = 0;
    friend bool operator==(const OverlayToolbarPlacement&, const OverlayToolbarPlacement&) = default;
};

inline constexpr double kDefaultOverlayToolbarHeight = 110.0;

// The toolbar's last measured height.
struct OverlayToolbarHeight {
    bool measured = false;
    double measuredHeight = kDefaultOverlayToolbarHeight;
};

// The editor's own height when it is above 1, else the measured height once
// measured (and above 1), else 110.
[[nodiscard]] double overlayToolbarHeight(const std::optional<QRectF>& editorRect, const OverlayToolbarHeight& height);

// What placement carries from one build to the next.
struct OverlayPlacementMemory {
    std::optional<QString> lastPlacementKey;
    bool pinned = false;
    bool autoHiding = false;
};

// What the host gives placement: the screen's top safe inset (global y) and
// the conversion from global to host coordinates (none while the host has
// no laid-out box).
struct OverlayPlacementContext {
    double safeTop = 0;
    std::function<std::optional<QPointF>(QPointF)> toHost;
    bool panelVisible = false;
    OverlayToolbarHeight height;
};

// Places the toolbar for a registration (or none): its top on the page's
// content line, pinned while the active editor's top has reached that line.
// Moving to another registration starts unpinned.
[[nodiscard]] OverlayToolbarPlacement placeOverlayToolbar(const NodeEditorRegistration* registration,
                                                          const OverlayPlacementContext& context,
                                                          OverlayPlacementMemory& memory);

}  // namespace content::editor
