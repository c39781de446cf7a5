/*
 * Supplies the smallest inputs that a card test needs: a node without children or problems, a card
 * around it, and the blue theme in light and in dark. Each theme is built on first use and kept
 * until the program ends, so a test may hold on to the reference.
 */
#pragma once

#include "platform/ui/theme_presets.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"

namespace mindmap::cards::testing {

inline editor::NodePtr makeNode(const QString& title,
                                protocol::models::ServerNodeKind kind = protocol::models::ServerNodeKind::problem,
                                std::optional<std::int64_t> todoCount = std::nullopt) {
    return protocol::models::ServerNode::create(
        {.childrenIds = std::vector<protocol::Uuid>(), .title = title, .kind = kind, .todoCount = todoCount,
         .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>()});
}

inline const platform::ui::Theme& lightTheme() {
    static const auto theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light);
    return theme;
}

inline const platform::ui::Theme& darkTheme() {
    static const auto theme = platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::dark);
    return theme;
}

// Only the node is set; callbacks, mode and tooltip keep the card's defaults until a test assigns
// them.
inline MindmapNodeCard cardOf(const editor::NodePtr& node) {
    MindmapNodeCard card;
    card.node = node;
    return card;
}

}  // namespace mindmap::cards::testing
