#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/common/records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

namespace platform::state {
class Container;
}

// Deleting a node never destroys data: the node is unlinked from the place
// the author chose, and its unreferenced branch may go to the staging
// library or the trash, both kept with the spectrum in edit.
namespace editor {

class EditMindmapState;
using platform::state::Container;

// The two options of the delete sheet; setting one on sets the other off.
struct BranchDeleteState {
    bool referenceToPasteBoard = true;
    bool backupToTrash = false;
    friend bool operator==(const BranchDeleteState&, const BranchDeleteState&) = default;
};

inline constexpr char16_t kReferenceToPasteBoardLabel[] = u"引用至暂存库并移除";
inline constexpr char16_t kBackupToTrashLabel[] = u"删除并备份至垃圾箱";

class BranchDeleteNotifier : public platform::state::Notifier<BranchDeleteState> {
public:
    BranchDeleteState build() override { return {}; }
    void setReferenceToPasteBoard(bool on);
    void setBackupToTrash(bool on);
    [[nodiscard]] BranchDeleteState current() const { return state(); }
};

extern const platform::state::NotifierProvider<BranchDeleteNotifier> branchDeleteProvider;

// The references that keep the node from being deleted under `parent`: those
// of the snapshot from the parent's problems and those in the parent's own
// problem content, not dirty, merged by (referencing content, node) in
// first-seen order.
[[nodiscard]] std::vector<ContentRefPtr> findBlockingProblemContentRefs(const EditMindmapState& state,
                                                                        const models::ServerNode& node,
                                                                        const models::ServerNode& parent);

struct BranchRemoval {
    bool backupToTrash = false;
    bool referenceToPasteBoard = false;
    NodePtr node;
    bool inStagingLibrary = false;
    bool singleParent = true;
    NodePtr parent;
    // Where "没有可回收的节点" shows.
    QPointer<QWidget> context;
};

// Unlinks the node as one undoable step: a single-parent node takes the
// plan's unreferenced branch out (into the trash when asked and the node is
// not staged); for a node with several parents only this link goes. Then
// stages the node when asked and it is not staged yet. Nothing removable:
// the toast "没有可回收的节点" and no change.
QCoro::Task<> applyBranchRemoval(Container& container, BranchRemoval removal);

// The whole deletion of "node.delete" and of the node panel: blocking
// references stop it with their dialog; a staged node is removed at once
// with the last options; otherwise the options sheet opens (not awaited).
// Nothing while the spectrum in edit is loading.
QCoro::Task<> deleteBranchFlow(QWidget* context, NodePtr node, NodePtr parent, Container& container,
                               bool popAfter = false);

}  // namespace editor
