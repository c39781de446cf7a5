/*
 * Changes workflow flags, workflow remarks and the workspace layout through a container, then
 * compares the exact text that reaches the preferences store. Flag and remark changes go through
 * editor functions that return tasks. Their keys end in the number passed in, as in
 * workflow_flags_7, so different numbers never share an entry. The layout test works the other way
 * round at first: it fills the store before the provider exists, because the provider's starting
 * value has to give way to the stored one.
 */
#include "app/preferences/app_preferences.h"
#include "platform/state/container.h"
#include "platform/storage/app_directories.h"
#include "spectrum_editor/session/preferences/workflow_marks.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "support/server/await_task.h"
#include "support/preferences_test.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::awaitTask;

class WorkspaceMarksTest : public testing_support::PreferencesTest {
protected:
    // The container goes first, while whatever the base fixture set up is still in place.
    void TearDown() override {
        container.dispose();
        PreferencesTest::TearDown();
    }
    // An absent key gives nullopt, which equals no string, so "[]" and a missing entry stay
    // distinguishable.
    static std::optional<QString> stored(const QString& key) { return preferences().getString(key); }

    platform::state::Container container;
};

TEST_F(WorkspaceMarksTest, TogglesStartedTogetherAreAllKept) {
    auto keep = container.listen(editor::workflowFlagsProvider(7), [](const auto&) {});
    // All three start before any is awaited. A toggle that saved a list read before its
    // neighbours' changes would drop their ids.
    auto a = editor::toggleWorkflowFlagFromMenu(container, 7, QStringLiteral("node-a"));
    auto b = editor::toggleWorkflowFlagFromMenu(container, 7, QStringLiteral("node-b"));
    auto c = editor::toggleWorkflowFlagFromMenu(container, 7, QStringLiteral("node-c"));
    awaitTask(std::move(a));
    awaitTask(std::move(b));
    awaitTask(std::move(c));
    EXPECT_EQ(stored(QStringLiteral("workflow_flags_7")), QStringLiteral(R"(["node-a","node-b","node-c"])"));
    EXPECT_EQ(*container.read(editor::workflowFlagsProvider(7)).valueOrNull(),
              (editor::FlaggedNodeIds{"node-a", "node-b", "node-c"}));
    // Two toggles of one node leave an empty list, not an absent key; another spectrum sees nothing.
    auto again = editor::toggleWorkflowFlagFromMenu(container, 8, QStringLiteral("node-a"));
    // Also started early: "[]" comes out only if this toggle sees node-a already flagged. Two
    // toggles that both began from an empty list would leave ["node-a"].
    auto undo = editor::toggleWorkflowFlagFromMenu(container, 8, QStringLiteral("node-a"));
    awaitTask(std::move(again));
    awaitTask(std::move(undo));
    EXPECT_EQ(stored(QStringLiteral("workflow_flags_8")), QStringLiteral("[]"));
}

TEST_F(WorkspaceMarksTest, RemarksSetTogetherAreAllKeptAndAnEmptyOneRemovesTheEntry) {
    auto keep = container.listen(editor::workflowRemarksProvider(7), [](const auto&) {});
    auto a = editor::setWorkflowRemarkFromDialog(container, 7, QStringLiteral("node-a"), QStringLiteral("先讲受力分析"));
    // Two spaces are kept as a remark; only a string of length zero removes an entry, as the null
    // QString does below.
    auto b = editor::setWorkflowRemarkFromDialog(container, 7, QStringLiteral("node-b"), QStringLiteral("  "));
    awaitTask(std::move(a));
    awaitTask(std::move(b));
    EXPECT_EQ(stored(QStringLiteral("workflow_remarks_7")), QStringLiteral(R"({"node-a":"先讲受力分析","node-b":"  "})"));
    awaitTask(editor::setWorkflowRemarkFromDialog(container, 7, QStringLiteral("node-a"), QString()));
    EXPECT_EQ(stored(QStringLiteral("workflow_remarks_7")), QStringLiteral(R"({"node-b":"  "})"));
    EXPECT_EQ(container.read(editor::workflowRemarksProvider(7)).valueOrNull()->size(), 1u);
}

TEST_F(WorkspaceMarksTest, AStoredLayoutWinsOverOneSetBeforeTheReadEnded) {
    // The inner awaitTask yields the preferences object, the outer one waits for its write.
    awaitTask(awaitTask(app::preferences::appPreferences())->setString(QStringLiteral("workspace_layout_v1"),
                                                                        QStringLiteral("single")));
    awaitTask(awaitTask(app::preferences::appPreferences())->setString(QStringLiteral("workspace_split_ratios_v1"),
                                                                        QStringLiteral("[1,2]")));
    ASSERT_EQ(stored(QStringLiteral("workspace_split_ratios_v1")), QStringLiteral("[1,2]"));
    auto keep = container.listen(editor::workspaceLayoutProvider, [](const auto&) {});
    EXPECT_EQ(container.read(editor::workspaceLayoutProvider).layout, editor::WorkspaceLayout::dual);
    // Runs the event loop so that the stored values can arrive; until then the provider reports
    // dual.
    QTest::qWait(20);
    const auto state = container.read(editor::workspaceLayoutProvider);
    EXPECT_EQ(state.layout, editor::WorkspaceLayout::single);
    // The stored ratios are taken as they are: 1 and 2 are not scaled to add up to 1.
    EXPECT_EQ(state.splitRatios, (std::vector<double>{1.0, 2.0}));
    awaitTask(container.read(editor::workspaceLayoutProvider.notifier())->setSplitRatios({0.3, 0.7}));
    awaitTask(container.read(editor::workspaceLayoutProvider.notifier())->setDual());
    EXPECT_EQ(stored(QStringLiteral("workspace_split_ratios_v1")), QStringLiteral("[0.3,0.7]"));
    EXPECT_EQ(stored(QStringLiteral("workspace_layout_v1")), QStringLiteral("dual"));
}

}  // namespace
