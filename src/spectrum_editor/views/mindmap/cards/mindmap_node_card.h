#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/highlights/rollback_state.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace mindmap::cards {

using editor::NodeDiffStatus;
using editor::NodePtr;

// In `action` a card is a button; in `display` it looks like one but takes
// no pointer input.
enum class NodeInteractionMode : std::uint8_t { action, display };

// How far a node's edits have travelled: all on the server, saved locally
// only, or held in an unsaved draft.
enum class NodeSyncVisualState : std::uint8_t { synced, savedNotSynced, unsavedDraft };

// Where a secondary tap happened.
struct CardTapDetails {
    QPointF globalPosition;
    QPointF localPosition;  // in the card's own coordinates
};

// Everything a node card shows and does. A card is drawn from these inputs
// alone: the mind map paints it on its canvas, the node lists host it in a
// widget, and every caller that shows nodes as cards fills one of these.
struct MindmapNodeCard {
    NodePtr node;  // its title, kind and to-do count are shown
    std::function<void(const NodePtr& node)> onTap;
    // None: `action` when onTap or onContextMenu is given, else `display`.
    std::optional<NodeInteractionMode> mode;
    std::function<void(const CardTapDetails& details, const NodePtr& node)> onContextMenu;
    // A second line (the workspace passes the node's local remark); empty
    // counts as none.
    std::optional<QString> subtitle;
    std::optional<NodeSyncVisualState> syncState;
    // `unchanged` counts as none.
    std::optional<NodeDiffStatus> diffStatus;
    bool dimmed = false;
    bool alert = false;
    std::optional<QColor> accentColor;  // the button's border
    std::optional<QColor> fillColor;    // the button's background
    bool selected = false;
    bool showLocalFlag = false;
    bool locallyFlagged = false;
    bool lastTaught = false;
    // The warning messages of the node's issues, already collected (warnings
    // only, prefixed by their problem labels) by whoever validated the node.
    QStringList warnings;
    // The first tooltip line (the workspace passes the title as plain text);
    // empty counts as none.
    std::optional<QString> tooltip;
    bool fillWidth = false;
};

}  // namespace mindmap::cards
