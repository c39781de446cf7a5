#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/edits/snapshot_layer.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace platform::state {
class Container;
}

// The rollback view's two restores, each one undoable step of the spectrum
// in edit. Toasts go over `context` while it is shown.
namespace editor {

using platform::state::Container;

class EditMindmapState;

// The loaded spectrum's id, else the staging library's.
[[nodiscard]] std::int64_t spectrumIdOfState(Container& container, const EditMindmapState& state);

inline constexpr char16_t kSnapshotOfDeletedNodeText[] = u"已删除节点暂不支持继承快照";
inline constexpr char16_t kIllegalOperationTitle[] = u"非法操作";

// The node's content from the chosen layer, read through the registered
// SnapshotContentSource (a platform::StateError naming it when none is
// registered). A node no longer in the spectrum in edit: the toast
// "已删除节点暂不支持继承快照", nothing changes. A failed fetch reaches the
// caller and changes nothing; so does a context that went away meanwhile.
QCoro::Task<> restoreNodeFromSnapshot(QWidget* context, Container& container, NodePtr node, SnapshotLayer layer,
                                      bool rollbackView);

// The node's branch back from the previous layer (when it holds the node)
// or the baseline. Refused ("未找到该节点的快照数据", or "非法操作" /
// "存在循环引用或重复子节点" for links that would close a cycle): a toast,
// and neither the structure nor the staging library changes. Applied: the
// branch's ids leave the staging library, the edit is made and
// "已恢复该节点分支" shows. True when applied.
bool restoreBranchFromSnapshot(QWidget* context, Container& container, const NodePtr& node);

}  // namespace editor
