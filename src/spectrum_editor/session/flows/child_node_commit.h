#pragma once

#include "spectrum_editor/session/flows/solution_flow_save_check.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

// What happens when a referenced node edited in place is saved: the node is
// taken over and reported, its pending child links added, and its solution
// flows follow only when the flow check finds nothing that must be fixed;
// otherwise a toast names the first such issue and the previous flows stay.
namespace editor {

struct EditedChildNodeCommit {
    NodePtr node;
    std::vector<FlowPtr> solutionFlows;
    // Children the editor created that the structure does not hold yet.
    std::vector<Uuid> pendingChildLinks;
    // The resolver's steps: apply the saved node, report it, add the pending
    // links (the whole list in one call), set its flows.
    std::function<QCoro::Task<>(NodePtr node)> applyNode;
    std::function<void(NodePtr node)> reportNode;
    std::function<void(std::vector<Uuid> links)> addChildLinks;
    std::function<void(NodePtr node, std::vector<FlowPtr> flows)> setFlows;
    // The plain toast of the page the editor was opened from.
    std::function<void(const QString& text)> toast;
    FlowValidationOptions validation;
};

inline const QString kFlowMustFixPrefix = QStringLiteral("途衡存在须修复项，无法保存：");

// True when the flows were taken over (or there were none). A step that
// fails ends the commit with its error; nothing after it runs.
QCoro::Task<bool> commitEditedChildNode(EditedChildNodeCommit commit);

}  // namespace editor
