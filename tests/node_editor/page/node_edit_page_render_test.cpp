/*
 * The node edit page is driven through its loading, error, editing, leaving and upload states, and
 * each state is saved as an image. Both tests run once per theme, and the theme's name ends each
 * image's name so that the two runs don't overwrite each other. The checks cover reaching a state
 * and saving its image, not what the pixels look like. States that pass quickly are held open by
 * the test: a server reply is kept back for the skeleton, and a task is left running while its
 * dialog is drawn.
 */
#include "page_fixture.h"

#include "app/dialogs/confirm_leave_dialog.h"
#include "app/dialogs/page_context.h"
#include "node_editor/page/node_edit_leave.h"
#include "content/media/pending_media_notifier.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "platform/ui/theme_presets.h"
#include "support/render_output.h"

#include <QTest>

namespace {

using namespace node_page_testing;
using platform::ui::Brightness;

// The node edit page's screens in both themes, for looking at.
class NodeEditPageRenderTest : public NodeEditPageTest, public testing::WithParamInterface<Brightness> {
protected:
    // The base set-up comes first, since the theme and the size are applied to the window it
    // provides.
    void SetUp() override {
        NodeEditPageTest::SetUp();
        window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
        window->resize(900, 640);
    }
    [[nodiscard]] QString suffix() const { return GetParam() == Brightness::light ? "light" : "dark"; }
    // Pending events are delivered and 300 ms pass before the image is taken, so that layout and
    // short animations can settle. In the dark run "error" is saved as "node_edit_error_dark".
    void render(const QString& name) {
        QCoreApplication::processEvents();
        QTest::qWait(300);
        EXPECT_TRUE(testing_support::saveRender(*window, "node_edit_" + name + "_" + suffix()));
    }
    // Returns the first node of the kind in snapshot order, or null when there is none, which
    // callers have to check.
    NodePtr nodeOfKind(models::ServerNodeKind kind) const {
        for (const auto& node : state().snapshot().nodes())
            if (node->kind() == kind) return node;
        return nullptr;
    }
    // A wait that runs out is not reported here; the next step of the test would show it.
    void closePage() {
        (void)platform::ui::closeModalOf(host->findChild<node_editor::NodeEditPageScaffold*>());
        (void)QTest::qWaitFor([&] { return opening->isReady(); }, 3000);
        runFrames();
    }
};

TEST_P(NodeEditPageRenderTest, FramesOfEveryKindWithTheirButtonStates) {
    (void)openLoaded();
    // Problem: the skeleton while its contents come, then the outlined button.
    const auto problem = firstProblemNode();
    // Dropping the contents but keeping their ids makes the page fetch them, which is what brings
    // up the skeleton and the error.
    std::vector<editor::ProblemPtr> bare;
    for (const auto& p : problem->problems())
        bare.push_back(p->copyWith({.content = nullptr, .contentId = *p->content()->id()}));
    std::vector<testing_support::TestServer::Reply> held;
    // The reply is stored instead of called, so the page stays in its loading state for as long as
    // the test wants.
    server.onDeferred("problem", "getOwnedProblemContents",
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    openNode(problem->copyWith({.problems = bare}));
    ASSERT_TRUE(awaitFrame());
    render("skeleton");
    // The held answer goes out now, so the load ends before the test does.
    for (auto& reply : held) reply(testing_support::Response::error(500, "ServerException", {{"message", "late"}}));
    closePage();
    QTest::qWait(100);
    // From here the same call fails at once, in place of the held reply.
    server.on("problem", "getOwnedProblemContents", testing_support::Response::error(500, "ServerException", {{"message", "boom"}}));
    openNode(problem->copyWith({.problems = bare}));
    ASSERT_TRUE(awaitFrame());
    (void)QTest::qWaitFor([&] { return host->findChild<QWidget*>("node-edit-error") != nullptr; }, 5000);
    render("error");
    closePage();

    openNode(problem);
    ASSERT_TRUE(awaitContent());
    render("problem_outline");
    typeInTitle(QStringLiteral("（改）"));
    render("problem_primary");
    // The task is kept and not awaited yet: it waits for the dialog's answer, so awaiting it
    // before the click would block the test.
    auto back = host->findChild<node_editor::NodeEditPageScaffold*>()->handleBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->findChildren<platform::ui::Dialog*>().isEmpty(); }, 3000));
    render("confirm_leave");
    ASSERT_TRUE(clickDialogButton(QStringLiteral("确定")));
    testing_support::awaitTask(std::move(back));
    (void)QTest::qWaitFor([&] { return opening->isReady(); }, 3000);
    runFrames();

    for (const auto kind : {models::ServerNodeKind::section, models::ServerNodeKind::directory}) {
        const auto node = nodeOfKind(kind);
        // A seed without this kind of node skips the image and does not fail the test.
        if (!node) continue;
        openNode(node);
        ASSERT_TRUE(awaitContent());
        render(kind == models::ServerNodeKind::section ? "section" : "directory");
        closePage();
    }
}

TEST_P(NodeEditPageRenderTest, TheChildFrameAndTheDisabledButtonAndTheUploadsDialog) {
    (void)openLoaded();
    const auto problem = firstProblemNode();
    opening.emplace(editor::pushNodeEditorRoute(
        page, {.args = editor::buildPreviewContentArgs(state(), kSpectrumId, problem),
               .extra = editor::NewChildNodeRequest{.parent = parentOf(problem)}}));
    auto* frame = awaitFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->titleLabel()->text(), QStringLiteral("编辑子节点"));
    render("child_disabled_before_baseline");
    ASSERT_TRUE(awaitContent());
    content::media::PendingMediaUpload upload;
    upload.embedUuid = protocol::Uuid::v4().toString();
    upload.nodeId = problem->id();
    upload.spectrumId = kSpectrumId;
    // An upload that is ready but has not begun is enough for the leave check to ask.
    upload.status = content::media::PendingMediaStatus::readyToUpload;
    container->read(content::media::pendingMediaProvider.notifier())->addUpload(upload);
    auto asked = node_editor::checkPendingUploadsBeforeLeave(QPointer<QWidget>(frame), *container, kSpectrumId);
    render("uploads_running");
    ASSERT_TRUE(clickDialogButton(QString::fromUtf16(node_editor::kKeepEditing)));
    (void)testing_support::awaitTask(std::move(asked));
    app::dialogs::WidgetPageContext(frame).toast(QStringLiteral("保存失败"), QStringLiteral("磁盘已满"));
    render("save_failed_toast");
}

INSTANTIATE_TEST_SUITE_P(Themes, NodeEditPageRenderTest, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             // These names match suffix(), so a failed case points to its images.
                             return std::string(info.param == Brightness::light ? "light" : "dark");
                         });

}  // namespace
