/*
 * Opens the staging library's dialog through its first-time guide and counts how often the help
 * and the dialog appear. The view slots are replaced by recorders, and dialogClosed decides when a
 * dialog ends, so a second press can arrive while the first is still running.
 */
#include "workspace_fixture.h"

#include "platform/async/completion.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/paste_board_entry.h"

namespace {

using namespace workspace_testing;
using testing_support::awaitTask;

class PasteBoardEntryTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        auto& views = editor::workspaceViewSlots();
        // Acknowledges at once, as a user confirming the help would; that is what lets the guide
        // be marked as completed.
        views.pasteBoardHelp = [this](QWidget*, std::function<QCoro::Task<>()> acknowledge) -> QCoro::Task<> {
            ++helps;
            co_await acknowledge();
        };
        views.pasteBoardDialog = [this](QWidget*, platform::state::Container&, bool helpShown) -> QCoro::Task<> {
            dialogs.push_back(helpShown);
            co_await dialogClosed->wait();
        };
    }
    void TearDown() override {
        // The guide status lives outside the fixture and may hold lambdas that refer to a test's
        // locals, so it is emptied before the next test.
        editor::userGuideStatus() = {};
        WorkspaceTest::TearDown();
    }
    int helps = 0;
    std::vector<bool> dialogs;
    // Serves one round of openings. A test that needs an already closed dialog completes it before
    // the press.
    std::shared_ptr<platform::async::Completion> dialogClosed = std::make_shared<platform::async::Completion>();
};

TEST_F(PasteBoardEntryTest, TwoPressesOpenOneDialogAndTheHelpOnceUntilTheGuideIsDone) {
    (void)openLoaded();
    QStringList done;
    editor::userGuideStatus() = {
        .isGuideDone = [&done](platform::state::Container&, QString id) -> QCoro::Task<bool> { co_return done.contains(id); },
        .markGuideCompleted = [&done](platform::state::Container&, QString id) -> QCoro::Task<> {
            done << id;
            co_return;
        }};
    // Both presses start before either is awaited, so they overlap.
    auto first = editor::openPasteBoardWithGuide(page, *container);
    auto second = editor::openPasteBoardWithGuide(page, *container);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.empty(); }, 2000));
    dialogClosed->complete();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(helps, 1);
    // One entry means one dialog for two presses, and its true says that the help was shown before
    // it.
    EXPECT_EQ(dialogs, std::vector<bool>{true});
    EXPECT_EQ(done, QStringList{QString::fromLatin1(editor::kPasteBoardGuideId)});

    // Done now: the next open shows no help.
    dialogClosed = std::make_shared<platform::async::Completion>();
    dialogClosed->complete();
    awaitTask(editor::openPasteBoardWithGuide(page, *container));
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(dialogs, (std::vector<bool>{true, false}));
    // Neither a blank id nor an unknown one runs a guide.
    EXPECT_FALSE(awaitTask(editor::runFirstOpenGuide(page, *container, QStringLiteral("  "))));
    EXPECT_FALSE(awaitTask(editor::runFirstOpenGuide(page, *container, QStringLiteral("author.guide.unknown"))));
}

TEST_F(PasteBoardEntryTest, WithoutAGuideControllerTheGuideCountsAsDone) {
    (void)openLoaded();
    dialogClosed->complete();
    // No guide callbacks are set in this test, so the dialog must open without the help and be
    // told so.
    awaitTask(editor::openPasteBoardWithGuide(page, *container));
    EXPECT_EQ(helps, 0);
    EXPECT_EQ(dialogs, std::vector<bool>{false});
}

}  // namespace
