#pragma once

#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/index/mind_map_edge.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace app::dialogs {
class PageContext;
}
namespace editor {
class EditMindmapNotifier;
}
namespace platform::state {
class Container;
}

// The structure edits the add sheets and the node pages end in, each one
// undoable step of the spectrum in edit.
namespace editor {

using platform::state::Container;

// Puts an existing node (usually from the staging library) under `parent`,
// or among the roots without one, at a 1-based position, after the
// placement check; a refusal shows "非法操作" with its reason over
// `context` and changes nothing. The node leaves the staging library.
// True when placed.
bool placeExistingNode(Container& container, const NodePtr& parent, const NodePtr& node, QWidget* context,
                       int position);

// A new parent above a root, in the root's place.
void addParentAbove(Container& container, const NodePtr& newParent, const NodePtr& root, const MindMapEdge& rootEntry);

// Writes an edited node back (its children as the state holds them now),
// with its flows reconciled into the snapshot's.
void applyNodeEditResult(Container& container, const NodePtr& node, bool confirm, const std::vector<FlowPtr>& flows);
// The same on the notifier, with the problem id mapping of its container.
void applyNodeEditResult(EditMindmapNotifier& notifier, const app::state::ProblemIdMapping& mapping, const NodePtr& node,
                         bool confirm, const std::vector<FlowPtr>& flows);

inline constexpr char16_t kFlowMustFixToast[] = u"途衡存在须修复项，无法保存：";
inline constexpr char16_t kFlowMustFixError[] = u"途衡存在须修复项，无法保存";

// Commits a node edit session: checks the flows (a must-fix item toasts
// and fails with the state error "途衡存在须修复项，无法保存", applying
// nothing), writes the node back and saves locally and silently (in the
// errata mode only the unsaved mark is cleared).
QCoro::Task<> saveNodeEditSession(Container& container, NodePtr node, std::vector<FlowPtr> flows,
                                  std::shared_ptr<app::dialogs::PageContext> page = {});

// In the errata mode a commit leaves no unsaved mark, since nothing is saved
// locally there.
void clearUnsavedFlagUnlessCapable(Container& container);

}  // namespace editor
