#pragma once

#include "protocol/wire_enum.h"

#include <QString>

#include <optional>
#include <vector>

namespace editor {

LORVAN_ENUM(WorkspaceLayout, single, dual)

inline constexpr char kWorkspaceLayoutKey[] = "workspace_layout_v1";
inline constexpr char kWorkspaceSplitRatiosKey[] = "workspace_split_ratios_v1";

// One pane or two, and the share of each pane.
struct WorkspaceLayoutState {
    WorkspaceLayout layout = WorkspaceLayout::dual;
    std::vector<double> splitRatios{0.42, 0.58};

    [[nodiscard]] WorkspaceLayoutState copyWith(std::optional<WorkspaceLayout> layout,
                                                std::optional<std::vector<double>> splitRatios) const;

    friend bool operator==(const WorkspaceLayoutState&, const WorkspaceLayoutState&) = default;
};

// "single" or "dual" exactly (case matters); the older "triple" reads as
// dual; anything else is none.
[[nodiscard]] std::optional<WorkspaceLayout> parseWorkspaceLayout(const std::optional<QString>& stored);
// A JSON array of numbers as doubles, in order; the count and the values are
// not checked. Anything else is none.
[[nodiscard]] std::optional<std::vector<double>> parseSplitRatios(const std::optional<QString>& stored);
[[nodiscard]] QString encodeSplitRatios(const std::vector<double>& ratios);

// The state after reading the stored values: each stored value that reads
// replaces the current one.
[[nodiscard]] WorkspaceLayoutState applyStoredLayout(const WorkspaceLayoutState& current,
                                                     const std::optional<QString>& storedLayout,
                                                     const std::optional<QString>& storedRatios);

}  // namespace editor
