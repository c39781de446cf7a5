#include "spectrum_editor/session/flows/child_node_commit.h"

namespace editor {

QCoro::Task<bool> commitEditedChildNode(EditedChildNodeCommit commit) {
    // The saved node is always applied and reported, with or without flows:
    // an edit saved without anything else to add is still an edit.
    if (!commit.node) co_return false;
    if (commit.applyNode) co_await commit.applyNode(commit.node);
    if (commit.reportNode) commit.reportNode(commit.node);
    if (!commit.pendingChildLinks.empty() && commit.addChildLinks) commit.addChildLinks(commit.pendingChildLinks);
    if (commit.solutionFlows.empty()) co_return true;
    const auto check = SolutionFlowSaveCheck::build(commit.validation, commit.solutionFlows);
    if (check.isBlocking()) {
        if (commit.toast) commit.toast(kFlowMustFixPrefix + check.mustFix.front());
        co_return false;
    }
    if (commit.setFlows) commit.setFlows(commit.node, check.flows);
    co_return true;
}

}  // namespace editor
