#pragma once

#include "app/palette/workspace_command.h"
#include "spectrum_editor/session/context_menu/context_menu_registry.h"

#include <QPoint>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace editor {

// The target of every node command: the target frozen by an active hold,
// else the one set for a menu entry's enabled test, else the provider's, each
// looked up again in the spectrum in edit (none when the node is gone; its
// parent then is its first parent); with none of them, the workspace's
// selection as it is. A candidate is returned unchanged while the spectrum
// is loading. (ContextMenuTarget.resolveFor.)
[[nodiscard]] std::optional<ContextMenuTarget> resolveContextMenuTargetFor(const app::palette::CommandContext& context);

// The command's enabled test; a test that throws counts as disabled, so one
// faulty command leaves the menu usable.
[[nodiscard]] bool isCommandEnabledSafely(const app::palette::WorkspaceCommand& command,
                                          const app::palette::CommandContext& context);

// What a context menu offers its runner: hiding it (animated), completing
// once it is hidden.
class ContextMenuCloser {
public:
    virtual ~ContextMenuCloser() = default;
    virtual QCoro::Task<> hide() = 0;
};

// A menu entry was chosen: runs the command once per menu while holding the
// menu's target, after the menu has closed; nothing when a command of this
// menu already runs or another menu holds the target. The hold and the
// running mark end also when the command throws (the error propagates).
QCoro::Task<> runContextMenuCommand(QString commandId, int ticketId, ContextMenuCloser& menu,
                                    app::palette::CommandContext context);

// Opens the node context menu of its slot at `position` (a second menu
// closes the first; none while a hold is active) and completes once it has
// closed, dropping its ticket and target unless a command holds them.
QCoro::Task<> showNodeContextMenuOverlay(QWidget* context, Container& container, QPoint position, NodePtr node,
                                         NodePtr parent, QStringList hiddenActionIds = {});

// The menu's entries in their order; "node.pasteBoard.menu" names the
// submenu of the three staging commands.
[[nodiscard]] const QStringList& nodeContextMenuCommandIds();
[[nodiscard]] const QStringList& pasteBoardSubmenuCommandIds();

}  // namespace editor
