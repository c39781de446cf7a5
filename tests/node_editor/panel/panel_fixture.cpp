/*
 * Implements the shared steps of the panel tests: showing the panel, selecting a node, waiting for
 * its page, and editing its title. Steps that change something run the frames before they return,
 * so a test can check the result on its next line. showPanel must come before awaitPage, which
 * reads the `panel` pointer it sets.
 */
#include "panel_fixture.h"

#include "app/palette/command_registry.h"
#include "node_editor/page/node_edit_page.h"
#include "platform/richtext/rich_text_controller.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "support/server/await_task.h"

#include <QTest>
#include <QVBoxLayout>

namespace node_panel_testing {

void NodeEditorPanelTest::SetUp() {
    // The base has to run first, as it provides the window that is resized next.
    NodeEditPageTest::SetUp();
    window->resize(900, 700);
}

node_editor::NodeEditorPanel* NodeEditorPanelTest::showPanel() {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    panel = new node_editor::NodeEditorPanel(*container);
    layout->addWidget(panel);
    window->show();
    runFrames();
    return panel;
}

void NodeEditorPanelTest::select(const NodePtr& node) {
    container->read(editor::workspaceSelectedNodeProvider.notifier())->select(node->id());
    runFrames();
}

// Polls for up to 5 seconds until the page has content and the panel is bound to the session's
// current version. Null means the page or its content never came, so callers should assert on the
// result.
node_editor::NodeEditPage* NodeEditorPanelTest::awaitPage(const NodePtr& node) {
    node_editor::NodeEditPage* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            runFrames();
            found = panel->pageOf(node->id());
            return found && found->hasContent() && panel->boundVersion() == version();
        },
        5000);
    runFrames();
    return found && found->hasContent() ? found : nullptr;
}

void NodeEditorPanelTest::typeInto(node_editor::NodeEditPage* editPage, const QString& text) {
    // A zero length at position 0 replaces nothing, so the text is put in front of the existing
    // title.
    editPage->titleController()->replace(0, 0, platform::richtext::Delta().insert(text));
    runFrames();
}

void NodeEditorPanelTest::eraseTitleStart(node_editor::NodeEditPage* editPage, int count) {
    editPage->titleController()->replace(0, count, platform::richtext::Delta());
    runFrames();
}

QString NodeEditorPanelTest::titleOf(node_editor::NodeEditPage* editPage) const {
    return editPage->titleJson();
}

std::optional<std::int64_t> NodeEditorPanelTest::version() const {
    const auto current = notifier()->currentState();
    // Without a loaded state or a spectrum there is no version, and the result is empty.
    return current && current->spectrum() ? current->spectrum()->spectrumVersion() : std::nullopt;
}

void NodeEditorPanelTest::runCommand(const QString& id) {
    testing_support::awaitTask(app::palette::runWorkspaceCommand(id, commandContext()));
    runFrames();
}

// Takes nodes in snapshot order and may return fewer than `count`, so check the size before
// indexing when the seed is in doubt.
std::vector<NodePtr> NodeEditorPanelTest::nodesWithTitles(int count) const {
    std::vector<NodePtr> nodes;
    for (const auto& node : state().snapshot().nodes())
        if (!node->title().isEmpty() && static_cast<int>(nodes.size()) < count) nodes.push_back(node);
    return nodes;
}

}  // namespace node_panel_testing
