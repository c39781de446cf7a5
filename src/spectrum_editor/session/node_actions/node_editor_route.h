#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"
#include "spectrum_editor/session/node_sessions/preview_content_args.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

namespace editor {

class EditMindmapState;

// The arguments for a node of the state (the state's index and spectrum id).
[[nodiscard]] PreviewContentArgs buildPreviewContentArgs(const EditMindmapState& state, std::int64_t spectrumId,
                                                         const NodePtr& node, int problemIndex = 0);

// A confirmed edit: the edited node and what its session gathered
// meanwhile (the flows the editors produced), and the way to empty the
// session's seed once the edit is written back.
struct NodeEditResult {
    NodePtr node;
    std::vector<FlowPtr> solutionFlows;
    // Children the editor created that the structure does not hold yet.
    std::vector<Uuid> pendingChildLinks;
    std::function<void()> clearSeed;
};
using NodeEditCommit = std::function<QCoro::Task<>(NodeEditResult)>;

// What the node edit page's slot builds its page from.
struct NodeEditorRoute {
    PreviewContentArgs args;
    NodeEditCommit onCommit;
    // Handed to the page unchanged.
    bool flag = true;
    std::any extra;
    std::optional<IssueNavigationRequest> issue;
    // The views after the child node page's title (the "编辑" of a previewed
    // node). They are given the page's own preview, a handle this library
    // only passes on, so that they act on the very preview shown.
    std::function<std::vector<QWidget*>(platform::state::Container& container, const std::any& preview)> headerItems;
};

// A page over the whole overlay host around `context`, built in the state
// container around it and closed by its own back action (or Escape), never
// by a tap beside it; completes when it is closed. A guarded page
// (`guarded`) is not closed by Escape or the back key either: it handles
// them itself and closes when it decides to.
QCoro::Task<> pushPageRoute(QWidget* context, std::function<QWidget*(platform::state::Container& container)> build,
                            bool guarded = false);

// Pushes the node edit page of its slot over `context`, in the state
// container around the context, and completes when the page is closed. A
// platform::StateError naming the slot when no page is registered. The node
// edit page is guarded: its own back handling decides when it closes.
QCoro::Task<> pushNodeEditorRoute(QWidget* context, NodeEditorRoute route);
// The same with the child-node editor page of its slot.
QCoro::Task<> pushChildNodeEditorPage(QWidget* context, NodeEditorRoute route);

// Closes every sheet, dialog and page opened over the editor page that
// holds `context`, so that the editor page is on top again.
void popToEditorPage(QWidget* context);

}  // namespace editor
