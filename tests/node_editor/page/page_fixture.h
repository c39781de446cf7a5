#pragma once

#include "workspace_fixture.h"

#include "node_editor/page/node_edit_page.h"
#include "node_editor/page/node_edit_page_scaffold.h"
#include "support/server/user_guide_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace node_page_testing {

using namespace workspace_testing;

// The workspace's editing session of the seeded spectrum with the real node
// edit page in its slot: a test opens a node as the workspace does and
// finds the frame and the page over the overlay host.
class NodeEditPageTest : public WorkspaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the node as "编辑节点" does; the task ends when the page closes.
    void openNode(const NodePtr& node);
    // Waits for the frame of the open page and for its content.
    node_editor::NodeEditPageScaffold* awaitFrame();
    node_editor::NodeEditPage* awaitContent();
    // Runs the frames' post-frame work (the baseline, the session push, the recomputes).
    void runFrames();
    [[nodiscard]] bool pageOpen() const;
    void typeInTitle(const QString& text);
    void eraseTitleStart(int count);
    // The first problem node of the seed.
    [[nodiscard]] NodePtr firstProblemNode() const;
    // Clicks the dialog's button of that object name or text, once it shows.
    bool clickDialogButton(const QString& text);

    std::optional<QCoro::Task<>> opening;
    std::unique_ptr<testing_support::UserGuideModel> guides;
};

}  // namespace node_page_testing
