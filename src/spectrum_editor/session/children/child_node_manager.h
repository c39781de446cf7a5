#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace app::dialogs {
class PageContext;
}
namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace editor {

using platform::state::Container;

// What a new child's editor page gets as its extra value: the seed it starts
// with, the parent and the parent's draft, and its first problems.
struct NewChildNodeRequest {
    std::shared_ptr<NodeEditSeed> seed;
    NodePtr parent;
    NodePtr parentDraft;
    std::vector<ProblemPtr> problems;
};

enum class ChildStructureChange { add, remove };
// "子节点结构已记入题谱", once per node and kind for the whole run.
void showChildStructureToast(app::dialogs::PageContext& page, ChildStructureChange kind, const Uuid& nodeId);

// One child as the section lists it.
struct ChildNodeRow {
    NodePtr node;
    // A link still pending in a session or a pending node of the snapshot.
    bool pending = false;
    // The body already holds a reference to it.
    bool introduced = false;
};

// The child-node section of a node editor ("子节点管理") without its view:
// the managed node's children as its open session sees them, and adding,
// taking from the staging library, opening, previewing, removing,
// introducing and locating them. Inside the flow editor's child-reference
// sheet (`embedded`) every structural change is recorded into the spectrum
// at once and said so. Every step after a wait stops quietly once the page
// is gone.
//
// Shared: each operation keeps the manager alive until it ends, so a view
// that goes away meanwhile never leaves a flow on a freed manager.
class ChildNodeManager : public std::enable_shared_from_this<ChildNodeManager> {
public:
    [[nodiscard]] static std::shared_ptr<ChildNodeManager> create(
        Container& container, NodePtr managedNode, PreviewContentArgs args,
        std::shared_ptr<platform::richtext::RichTextController> body, bool embedded,
        std::shared_ptr<app::dialogs::PageContext> page);

    [[nodiscard]] std::vector<ChildNodeRow> children() const;
    // New and taken children go in at this 1-based place: the draft's child
    // count + 1.
    [[nodiscard]] int childOrdinal() const;
    // Section nodes get none of the new-node entries.
    [[nodiscard]] bool offersNewNodes() const;
    // Introducing and locating need a body editor and a page of its own.
    [[nodiscard]] bool offersBodyReferences() const { return body_ && !embedded_; }
    [[nodiscard]] QString emptyText() const;
    // The wide workspace (at least 1100 wide, not embedded) opens children in
    // its right pane.
    [[nodiscard]] bool isWide() const;

    QCoro::Task<> addNewChild(models::ServerNodeKind kind);
    QCoro::Task<> takeFromPasteBoard();
    // The child's editor at `problemIndex` (else the arguments' first
    // problem); `closeFirst` closes the page on top first.
    QCoro::Task<> editChild(NodePtr child, bool closeFirst = false, std::optional<int> problemIndex = std::nullopt);
    // The child's preview (its page, with "编辑" at the problem on show, or
    // the wide workspace's right pane).
    QCoro::Task<> previewChild(NodePtr child);
    QCoro::Task<> removeChild(NodePtr child);
    void introduceChild(const NodePtr& child);
    void locateChild(const NodePtr& child);
    // The reference block for the node at the caret (a selection is
    // replaced), the caret after it; nothing without a body editor.
    void insertReferenceEmbed(const NodePtr& child);

private:
    ChildNodeManager(Container& container, NodePtr managedNode, PreviewContentArgs args,
                     std::shared_ptr<platform::richtext::RichTextController> body, bool embedded,
                     std::shared_ptr<app::dialogs::PageContext> page);

    [[nodiscard]] QWidget* context() const;
    [[nodiscard]] bool shown() const;
    [[nodiscard]] NodePtr draft() const;
    [[nodiscard]] std::shared_ptr<const MindMapIndex> index() const;
    [[nodiscard]] bool isStructural() const;
    [[nodiscard]] PreviewContentArgs argsFor(const NodePtr& node) const;
    void afterStructureChange(ChildStructureChange kind);
    // The managed node's own session seed, or null.
    [[nodiscard]] std::shared_ptr<NodeEditSeed> managedSeed() const;
    // The commits of the editors the manager opens.
    QCoro::Task<> commitNewChild(NodeEditResult result, std::shared_ptr<NodeEditSeed> seed,
                                 std::shared_ptr<NodePtr> saved, bool structural);
    QCoro::Task<> commitEditedChild(NodeEditResult result, bool linkOnly);
    // A child's seed merged into the managed node's draft, after the flow
    // check; nothing when the check blocks or the node has no open draft.
    void mergeIntoManagedDraft(NodeEditSeed childSeed);

    Container* container_;
    NodePtr managed_;
    PreviewContentArgs args_;
    std::shared_ptr<platform::richtext::RichTextController> body_;
    bool embedded_;
    std::shared_ptr<app::dialogs::PageContext> page_;
};

}  // namespace editor
