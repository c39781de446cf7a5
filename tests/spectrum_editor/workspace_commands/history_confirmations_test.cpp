/*
 * Checks the confirmations asked before history is applied or restored. A label shown as a dialog
 * plays the history view, a confirmation opens above it, and the test answers by pressing a button
 * or closing the confirmation. Confirming runs the callback, while cancelling or dismissing skips
 * it and leaves the history dialog open. A separate render test draws both confirmations in the
 * light and dark themes.
 */
#include "workspace_fixture.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/views/history_confirmations.h"
#include "support/render_output.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace workspace_testing;
using editor::SnapshotLayer;
using testing_support::awaitTask;

class HistoryConfirmationsTest : public WorkspaceTest {
protected:
    // A stand-in for the history dialog, open over the page.
    QPointer<QWidget> openHistoryDialog() {
        history = app::dialogs::showAppDialog([this] { return historyView = new QLabel(QStringLiteral("回溯快照")); }, page);
        EXPECT_TRUE(QTest::qWaitFor([&] { return historyView != nullptr; }, 2000));
        return historyView;
    }
    // The confirmation on top, once it is shown.
    QWidget* confirmation() {
        // Two modals are the history dialog and the confirmation above it, so the last route is
        // the confirmation. The history dialog must therefore be open before this is called.
        EXPECT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 2; }, 2000));
        return host->modalRoutes().back()->content();
    }
    // Matches by the visible text. If no button carries it nothing is clicked, and the
    // confirmation stays open with its task pending.
    static void press(QWidget* dialog, const QString& label) {
        for (auto* button : dialog->findChildren<platform::ui::Button*>())
            if (button->text() == label) QTest::mouseClick(button, Qt::LeftButton);
    }
    void TearDown() override {
        // The dialog may already have been closed by the choice under test. Otherwise it is closed
        // here, since the task awaited next ends with it.
        if (historyView) platform::ui::closeModalOf(historyView);
        if (history) (void)awaitTask(std::move(*history));
        WorkspaceTest::TearDown();
    }

    std::optional<QCoro::Task<QVariant>> history;
    // Turns null when the dialog destroys its label, which serves both as the sign that it is
    // shown and that it is gone.
    QPointer<QWidget> historyView;
};

TEST_F(HistoryConfirmationsTest, ConfirmingAppliesTheTabsLayerAndClosesTheHistory) {
    const auto dialog = openHistoryDialog();
    std::optional<SnapshotLayer> applied;
    // The number is the tab index: tab 1 gives the synced layer, as checked below.
    auto choice = editor::applySnapshotLayerChoice(dialog, 1, [&](SnapshotLayer layer) -> QCoro::Task<> {
        applied = layer;
        co_return;
    });
    press(confirmation(), QStringLiteral("确定"));
    awaitTask(std::move(choice));
    EXPECT_EQ(applied, SnapshotLayer::synced);
    // Polled, because the history dialog may still be closing when the choice's task ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 0; }, 2000));
}

TEST_F(HistoryConfirmationsTest, CancellingOrDismissingLeavesTheHistoryOpen) {
    const auto dialog = openHistoryDialog();
    int restores = 0;
    // Shared by both kinds of confirmation, so a single counter shows that none of the declined
    // ones ran it.
    const auto restore = [&]() -> QCoro::Task<> {
        ++restores;
        co_return;
    };
    auto cancelled = editor::confirmAndRestoreHistoryNode(dialog, restore);
    press(confirmation(), QStringLiteral("取消"));
    awaitTask(std::move(cancelled));
    auto dismissed = editor::applySnapshotLayerChoice(dialog, 0, [&](SnapshotLayer) { return restore(); });
    // Closes the confirmation without pressing a button, which has to count as a refusal.
    platform::ui::closeModalOf(confirmation());
    awaitTask(std::move(dismissed));
    EXPECT_EQ(restores, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openModalCount() == 1; }, 2000));
    EXPECT_TRUE(dialog);

    // The same dialog is used again after two refusals, so a declined confirmation does not stop a
    // later one from being accepted.
    auto confirmed = editor::confirmAndRestoreHistoryNode(dialog, restore);
    press(confirmation(), QStringLiteral("确定"));
    awaitTask(std::move(confirmed));
    EXPECT_EQ(restores, 1);
}

// Needs no workspace, as the builders return plain widgets. Two builders in two themes give four
// images.
TEST(HistoryConfirmationsRender, BothConfirmationsInBothThemes) {
    for (const auto& [build, name] : {std::pair{&editor::buildOverwriteWithSnapshotConfirm, "overwrite-with-snapshot"},
                                      std::pair{&editor::buildRestoreHistoryNodeConfirm, "restore-history-node"}}) {
        for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
            platform::ui::ThemeScope window(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            window.resize(640, 360);
            auto* column = new QVBoxLayout(&window);
            auto* dialog = build();
            // Adding the dialog to the layout makes the window its parent, so it is destroyed with
            // the window at the end of each pass.
            column->addWidget(dialog, 0, Qt::AlignCenter);
            window.show();
            // Lets the pending show and layout events run, so that the image is taken of a window
            // already laid out.
            QCoreApplication::processEvents();
            QStringList texts;
            for (const auto* label : dialog->findChildren<platform::ui::Label*>()) texts << label->text();
            // A cheap check that the dialog has its wording, made before the image is saved: at
            // least one label must contain this text.
            EXPECT_FALSE(texts.filter(QStringLiteral("确认")).isEmpty());
            // The name joins builder and theme, for example
            // history-confirm-restore-history-node-dark, so the four images do not overwrite each
            // other.
            EXPECT_TRUE(testing_support::saveRender(
                window, QStringLiteral("history-confirm-") + QLatin1String(name) +
                            (brightness == platform::ui::Brightness::dark ? QStringLiteral("-dark")
                                                                          : QStringLiteral("-light"))));
        }
    }
}

}  // namespace
