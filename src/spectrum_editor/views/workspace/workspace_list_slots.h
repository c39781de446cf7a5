#pragma once

// Registers the workspace's lists, sheets and dialogs into the slots the
// editing session and the workspace page declare. Called by
// installWorkspaceViews().
namespace workspace {

void installWorkspaceListViews();

}  // namespace workspace
