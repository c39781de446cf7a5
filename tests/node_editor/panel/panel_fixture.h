#pragma once

#include "page_fixture.h"

#include "node_editor/panel/node_editor_panel.h"

namespace node_panel_testing {

using namespace node_page_testing;

// The node panel alone on the workspace test page, in the loaded editing
// session of the seeded spectrum.
class NodeEditorPanelTest : public NodeEditPageTest {
protected:
    void SetUp() override;

    node_editor::NodeEditorPanel* showPanel();
    void select(const NodePtr& node);
    // The node's page once its content shows and its baseline is taken.
    node_editor::NodeEditPage* awaitPage(const NodePtr& node);
    void typeInto(node_editor::NodeEditPage* editPage, const QString& text);
    void eraseTitleStart(node_editor::NodeEditPage* editPage, int count);
    // The title as delta JSON.
    [[nodiscard]] QString titleOf(node_editor::NodeEditPage* editPage) const;
    [[nodiscard]] std::optional<std::int64_t> version() const;
    // Runs the workspace command as the bar's button does, and waits for it.
    void runCommand(const QString& id);
    [[nodiscard]] std::vector<NodePtr> nodesWithTitles(int count) const;

    node_editor::NodeEditorPanel* panel = nullptr;
};

}  // namespace node_panel_testing
