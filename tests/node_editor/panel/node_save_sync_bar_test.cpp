/*
 * Tests the save and sync status from its pure calculation up to the bar's buttons working against
 * the session. The first test feeds summaries to the status type. The widget tests load the
 * session, place a bar on the page, edit a node through the notifier and click through unsaved,
 * saved and synced, waiting on the status label after each click. The render tests walk the same
 * stages in order and add the open draft, saving a picture at each one.
 */
#include "panel_fixture.h"

#include "node_editor/panel/node_save_sync_bar.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "support/render_output.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace node_panel_testing;
using node_editor::NodeDraftStatus;
using node_editor::NodeSaveSyncBar;

TEST(NodeDraftStatus, StatusTextAndCommandsFollowTheSummaryRollbackAndSync) {
    struct Case {
        editor::NodeSyncSummary summary;
        bool syncing, rollback;
        QString text;
        bool canSave, canSync;
    };
    // An open draft takes precedence over the unsaved text, and unsaved over unsynced. A running
    // sync blocks only another sync, so saving stays possible. A rollback blocks both commands but
    // leaves the text alone: the same unsaved summary gives true/true when idle, true/false while
    // syncing and false/false in a rollback.
    const std::vector<Case> cases = {
        {{.hasOpenDrafts = true, .needsSave = true, .needsSync = true}, false, false, "有待确认草稿", true, true},
        {{.needsSave = true, .needsSync = true}, false, false, "未保存", true, true},
        {{.needsSave = true, .needsSync = true}, true, false, "未保存", true, false},
        {{.needsSync = true}, false, false, "已保存（未同步）", false, true},
        {{.needsSave = true, .needsSync = true}, false, true, "未保存", false, false},
        {{}, false, false, "已同步", false, false},
    };
    for (const auto& c : cases) {
        const auto status = NodeDraftStatus::of(c.summary, c.syncing, c.rollback);
        EXPECT_EQ(status.statusText(), c.text);
        EXPECT_EQ(status.canSave, c.canSave) << c.text.toStdString();
        EXPECT_EQ(status.canSync, c.canSync) << c.text.toStdString();
        const auto map = status.toMap();
        EXPECT_EQ(map.value("canSave").toBool(), c.canSave);
        EXPECT_EQ(map.value("needsRemoteSync").toBool(), c.summary.needsSync);
        // The exact size fixes the set of keys: an added or dropped key fails here even when the
        // values checked above still agree.
        EXPECT_EQ(map.size(), 5);
    }
}

class NodeSaveSyncBarTest : public NodeEditorPanelTest {
protected:
    // Installs a new layout on the page, and a QWidget takes only one, so call it once for each
    // page. A second bar has to be added to the layout that is already there.
    NodeSaveSyncBar* showBar(bool compact) {
        auto* layout = new QVBoxLayout(page);
        auto* bar = new NodeSaveSyncBar(*container, compact);
        layout->addWidget(bar, 0, Qt::AlignRight | Qt::AlignTop);
        layout->addStretch(1);
        window->show();
        runFrames();
        return bar;
    }
    static platform::ui::Button* button(NodeSaveSyncBar* bar, const char* name) {
        return bar->findChild<platform::ui::Button*>(QString::fromLatin1(name));
    }
    static QString statusText(NodeSaveSyncBar* bar) {
        auto* label = bar->findChild<platform::ui::Label*>(QStringLiteral("mindmap-save-status"));
        // A bar without the label gives an empty string, which is how the compact form is
        // recognised below. In the waits a missing label therefore reads as a stage not yet
        // reached.
        return label ? label->text() : QString();
    }
};

TEST_F(NodeSaveSyncBarTest, SavesAndSyncsThroughItsButtonsAndShowsEachStage) {
    (void)openLoaded();
    auto* bar = showBar(false);
    auto* save = button(bar, "mindmap-save-button");
    auto* sync = button(bar, "mindmap-sync-button");
    ASSERT_TRUE(save && sync);
    // The expected visibility is read from the rollback provider, because it depends on the
    // session and not on the bar.
    EXPECT_EQ(button(bar, "mindmap-rollback-button")->isVisible(),
              container->read(editor::rollbackProvider).offersRollbackButton());

    const auto node = nodesWithTitles(1).front();
    // The edit goes straight to the notifier with no editor open, so the bar goes to unsaved and
    // not to the open draft text.
    notifier()->upsertNode(node->copyWith({.title = QStringLiteral("改过的标题")}), std::nullopt);
    runFrames();
    EXPECT_EQ(statusText(bar), QStringLiteral("未保存"));
    EXPECT_TRUE(save->isEnabled());

    QTest::mouseClick(save, Qt::LeftButton);
    // Saving finishes asynchronously, so the label is polled for up to 30 seconds. On a timeout
    // the message prints the text the bar stopped at.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText(bar) == QStringLiteral("已保存（未同步）"); }, 30000))
        << statusText(bar).toStdString();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(sync->isEnabled());

    // Read before the click, since a finished sync is expected to change the version and the last
    // check needs the old one.
    const auto before = version();
    QTest::mouseClick(sync, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText(bar) == QStringLiteral("已同步"); }, 30000))
        << statusText(bar).toStdString();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(sync->isEnabled());
    EXPECT_NE(version(), before);
}

TEST_F(NodeSaveSyncBarTest, CompactShowsNoStatusAndErrataShowsNothing) {
    (void)openLoaded();
    auto* compact = showBar(true);
    EXPECT_TRUE(statusText(compact).isEmpty());
    EXPECT_TRUE(button(compact, "mindmap-save-button"));
    // The errata route: a new container, the page built again.
    useErrataCapabilities();
    (void)openLoaded();
    auto* errata = showBar(false);
    // Under the errata capabilities the bar takes up no room at all and creates no save button, as
    // opposed to hiding or disabling it.
    EXPECT_EQ(errata->size(), QSize(0, 0));
    EXPECT_FALSE(button(errata, "mindmap-save-button"));
}

// The bar's stages in both themes, full and compact, for looking at.
class NodeSaveSyncBarRenderTest : public NodeSaveSyncBarTest,
                                  public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(NodeSaveSyncBarRenderTest, FullAndCompactInEachStage) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    window->resize(520, 160);
    (void)openLoaded();
    auto* full = showBar(false);
    // Added to the layout that showBar installed, so one picture holds the full and the compact
    // bar side by side in the same state.
    page->layout()->addWidget(new NodeSaveSyncBar(*container, true));
    const auto suffix = GetParam() == platform::ui::Brightness::light ? "light" : "dark";
    // Frames run first so that the bar has the new state, then the short wait lets the painting
    // settle before the picture is saved under its stage and theme, such as
    // save_sync_bar_unsaved_dark.
    const auto render = [&](const QString& name) {
        runFrames();
        QTest::qWait(200);
        EXPECT_TRUE(testing_support::saveRender(*window, "save_sync_bar_" + name + "_" + suffix));
    };
    render("synced");
    const auto node = nodesWithTitles(1).front();
    notifier()->upsertNode(node->copyWith({.title = QStringLiteral("改过的标题")}), std::nullopt);
    render("unsaved");
    QTest::mouseClick(button(full, "mindmap-save-button"), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return statusText(full) == QStringLiteral("已保存（未同步）"); }, 5000);
    render("saved_not_synced");
    // After a sync the server holds an earlier version to compare: "回溯".
    QTest::mouseClick(button(full, "mindmap-sync-button"), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return statusText(full) == QStringLiteral("已同步"); }, 30000);
    EXPECT_EQ(button(full, "mindmap-rollback-button")->isVisible(),
              container->read(editor::rollbackProvider).offersRollbackButton());
    render(container->read(editor::rollbackProvider).offersRollbackButton() ? "synced_with_rollback" : "synced_again");
    // An editor holding a draft of a node.
    auto keep = container->listen(editor::nodeEditSessionStackProvider, [](const auto&) {});
    auto session = std::make_shared<editor::NodeEditSession>();
    // Looked up again by id, because `node` is the copy taken before the edit and still carries
    // the old title.
    session->node = state().findNode(node->id());
    const auto drafted = session->node->copyWith({.title = QStringLiteral("草稿中的标题")});
    // The session asks for the draft through this callback. It returns a captured copy whose title
    // differs from the stored node, which is what makes it an open draft.
    session->draftNode = [drafted] { return drafted; };
    container->read(editor::nodeEditSessionStackProvider.notifier())->push(session);
    // As the editor's first change tells the session.
    notifier()->markNodeContentTouched(node->id());
    notifier()->markNodeDraftEdited();
    runFrames();
    (void)QTest::qWaitFor([&] { return statusText(full) == QStringLiteral("有待确认草稿"); }, 5000);
    // The wait's own result is dropped, so this check is what fails when the draft text never
    // appears.
    EXPECT_EQ(statusText(full), QStringLiteral("有待确认草稿"));
    render("open_draft");
}

INSTANTIATE_TEST_SUITE_P(Themes, NodeSaveSyncBarRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace
