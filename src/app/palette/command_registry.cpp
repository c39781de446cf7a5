/*
 * Merges the commands of the registered scopes into one list and runs a command by its id.
 * Builders sit in one process-wide table keyed by scope. When the provider is built, the notifier
 * calls them in merge order and folds their commands together by id. Running a command reads that
 * merged registry from the caller's container, so a builder has to be registered before the
 * registry is built to be seen.
 */
#include "app/palette/command_registry.h"

#include "app/state/provider_catalogue.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"

#include <array>
#include <map>

namespace app::palette {

namespace {

// A function-local static is created on first use, so a registration made during static
// initialisation of another source file still finds a live map.
std::map<CommandScope, CommandScopeBuilder>& scopes() {
    static std::map<CommandScope, CommandScopeBuilder> registered;
    return registered;
}

constexpr std::array<CommandScope, 4> kMergeOrder{CommandScope::mindmap, CommandScope::node, CommandScope::editor,
                                                  CommandScope::global};

}  // namespace

CommandRegistry CommandRegistryNotifier::build() {
    auto ref = this->ref();
    CommandRegistry registry;
    // Order decides who wins a shared id: if mindmap gives a, b and global gives b, c, the result
    // is a, global's b, c.
    for (const auto scope : kMergeOrder) {
        const auto it = scopes().find(scope);
        // Uses find rather than operator[], which would insert an empty builder for a scope nobody
        // registered.
        if (it == scopes().end() || !it->second) continue;
        for (auto& command : it->second(ref)) registry.add(std::move(command));
    }
    return registry;
}

void CommandRegistry::add(WorkspaceCommand command) {
    for (auto& existing : commands_) {
        if (existing.id == command.id) {
            existing = std::move(command);
            return;
        }
    }
    commands_.push_back(std::move(command));
}

// The pointer aims into the vector, so a later add or the registry's end can invalidate it.
const WorkspaceCommand* CommandRegistry::find(const QString& id) const {
    for (const auto& command : commands_) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

bool hasCommandScope(CommandScope scope) { return scopes().contains(scope); }

void registerCommandScope(CommandScope scope, CommandScopeBuilder builder) {
    if (builder)
        scopes()[scope] = std::move(builder);
    else
        scopes().erase(scope);
}

const platform::state::NotifierProvider<CommandRegistryNotifier> commandRegistryProvider{
    QStringLiteral("commandRegistryProvider"), app::state::catalogueOptions("commandRegistryProvider")};

QCoro::Task<> runWorkspaceCommand(QString commandId, CommandContext context) {
    if (!context.container) throw platform::StateError(QStringLiteral("runWorkspaceCommand: no state container."));
    const auto registry = context.container->read(commandRegistryProvider);
    const auto* command = registry.find(commandId);
    if (!command || !command->execute) co_return;
    // A command without an isEnabled function counts as enabled.
    if (command->isEnabled && !command->isEnabled(context)) co_return;
    // A copy: the registry may be rebuilt while the command runs.
    const auto execute = command->execute;
    // The copied function and the by-value context live in this coroutine's frame, so both outlast
    // every suspension of the command.
    co_await execute(context);
}

}  // namespace app::palette
