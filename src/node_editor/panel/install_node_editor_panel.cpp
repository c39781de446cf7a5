/*
 * Fills the workspace's slots with factories for this module's widgets, its to-do dialog and its
 * node warnings. No view is built here: the lambdas capture nothing and work from the container,
 * ids and state passed at call time. The slots are plain assignments, so they serve requests made
 * after this has run, and a second run puts equal factories in their place.
 */
#include "node_editor/panel/install_node_editor_panel.h"

#include "node_editor/panel/node_editor_panel.h"
#include "node_editor/panel/node_save_sync_bar.h"
#include "node_editor/panel/node_warnings.h"
#include "node_editor/validation/node_validation.h"
#include "node_editor/shell/local_node_marks.h"
#include "node_editor/shell/moderation_failure_banner.h"
#include "node_editor/shell/todo_list_dialog.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/views/mindmap/workspace/node_panel_sheet.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

namespace node_editor {

void installNodeEditorPanel() {
    auto& pageSlots = workspace::workspacePageSlots();
    // The widgets from these factories are made without a parent, so the caller has to place them
    // in a parent or delete them.
    pageSlots.nodeEditorPanel = [](platform::state::Container& container) -> QWidget* {
        return new NodeEditorPanel(container);
    };
    pageSlots.saveSyncBar = [](platform::state::Container& container, bool compact) -> QWidget* {
        return new NodeSaveSyncBar(container, compact);
    };
    pageSlots.moderationBanner = [](platform::state::Container& container) -> QWidget* {
        return new ModerationFailureBanner(container);
    };
    // The accessor hands out the stored factory itself, so assigning to its result replaces it.
    // The row takes the node id as text.
    workspace::nodeIdentityRowFactory() = [](platform::state::Container& container, std::int64_t spectrumId,
                                             const editor::Uuid& nodeId) -> QWidget* {
        return new NodeIdentityRow(container, spectrumId, nodeId.toString());
    };
    auto& viewSlots = editor::workspaceViewSlots();
    viewSlots.todoListDialog = [](QWidget* context, platform::state::Container& container) {
        return showTodoListDialog(context, container);
    };
    // The remark under the content-scope notes is the node's device-local memo.
    viewSlots.localMemoField = [](platform::state::Container& container, std::int64_t spectrumId,
                                  editor::NodePtr node) -> QWidget* {
        // Without a node there is no memo to show, and the caller gets null instead of a widget.
        return node ? new LocalNodeMemoHost(container, spectrumId, node->id().toString()) : nullptr;
    };
    // A card's warnings are the panel's, each behind its problem's prefix.
    workspace::nodeWarningSource() = [](platform::state::Container& container, const editor::EditMindmapState& state,
                                        const std::shared_ptr<const editor::MindMapIndex>& index,
                                        const editor::NodePtr& node) {
        QStringList messages;
        // Both pointers are dereferenced below, so a missing index or node gives an empty list,
        // the same as a node without warnings.
        if (!index || !node) return messages;
        // The prefixes are worked out once for the node and shared by its issues.
        const auto prefixes = problemTitlePrefixesOf(*node);
        for (const auto& issue : nodeWarningsIn(container, state, *index, *node))
            messages << shownIssueMessage(issue, prefixes);
        return messages;
    };
}

}  // namespace node_editor
