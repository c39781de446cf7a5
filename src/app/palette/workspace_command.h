#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

namespace app::palette {

// Who runs a command: the state container it reads, and the view it was
// started from. Made by the caller for each use.
struct CommandContext {
    platform::state::Container* container = nullptr;
    QPointer<QWidget> view;
};

// One command of the editor workspace.
struct WorkspaceCommand {
    QString id;
    QString title;
    // An icon of the kit's icon font, by name.
    QString icon;
    // Key names joined by "+", as shown ("Cmd+Shift+Z").
    std::optional<QString> shortcutLabel;
    std::optional<QKeySequence> activator;
    std::function<bool(const CommandContext&)> isEnabled;
    std::function<QCoro::Task<>(const CommandContext&)> execute;
};

}  // namespace app::palette
