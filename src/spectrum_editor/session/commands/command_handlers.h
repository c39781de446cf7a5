#pragma once

#include "app/palette/workspace_command.h"
#include "spectrum_editor/session/common/records.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace app::dialogs {
class PageContext;
}

// The actions behind the global, editor, node and mind-map commands that are
// not flows of their own (deletion and the staging library have theirs).
namespace editor {

using app::palette::CommandContext;

[[nodiscard]] std::shared_ptr<app::dialogs::PageContext> pageOf(const CommandContext& context);

// "global.openCommandPalette": the palette around the view; nothing without.
QCoro::Task<> openCommandPaletteCommand(CommandContext context);
// "global.toggleLayout": single <-> dual (the stored layout first); back to
// single also puts the right pane into edit mode.
QCoro::Task<> toggleWorkspaceLayout(CommandContext context);
// "global.undo" / "global.redo": the focused scope's history.
QCoro::Task<> undoRedoByFocusScope(CommandContext context, bool redo);
// "editor.insertMath": the formula dialog for the focused editor.
QCoro::Task<> insertMathCommand(CommandContext context);

// "node.edit": the node edit page for the target; its commit is written
// back through saveNodeEditSession.
QCoro::Task<> openNodeEditorForTarget(CommandContext context);
// "node.addChild": the add-node sheet under the target (not for a section).
QCoro::Task<> openAddChildSheet(CommandContext context);
// "node.addParent" and the node panel's "为该根节点增加父级": a new parent
// above a root.
QCoro::Task<> openAddParentSheet(QWidget* context, platform::state::Container& container, NodePtr root);
// "mindmap.addRootNode": the add-root sheet, not awaited.
QCoro::Task<> openAddRootNodeCommand(CommandContext context);
// "mindmap.toggleShowIndex".
QCoro::Task<> toggleShowNodeIndex(CommandContext context);

}  // namespace editor
