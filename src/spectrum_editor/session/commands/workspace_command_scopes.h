#pragma once

#include "app/palette/workspace_command.h"

#include <vector>

namespace platform::state {
class Ref;
}

// The workspace's 23 commands in their four registries (mind map, node,
// editor, global). Enabled tests read the providers' current state every
// time they are asked.
namespace editor {

[[nodiscard]] std::vector<app::palette::WorkspaceCommand> mindmapCommands();
[[nodiscard]] std::vector<app::palette::WorkspaceCommand> nodeCommands();
// Holds "node.save" too.
[[nodiscard]] std::vector<app::palette::WorkspaceCommand> editorCommands();
[[nodiscard]] std::vector<app::palette::WorkspaceCommand> globalCommands();

// Registers the four scopes with the command registry (at start-up, from
// the editing session's installation).
void registerWorkspaceCommandScopes();

}  // namespace editor
