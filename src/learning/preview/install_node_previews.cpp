/*
 * Plugs this library's previews into the hooks that the node editor and the workspace expose, so
 * those can show previews without naming the widgets here. One call registers the content loader
 * and assigns the view factories. Each factory returns a new widget without a parent, which its
 * caller has to place. The workspace passes preview arguments around as std::any, and previewOf
 * turns them back into a PreviewArgsPtr.
 */
#include "learning/preview/install_node_previews.h"

#include "learning/preview/author_node_preview_args.h"
#include "learning/preview/edit_previewed_node_button.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/node_preview_panel.h"
#include "learning/preview/node_snapshot_history_page.h"
#include "learning/preview/preview_content_state.h"
#include "node_editor/panel/node_preview_header_view.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

namespace learning::preview {

namespace {

// The cast needs exactly a PreviewArgsPtr; an empty handle or another type gives null. A button
// built on null does nothing when clicked, since openPreviewForArgs returns early without args.
PreviewArgsPtr previewOf(const std::any& handle) {
    const auto* args = std::any_cast<PreviewArgsPtr>(&handle);
    return args ? *args : nullptr;
}

}  // namespace

// The slots are plain assignments, so a second call replaces the factories set by the first.
void installNodePreviews() {
    node_editor::registerPreviewContentLoader(std::make_shared<SourcePreviewContentLoader>());
    node_editor::nodePreviewPaneFactory() = [](platform::state::Container& container,
                                               const editor::PreviewContentArgs& args) -> QWidget* {
        auto* area = new platform::ui::ScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(new NodePreviewPanel(container, authorNodePreviewArgs(container, args)));
        return area;
    };
    auto& viewSlots = editor::workspaceViewSlots();
    viewSlots.childNodeEditorPage = [](platform::state::Container& container, const editor::NodeEditorRoute& route) -> QWidget* {
        auto args = authorNodePreviewArgs(container, route.args);
        NodePreviewActions actions;
        // The header items get the same args pointer as the page's panel, so an edit button made
        // from them builds its preview key from that pointer. The lambda must copy args before the
        // next statement moves them into the page. Without headerItems, actions stays empty and
        // the header gets no extra views.
        if (route.headerItems)
            actions = [&container, items = route.headerItems, args] { return items(container, std::any(args)); };
        return new NodePreviewPage(container, std::move(args), std::move(actions));
    };
    viewSlots.previewedNodeEditButton = [](platform::state::Container& container, const std::any& preview) -> QWidget* {
        return new EditPreviewedNodeButton(container, previewOf(preview));
    };
    viewSlots.nodeSnapshotPage = [](platform::state::Container& container,
                                const editor::NodeSnapshotPageRequest& request) -> QWidget* {
        return new NodeSnapshotHistoryPage(container, request);
    };
}

}  // namespace learning::preview
