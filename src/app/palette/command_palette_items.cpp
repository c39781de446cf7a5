/*
 * Turns the command registry into the two forms the palette's host uses: a map from key
 * combinations to command ids, and the sorted entries of the palette. The map comes through a
 * watcher, while the entries come from a plain read of the container. Both refer to a command by
 * its id, so neither keeps a pointer into the registry.
 */
#include "app/palette/command_palette_items.h"

#include "app/crash/crash_reporter.h"
#include "app/palette/command_registry.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"

#include <QDebug>

#include <algorithm>

namespace app::palette {

const QStringList& commandsHiddenFromPalette() {
    static const QStringList ids{QStringLiteral("node.pasteBoard.reference"),
                                 QStringLiteral("node.pasteBoard.saveAsDirect"),
                                 QStringLiteral("node.pasteBoard.saveAsAfterEdit")};
    return ids;
}

CommandPaletteConfig initCommandPaletteConfig(const QKeySequence& openKeys) {
    return {QString::fromUtf8(kCommandPaletteHint), openKeys, QKeySequence(Qt::Key_Escape), 150};
}

std::map<QKeySequence, RunWorkspaceCommandIntent> buildCommandShortcutBindings(
    platform::state::ProviderWatcher& watcher) {
    std::map<QKeySequence, RunWorkspaceCommandIntent> bindings;
    const auto registry = watcher.watch(commandRegistryProvider);
    for (const auto& command : registry.commands()) {
        if (!command.activator || command.activator->isEmpty()) continue;
        // try_emplace leaves an existing key alone: if two commands both claim Ctrl+P, the earlier
        // one in the registry stays.
        bindings.try_emplace(*command.activator, RunWorkspaceCommandIntent{command.id});
    }
    return bindings;
}

std::vector<CommandPaletteItem> buildCommandPaletteItems(platform::state::Container& container, QWidget* view) {
    const CommandContext context{&container, view};
    const auto registry = container.read(commandRegistryProvider);
    // These pointers serve only within this call; the entries below copy what they need.
    std::vector<const WorkspaceCommand*> listed;
    for (const auto& command : registry.commands()) {
        if (commandsHiddenFromPalette().contains(command.id)) continue;
        bool enabled = true;
        try {
            // A command without a test counts as enabled.
            enabled = !command.isEnabled || command.isEnabled(context);
        } catch (...) {
            qDebug().noquote() << QStringLiteral("[CommandPaletteHost] enabled test of %1 failed; left out").arg(command.id);
            app::crash::CrashReporter::recordError(std::current_exception());
            enabled = false;
        }
        if (enabled) listed.push_back(&command);
    }
    // By character codes, not by the locale's collation.
    std::stable_sort(listed.begin(), listed.end(), [](const WorkspaceCommand* a, const WorkspaceCommand* b) {
        // "Z" (90) comes before "a" (97); equal titles keep the registry's order, as the sort is
        // stable.
        return QString::compare(a->title, b->title, Qt::CaseSensitive) < 0;
    });
    std::vector<CommandPaletteItem> items;
    items.reserve(listed.size());
    for (const auto* command : listed) {
        CommandPaletteItem item;
        item.label = command->title;
        // The palette's search covers descriptions, so typing "ctrl" finds a command labelled
        // "Ctrl+K".
        item.description = command->shortcutLabel;
        // "Ctrl+K" becomes "Ctrl" and "K". An empty label is skipped, since splitting it would
        // give one blank key.
        if (command->shortcutLabel && !command->shortcutLabel->isEmpty())
            item.shortcut = command->shortcutLabel->split(QLatin1Char('+'));
        item.icon = command->icon;
        item.id = command->id;
        // Captures copies, as `command` is gone by the time the entry runs. The context still
        // holds plain pointers to the container and the view, so both must be alive then.
        item.onSelect = [id = command->id, context] {
            platform::async::startDetached(runWorkspaceCommand(id, context), QStringLiteral("CommandPalette.") + id);
        };
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace app::palette
