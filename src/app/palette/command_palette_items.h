#pragma once

#include "app/palette/workspace_command.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace app::palette {

// What a key combination of a command stands for.
struct RunWorkspaceCommandIntent {
    QString commandId;
    friend bool operator==(const RunWorkspaceCommandIntent&, const RunWorkspaceCommandIntent&) = default;
};

// One entry of the palette.
struct CommandPaletteItem {
    enum class Kind { single };

    QString label;
    std::optional<QString> description;
    std::optional<QStringList> shortcut;
    QString icon;
    qreal iconSize = 18;
    QString id;
    Kind kind = Kind::single;
    std::function<void()> onSelect;
};

struct CommandPaletteConfig {
    QString hintText;
    QKeySequence openKeys;
    QKeySequence closeKeys;
    int transitionMs = 150;
};

inline constexpr char kCommandPaletteHint[] = "输入命令...";

// Commands the palette never lists (a key combination still runs them).
[[nodiscard]] const QStringList& commandsHiddenFromPalette();

// The palette's settings for the key set that opens it.
[[nodiscard]] CommandPaletteConfig initCommandPaletteConfig(const QKeySequence& openKeys);

// Key combination -> intent, in the registry's order; the first command that
// claims a combination keeps it. Watches the registry through `watcher`.
[[nodiscard]] std::map<QKeySequence, RunWorkspaceCommandIntent> buildCommandShortcutBindings(
    platform::state::ProviderWatcher& watcher);

// The entries of the commands enabled now, sorted by the titles' character
// codes. A command whose enabled test throws is left out and recorded with
// the crash reporter, so that one faulty command leaves the rest usable.
[[nodiscard]] std::vector<CommandPaletteItem> buildCommandPaletteItems(platform::state::Container& container,
                                                                       QWidget* view);

}  // namespace app::palette
