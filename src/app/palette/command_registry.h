#pragma once

#include "app/palette/workspace_command.h"
#include "platform/state/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace app::palette {

// The four registries the workspace's commands come from, in merge order.
enum class CommandScope { mindmap, node, editor, global };

// The commands of every scope, in the order their ids first appear; a later
// scope's command replaces an earlier one of the same id in its place.
class CommandRegistry {
public:
    void add(WorkspaceCommand command);

    [[nodiscard]] const WorkspaceCommand* find(const QString& id) const;
    [[nodiscard]] const std::vector<WorkspaceCommand>& commands() const { return commands_; }

private:
    std::vector<WorkspaceCommand> commands_;
};

// Gives one scope's commands; it may watch providers, and the registry is
// built again when they change.
using CommandScopeBuilder = std::function<std::vector<WorkspaceCommand>(platform::state::Ref& ref)>;

// The subsystem that owns a scope registers its builder at start-up (an
// empty function removes it). Containers built afterwards see it.
void registerCommandScope(CommandScope scope, CommandScopeBuilder builder);
[[nodiscard]] bool hasCommandScope(CommandScope scope);

// Merges the registered scopes; built again when what they watch changes,
// and let go once nothing watches it.
class CommandRegistryNotifier : public platform::state::Notifier<CommandRegistry> {
public:
    CommandRegistry build() override;
};

extern const platform::state::NotifierProvider<CommandRegistryNotifier> commandRegistryProvider;

// Runs the command when it is registered and enabled in `context`, and waits
// for it; does nothing otherwise. Errors of the command reach the caller.
[[nodiscard]] QCoro::Task<> runWorkspaceCommand(QString commandId, CommandContext context);

}  // namespace app::palette
