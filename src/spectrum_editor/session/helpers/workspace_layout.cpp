/*
 * Reads the stored layout name and split ratios, writes the ratios back as text, and overlays what
 * was read on a current state. Both parsers answer none for text they can't use, and copyWith
 * takes none as keep the present value, so one bad entry never disturbs the other.
 */
#include "spectrum_editor/session/helpers/workspace_layout.h"

#include "platform/json/json.h"
#include "platform/json/json_text.h"

namespace editor {

using platform::json::Json;

WorkspaceLayoutState WorkspaceLayoutState::copyWith(std::optional<WorkspaceLayout> nextLayout,
                                                    std::optional<std::vector<double>> nextRatios) const {
    return {nextLayout.value_or(layout), nextRatios ? std::move(*nextRatios) : splitRatios};
}

std::optional<WorkspaceLayout> parseWorkspaceLayout(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) return std::nullopt;
    // The older name must be caught before the final none, or a user with "triple" stored would
    // keep whatever layout is current instead of dual.
    if (*stored == QStringLiteral("triple")) return WorkspaceLayout::dual;
    if (*stored == QStringLiteral("single")) return WorkspaceLayout::single;
    if (*stored == QStringLiteral("dual")) return WorkspaceLayout::dual;
    return std::nullopt;
}

std::optional<std::vector<double>> parseSplitRatios(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) return std::nullopt;
    try {
        const Json value = platform::json::parse(platform::json::toStdString(*stored));
        if (!value.is_array()) return std::nullopt;
        std::vector<double> ratios;
        for (const auto& element : value) {
            // One element that is no number rejects the whole array: [0.4, "x"] gives none, not a
            // shortened list. An empty array passes and replaces the current ratios with an empty
            // list.
            if (!element.is_number()) return std::nullopt;
            ratios.push_back(element.get<double>());
        }
        return ratios;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString encodeSplitRatios(const std::vector<double>& ratios) {
    Json list = Json::array();
    for (const double ratio : ratios) list.push_back(ratio);
    return platform::json::toQString(platform::json::encode(list));
}

WorkspaceLayoutState applyStoredLayout(const WorkspaceLayoutState& current, const std::optional<QString>& storedLayout,
                                       const std::optional<QString>& storedRatios) {
    // With "single" stored and no ratios, a state of dual and {0.42, 0.58} becomes single with
    // {0.42, 0.58}.
    return current.copyWith(parseWorkspaceLayout(storedLayout), parseSplitRatios(storedRatios));
}

}  // namespace editor
