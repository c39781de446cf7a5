#pragma once

#include "spectrum_editor/session/history/structure_edit.h"

#include <optional>
#include <variant>
#include <vector>

namespace editor {

class EditMindmapState;

// The structure layers a branch can come back from: the previous version
// (the rollback view's) and the remote baseline.
struct SnapshotLayers {
    std::optional<std::vector<NodePtr>> previousNodes;
    std::optional<std::vector<Uuid>> previousRootOrder;
    std::vector<NodePtr> baselineNodes;
    std::vector<Uuid> baselineRootOrder;

    // The loaded record's previous layer and the state's baseline.
    [[nodiscard]] static SnapshotLayers of(const EditMindmapState& state, const models::EditSpectrum* loaded);
};

struct BranchRestore {
    StructureEdit edit;
    // The branch's ids: the caller takes them out of the staging library
    // before applying the edit.
    std::vector<Uuid> branchIds;
};

enum class BranchRestoreRefusal {
    // "未找到该节点的快照数据"
    notInAnyLayer,
    // "非法操作" / "存在循环引用或重复子节点": putting the links back would close a
    // cycle with the current structure; nothing changes.
    wouldCloseCycle,
};

// The toast texts of a branch restore.
inline constexpr char16_t kNoSnapshotDataText[] = u"未找到该节点的快照数据";
inline constexpr char16_t kBranchRestoredText[] = u"已恢复该节点分支";
inline constexpr char16_t kCycleRefusalText[] = u"存在循环引用或重复子节点";

// Puts the node's branch back from the previous layer (when the node is
// there) or the baseline: the branch is the node and what it reaches through
// the layer, breadth-first, each id once; the nodes the current list lacks
// are appended (keeping only children that name a node), the layer's links
// put back at their places, and the node under its layer parent (or the
// parent it was detached from), else among the roots. The branch leaves the
// trash and counts as changed.
[[nodiscard]] std::variant<BranchRestore, BranchRestoreRefusal> restoreBranchEdit(const EditMindmapState& state,
                                                                                  const SnapshotLayers& layers,
                                                                                  const IdSet& detachedIds,
                                                                                  const Uuid& nodeId);

}  // namespace editor
