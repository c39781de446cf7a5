/*
 * Drives the edit-session notice and dialogs by writing lock-heartbeat states and version
 * conflicts straight into the container's providers, then looking at the notice or at the overlay
 * host's top modal. Two kinds of time run side by side: pump() lets real events and listeners run,
 * while the waits and fades under test move when a test advances the virtual clock. A step
 * therefore usually sets a provider, advances the clock, pumps and then checks.
 */
#include "workspace_page_fixture.h"

#include "platform/async/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"
#include "spectrum_editor/views/workspace/edit_session_dialogs.h"

#include <QTest>
#include <QVBoxLayout>

namespace workspace_page_testing {
namespace {

using editor::MindmapLockHeartbeatState;

// The edit-session views on their own over a container whose route is the
// editable one (so the lock capability is on), with the virtual clock.
class EditSessionDialogs : public WorkspacePageTest {
protected:
    // The virtual clock goes in before the session opens and the views are built, so that a wait
    // they begin is measured on it from the start. The widgets are then hung inside one another
    // from page up to window, which is the one object held by a smart pointer.
    void SetUp() override {
        WorkspacePageTest::SetUp();
        platform::async::setClock(&clock);
        open();
        window = std::make_unique<platform::ui::ThemeScope>(
            platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light));
        scope = new app::dialogs::ProviderScope(*container);
        host = new platform::ui::OverlayHost;
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        notice = new workspace::EditLockCheckingNotice(*container);
        column->addWidget(notice);
        // No pointer to the two listeners is kept: what they do is seen through the modals they
        // put on the host.
        column->addWidget(new workspace::EditLockConflictListener(*container));
        column->addWidget(new workspace::VersionConflictListener(*container));
        host->setChild(page);
        scope->setChild(host);
        window->setChild(scope);
        window->resize(900, 600);
        window->show();
    }
    // The views go first and their pending events are run out; then the clock is taken away. The
    // clock is a member of this fixture, so a process-wide pointer left on it would outlive it and
    // reach into the next test.
    void TearDown() override {
        while (host->topModal()) {
            host->topModal()->deleteLater();
            pump(5);
            break;
        }
        window.reset();
        pump(20);
        platform::async::setClock(nullptr);
        WorkspacePageTest::TearDown();
    }
    void heartbeat(MindmapLockHeartbeatState state) {
        container->read(editor::mindmapLockHeartbeatProvider.notifier())->set(state);
        pump(5);
    }
    // The modal's content may be the dialog itself or a widget around it, and findChild does not
    // look at the object it is called on, so both are tried. The result is null with no modal open
    // and belongs to the modal, so callers ask again after a step that may close it.
    [[nodiscard]] platform::ui::Dialog* topDialog() const {
        if (!host->topModal()) return nullptr;
        auto* content = host->topModal()->content();
        if (auto* dialog = qobject_cast<platform::ui::Dialog*>(content)) return dialog;
        return content->findChild<platform::ui::Dialog*>();
    }

    // Declared before window, so it is destroyed after it: views still standing at that point keep
    // a valid clock.
    platform::async::VirtualClock clock;
    // The dialogs render in either theme.
    std::unique_ptr<platform::ui::ThemeScope> window;
    app::dialogs::ProviderScope* scope = nullptr;
    platform::ui::OverlayHost* host = nullptr;
    QWidget* page = nullptr;
    workspace::EditLockCheckingNotice* notice = nullptr;
};

TEST_F(EditSessionDialogs, TheLockNoticeWaitsHalfASecondOfChecking) {
    heartbeat(MindmapLockHeartbeatState::checking);
    // One millisecond short of the half second.
    clock.advance(std::chrono::milliseconds(499));
    pump(5);
    EXPECT_FALSE(notice->isNoticeVisible());
    // Leaving the checking state at 499 and moving on to 509 passes the 500 mark of the first
    // wait. A wait that was not dropped when the check ended would show the notice here.
    heartbeat(MindmapLockHeartbeatState::healthy);
    clock.advance(std::chrono::milliseconds(10));
    pump(5);
    EXPECT_FALSE(notice->isNoticeVisible()) << "a check that ends in time shows nothing";
    // The second check has to wait its own full half second: it starts at 509 and is due at 1009.
    // The time spent in the first one does not count.
    heartbeat(MindmapLockHeartbeatState::checking);
    clock.advance(std::chrono::milliseconds(500));
    pump(5);
    EXPECT_TRUE(notice->isNoticeVisible());
    renderLightAndDark(*window, QStringLiteral("workspace-lock-notice"), [] { pump(20); });
    // Hiding needs no clock step, unlike showing.
    heartbeat(MindmapLockHeartbeatState::healthy);
    EXPECT_FALSE(notice->isNoticeVisible());
}

TEST_F(EditSessionDialogs, OneLockConflictDialogPerEpisode) {
    heartbeat(MindmapLockHeartbeatState::conflict);
    ASSERT_TRUE(pumpUntil([&] { return topDialog() != nullptr; }));
    EXPECT_EQ(topDialog()->titleLabel()->text(), QStringLiteral("锁定冲突"));
    clock.advance(std::chrono::milliseconds(400));
    pump(20);
    renderLightAndDark(*window, QStringLiteral("workspace-lock-dialog"), [] { pump(20); });
    static_cast<platform::ui::Button*>(topDialog()->actions().front())->click();
    ASSERT_TRUE(pumpUntil([&] { return host->topModal() == nullptr; }));
    // A network error between two conflicts does not end the episode, so the closed dialog stays
    // closed. Only after the healthy state below does a conflict open a dialog again.
    heartbeat(MindmapLockHeartbeatState::networkError);
    heartbeat(MindmapLockHeartbeatState::conflict);
    pump(50);
    EXPECT_EQ(host->topModal(), nullptr) << "the same episode is reported once";
    heartbeat(MindmapLockHeartbeatState::healthy);
    heartbeat(MindmapLockHeartbeatState::conflict);
    EXPECT_TRUE(pumpUntil([&] { return topDialog() != nullptr; }));
}

TEST_F(EditSessionDialogs, TheVersionDialogCannotBeDismissedAndReadsUnknownWithoutALocalVersion) {
    // With localVersion empty the text has to say 未知 where the number would stand, while the
    // cloud's 4 is printed as it is.
    container->read(editor::mindmapVersionConflictProvider.notifier())
        ->set(editor::MindmapVersionConflict{.spectrumId = session_io_testing::kSpectrumId,
                                             .localVersion = std::nullopt,
                                             .cloudVersion = 4,
                                             .editorSessionId = session_io_testing::kSessionId,
                                             .title = QStringLiteral("高中物理")});
    ASSERT_TRUE(pumpUntil([&] { return topDialog() != nullptr; }));
    auto* dialog = topDialog();
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("题谱已在云端升版"));
    auto* text = dialog->findChild<platform::ui::Label*>(QStringLiteral("version-conflict-text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("「高中物理」在云端已更新到版本 4，而本地仍保留版本 未知 的未同步修改。"));
    QStringList labels;
    for (auto* action : dialog->actions()) labels << static_cast<platform::ui::Button*>(action)->text();
    // The order counts as well as the words: the next test takes the overwrite action by its
    // index, 1.
    EXPECT_EQ(labels, (QStringList{"保留本地", "覆盖为云端", "保留二者"}));
    // The dialog's fade runs on the virtual clock.
    clock.advance(std::chrono::milliseconds(400));
    pump(20);
    renderLightAndDark(*window, QStringLiteral("workspace-version-dialog"), [] { pump(20); });
    // Both ways out are tried, the key on the dialog and the host's own pop. The pointer is
    // compared afterwards, so the same dialog must still be on top.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(host->maybePop());
    pump(50);
    EXPECT_EQ(topDialog(), dialog) << "only a resolution closes it";
}

// A press carries its choice out: the resolver (which holds the busy flag
// itself) fetches the cloud copy, reloads and closes the dialog.
TEST_F(EditSessionDialogs, APressedChoiceIsCarriedOutAndClosesTheDialog) {
    // The map's own load calls the same server method. Waiting for it before the count is taken
    // keeps that call out of the comparison below, so a rise can be put down to the press.
    ASSERT_TRUE(pumpUntil([&] { return container->read(editor::editMindmapProvider).valueOrNull() != nullptr; }));
    const auto fetches = callsTo("spectrum", "findEditSpectrumNodes");
    // The two versions are equal here and the dialog still opens: it follows the provider holding
    // a conflict, not a comparison of the numbers.
    container->read(editor::mindmapVersionConflictProvider.notifier())
        ->set(editor::MindmapVersionConflict{.spectrumId = session_io_testing::kSpectrumId,
                                             .localVersion = 3,
                                             .cloudVersion = 3,
                                             .editorSessionId = session_io_testing::kSessionId,
                                             .title = QStringLiteral("高中物理")});
    ASSERT_TRUE(pumpUntil([&] { return topDialog() != nullptr; }));
    auto* overwrite = static_cast<platform::ui::Button*>(topDialog()->actions()[1]);
    ASSERT_EQ(overwrite->text(), QStringLiteral("覆盖为云端"));
    overwrite->click();
    ASSERT_TRUE(pumpUntil([&] { return callsTo("spectrum", "findEditSpectrumNodes") > fetches; }))
        << "the choice was never carried out";
    // The conflict leaves the provider first. The clock is moved on after that, because the
    // dialog's fade runs on it and the modal could otherwise stay up.
    EXPECT_TRUE(pumpUntil([&] { return !container->read(editor::mindmapVersionConflictProvider); }));
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(pumpUntil([&] { return topDialog() == nullptr; })) << "the dialog closes once resolved";
}

}  // namespace
}  // namespace workspace_page_testing
