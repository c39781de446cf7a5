/*
 * Drives the node edit page through the workspace's overlay host. A test opens a node, which
 * starts a task kept in the fixture, then polls the host's widget tree until the frame and its
 * content appear. Edits go through the title's controller and are followed by a flush of
 * post-frame work, so assertions see settled state. Teardown closes the page before the workspace
 * goes away.
 */
#include "page_fixture.h"

#include "node_editor/page/install_node_editor.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"

#include <QTest>

namespace node_page_testing {

void NodeEditPageTest::SetUp() {
    WorkspaceTest::SetUp();
    guides = std::make_unique<testing_support::UserGuideModel>(accounts);
    guides->install(server);
    node_editor::installNodeEditor();
}

void NodeEditPageTest::TearDown() {
    // Closing comes first because the task in opening ends only when the page closes; otherwise
    // the wait below would run its full 3 seconds.
    if (auto* frame = host->findChild<node_editor::NodeEditPageScaffold*>()) (void)platform::ui::closeModalOf(frame);
    if (opening) (void)QTest::qWaitFor([&] { return opening->isReady(); }, 3000);
    runFrames();
    editor::registerSnapshotContentSource(nullptr);
    editor::userGuideStatus() = {};
    WorkspaceTest::TearDown();
}

void NodeEditPageTest::openNode(const NodePtr& node) {
    // The task is kept in the fixture so that TearDown can wait for it after the test body has
    // returned.
    opening.emplace(editor::openNodeEditorForNode(page, *container, node, 0));
}

node_editor::NodeEditPageScaffold* NodeEditPageTest::awaitFrame() {
    node_editor::NodeEditPageScaffold* frame = nullptr;
    (void)QTest::qWaitFor([&] { return (frame = host->findChild<node_editor::NodeEditPageScaffold*>()) != nullptr; }, 3000);
    return frame;
}

node_editor::NodeEditPage* NodeEditPageTest::awaitContent() {
    auto* frame = awaitFrame();
    if (!frame) return nullptr;
    auto* editPage = frame->page();
    (void)QTest::qWaitFor([&] { return editPage->hasContent(); }, 5000);
    runFrames();
    return editPage->hasContent() ? editPage : nullptr;
}

void NodeEditPageTest::runFrames() {
    // A callback may schedule another, so up to five rounds run; the cap stops work that keeps
    // rescheduling itself from hanging the test.
    for (int i = 0; i < 5 && platform::async::hasPostFrameCallbacks(); ++i) {
        platform::async::runPostFrameCallbacks();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

bool NodeEditPageTest::pageOpen() const { return host->findChild<node_editor::NodeEditPageScaffold*>() != nullptr; }

void NodeEditPageTest::typeInTitle(const QString& text) {
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    // A replaced length of 0 makes this a pure insertion ahead of the existing title. The page
    // must already be open, so call awaitContent() first.
    editPage->titleController()->replace(0, 0, platform::richtext::Delta().insert(text));
    runFrames();
}

void NodeEditPageTest::eraseTitleStart(int count) {
    auto* editPage = host->findChild<node_editor::NodeEditPage*>();
    editPage->titleController()->replace(0, count, platform::richtext::Delta());
    runFrames();
}

NodePtr NodeEditPageTest::firstProblemNode() const {
    for (const auto& node : state().snapshot().nodes())
        if (node->kind() == models::ServerNodeKind::problem && !node->problems().empty()) return node;
    return nullptr;
}

bool NodeEditPageTest::clickDialogButton(const QString& text) {
    platform::ui::Button* button = nullptr;
    // The dialog may appear late, so the search repeats until a visible button matches, and button
    // is set only on success.
    const bool found = QTest::qWaitFor(
        [&] {
            for (auto* dialog : host->findChildren<platform::ui::Dialog*>())
                for (auto* candidate : dialog->findChildren<platform::ui::Button*>())
                    if (candidate->text() == text && candidate->isVisible()) {
                        button = candidate;
                        return true;
                    }
            return false;
        },
        3000);
    if (!found) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    return true;
}

}  // namespace node_page_testing
