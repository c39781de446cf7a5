#pragma once

#include "spectrum_editor/session/context_menu/context_menu_registry.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_rows.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/restore/node_snapshot_page.h"
#include "spectrum_editor/session/scope/node_embed_resolver.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

// The views of later subsystems that the workspace's flows open. Each owner
// registers its view here at start-up; a flow whose slot is empty fails with
// a platform::StateError naming the slot. Every view gets the widget it
// opens over and the state container around it.
namespace editor {

using platform::state::Container;

// The add-node sheet (position select and kind menu). Positions count from
// 1; `positionCount` is the number of existing places + 1, and the last one
// ("末尾") is preselected.
struct AddNodeSheetRequest {
    QWidget* context = nullptr;
    Container* container = nullptr;
    // "AddParentNodeBottomSheet", "AddRootNodeBottomSheet", or empty.
    QString routeName;
    int positionCount = 1;
    // The new node's initial child (the root that gains a parent).
    NodePtr initialChild;
    std::function<QCoro::Task<>(NodePtr node, int position)> onNewNode;
    // Absent: the sheet offers no existing node. The sheet's own context is
    // where a refused placement shows its message.
    std::function<QCoro::Task<>(NodePtr node, int position, QWidget* sheetContext)> onExistingNode;
};

// The node panel as a bottom sheet ("nodeButtomSheet").
struct NodePanelSheetRequest {
    QWidget* context = nullptr;
    Container* container = nullptr;
    QString routeName;
    NodePtr node;
    NodePtr parent;
};

// The node context menu's overlay: it shows the entries at the position and
// completes once it has closed. `bindCloser` takes the menu's close request
// as soon as the menu exists (a second menu closes this one through it).
struct NodeContextMenuRequest {
    QWidget* context = nullptr;
    Container* container = nullptr;
    int ticketId = 0;
    QPoint position;
    NodePtr node;
    NodePtr parent;
    QStringList hiddenActionIds;
    std::function<void(std::function<void()> requestClose)> bindCloser;
};

struct BranchDeleteSheetRequest {
    QWidget* context = nullptr;
    Container* container = nullptr;
    NodePtr node;
    bool showTrashOption = false;
    // "移除节点": applies the sheet's options; the sheet's context is passed
    // so that the flow can return to the editor page from it.
    std::function<QCoro::Task<>(QWidget* sheetContext)> onRemove;
};

struct BlockingReferencesRequest {
    QWidget* context = nullptr;
    Container* container = nullptr;
    NodePtr node;
    std::vector<ContentRefPtr> references;
    std::int64_t spectrumId = 0;
    std::shared_ptr<const MindMapIndex> index;
};

// Where a permanent delete is confirmed from.
enum class PermanentDeleteSource { stagingLibrary, trash };
struct PermanentDeleteConfirmRequest {
    QWidget* context = nullptr;
    Container* container = nullptr;
    NodePtr node;
    PermanentDeleteSource source = PermanentDeleteSource::stagingLibrary;
};

struct WorkspaceViewSlots {
    using PageBuilder = std::function<QWidget*(Container& container, const NodeEditorRoute& route)>;
    PageBuilder nodeEditPage;
    PageBuilder childNodeEditorPage;
    std::function<QCoro::Task<>(AddNodeSheetRequest)> addNodeSheet;
    std::function<QCoro::Task<>(NodePanelSheetRequest)> nodePanelSheet;
    std::function<QCoro::Task<>(NodeContextMenuRequest)> nodeContextMenu;
    // The staging library dialog, told whether its help was just shown.
    std::function<QCoro::Task<>(QWidget* context, Container& container, bool helpShown)> pasteBoardDialog;
    // The first-open help; its "我知道了" awaits `acknowledge` and closes.
    std::function<QCoro::Task<>(QWidget* context, std::function<QCoro::Task<>()> acknowledge)> pasteBoardHelp;
    // "警告" / "在此操作之前，您必须先同步题谱"; its "同步" awaits `sync` with
    // the dialog's context and closes.
    std::function<QCoro::Task<>(QWidget* context, std::function<QCoro::Task<>(QWidget* dialogContext)> sync)>
        syncRequiredDialog;
    std::function<QCoro::Task<>(BranchDeleteSheetRequest)> deleteOptionsSheet;
    std::function<QCoro::Task<>(BlockingReferencesRequest)> blockingReferencesDialog;
    // The confirmation before a permanent delete (and, for a branch with
    // unreferenced nodes, the way to the branch usage sheet); true confirms.
    std::function<QCoro::Task<bool>(PermanentDeleteConfirmRequest)> confirmPermanentDelete;
    // "PasteBoardAddNodeBottomSheet".
    std::function<QCoro::Task<>(QWidget* context, Container& container)> pasteBoardAddNodeSheet;
    // The staging-library picker: the chosen node, or none.
    std::function<QCoro::Task<NodePtr>(QWidget* context, Container& container)> pasteBoardPicker;
    std::function<QCoro::Task<>(QWidget* context, Container& container)> todoListDialog;
    std::function<QCoro::Task<>(QWidget* context, Container& container, std::int64_t spectrumProductId)>
        errataPublishDialog;
    // The "编辑" beside a node preview (the child node page's header item, for
    // the preview handle that page gives its items): it opens the previewed
    // node in the node editor and saves it into the spectrum in edit.
    std::function<QWidget*(Container& container, const std::any& preview)> previewedNodeEditButton;
    // The node's device-local remark field ("本机备忘（可选）") under the
    // content-scope notes, for the spectrum and the node (the node editor
    // shell); empty: the notes stand alone.
    std::function<QWidget*(Container& container, std::int64_t spectrumId, NodePtr node)> localMemoField;
    // The node's snapshot page ("回溯快照", "同步快照", "当前编辑"), whose own back
    // action closes it.
    std::function<QWidget*(Container& container, const NodeSnapshotPageRequest& request)> nodeSnapshotPage;
    // The drawer's body: the heading "快捷操作" over the rows it is given; a
    // row's action is run with the body.
    std::function<QWidget*(Container& container, std::vector<MindmapDrawerRow> rows)> mindmapDrawerBody;
    // The understanding-path preview of the index.
    std::function<QCoro::Task<>(QWidget* context, Container& container, std::shared_ptr<const MindMapIndex> index)>
        understandingPathPreview;
    // "使用思路": how a spectrum is built.
    std::function<QCoro::Task<>(QWidget* context, Container& container)> buildingHelpDialog;
    std::function<QCoro::Task<>(QWidget* context, Container& container)> aiDraftDialog;
    // The publish dialog; its owner invalidates the author's spectrum list
    // after a publication.
    std::function<QCoro::Task<>(QWidget* context, Container& container, SpectrumPtr spectrum)> publishDialog;
    // A node reference's view in a node editor; empty: the embed's own chip.
    std::function<std::unique_ptr<platform::richtext::EmbedView>(
        Container& container, NodeReferenceViewRequest request, const platform::richtext::EmbedViewContext& context)>
        nodeReferenceView;
};

[[nodiscard]] WorkspaceViewSlots& workspaceViewSlots();

// The slot's value; a platform::StateError "<name> is not registered" when
// it is empty.
template <class Slot>
const Slot& requireSlot(const Slot& slot, const char* name);

void throwEmptySlot(const char* name);

template <class Slot>
const Slot& requireSlot(const Slot& slot, const char* name) {
    if (!slot) throwEmptySlot(name);
    return slot;
}

// Whether a guide is done, and marking it done: registered by the node edit
// pages' guide controller. Without it every guide counts as done.
struct UserGuideStatus {
    std::function<QCoro::Task<bool>(Container& container, QString guideId)> isGuideDone;
    std::function<QCoro::Task<>(Container& container, QString guideId)> markGuideCompleted;
};
[[nodiscard]] UserGuideStatus& userGuideStatus();

}  // namespace editor
