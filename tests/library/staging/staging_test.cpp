// The staging library's add sheet and picker over the workspace page: one
// busy flag for the three tiles, a reference staged once ("节点已在暂存库中"
// leaves the sheet open), a copy staged, and the picker offering the staged
// nodes that still exist and giving back the tapped one.
#include "spectrum_editor/views/workspace/page/workspace_page_fixture.h"

#include "learning/preview/install_node_previews.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/node_snapshot_history_page.h"
#include "library/staging/install_staging.h"
#include "library/staging/paste_board_add_sheet.h"
#include "library/staging/paste_board_picker.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/item_group.h"
#include "platform/ui/list_tile.h"
#include "spectrum_editor/session/restore/node_snapshot_page.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/mindmap/lists/paste_board_list_view.h"
#include "spectrum_editor/views/staging/node_panel_tiles.h"
#include "support/render_output.h"
#include "support/server/workspace_lists_seed.h"

#include <QLabel>
#include <QTest>

namespace workspace_page_testing {
namespace {

using library::staging::PasteBoardAddSheet;
using library::staging::PasteBoardPicker;
using platform::ui::Brightness;

// The id of no existing node. SetUp adds it to the pasted nodes, so the staged list holds one
// entry that the picker must leave out.
const QString kMissingId = QStringLiteral("abcdef12-0000-4000-8000-000000000099");

class StagingTest : public WorkspacePageTest {
protected:
    // Runs after the base SetUp and before a test opens the page, so the page loads the seeded
    // spectrum. The ids and the seed both come from physics.editSpectrum, which is what makes
    // ids.referenced a node of the loaded document.
    void SetUp() override {
        WorkspacePageTest::SetUp();
        library::staging::installStaging();
        ids = testing_support::workspaceListSeedIds(physics.editSpectrum);
        auto seeded = testing_support::withWorkspaceListSeed(physics.editSpectrum);
        // This is a copy of the list; the extra id reaches the document only through copyWith
        // below.
        auto pasted = seeded->pastedNodes();
        pasted.push_back(protocol::Uuid::parse(kMissingId));
        model->addSpectrum(session_io_testing::kAuthor, seeded->copyWith({.pastedNodes = pasted})->toJson());
    }
    // Closes what a test left open, topmost first, while the overlay still exists. The loop ends
    // only when modalCount falls, so each round pumps events to let the closing finish before the
    // count is read again.
    void TearDown() override {
        while (overlay->modalCount() > 0) {
            platform::ui::closeModalOf(top());
            pump(250);
        }
        WorkspacePageTest::TearDown();
    }
    [[nodiscard]] std::vector<editor::Uuid> staged() const { return container->read(editor::pasteBoardProvider).nodeIds; }
    // Counts rather than looks up, so a node staged twice shows as 2 and not merely as present.
    [[nodiscard]] long stagedCount(const editor::Uuid& id) const {
        const auto ids = staged();
        return std::count(ids.begin(), ids.end(), id);
    }
    [[nodiscard]] QWidget* top() const { return overlay->topModal() ? overlay->topModal()->content() : nullptr; }
    // The page of this type in (or as) the top modal route.
    template <class W>
    [[nodiscard]] W* onTop() const {
        // The content itself is tried first because findChild searches only below the widget it is
        // called on. With no modal open the result is null, which lets callers poll this in
        // pumpUntil.
        auto* content = top();
        if (!content) return nullptr;
        if (auto* page = qobject_cast<W*>(content)) return page;
        return content->findChild<W*>();
    }
    // Takes in the labels of the whole themed tree, not just the top modal, so a message shown
    // outside the sheet is found too. It does not check whether a label is visible.
    [[nodiscard]] QStringList texts() const {
        QStringList all;
        for (auto* label : theme->findChildren<QLabel*>()) all << label->text();
        return all;
    }
    // The sheet's task is started without being awaited, so the test can go on to work with the
    // open sheet. The node is captured by value because the builder may run after this function's
    // parameter has gone. Returns null if no sheet turns up in time, hence the assertion after
    // each call.
    PasteBoardAddSheet* openSheet(const editor::NodePtr& node) {
        platform::async::startDetached(editor::showNamedBottomSheet(
            [this, node]() -> QWidget* { return workspace::pasteBoardAddOptionsContent()(*container, node); }, page(),
            editor::SheetSide::bottomToTop, QStringLiteral("pasteBoardAddOptionsSheet")));
        PasteBoardAddSheet* sheet = nullptr;
        // The sheet can be a descendant of the modal's content or the content itself, so both are
        // tried. The condition also stores the match in sheet, which is the value returned.
        pumpUntil([&] { return (sheet = top() ? top()->findChild<PasteBoardAddSheet*>() : nullptr) != nullptr ||
                               (sheet = qobject_cast<PasteBoardAddSheet*>(top())) != nullptr; });
        return sheet;
    }

    testing_support::WorkspaceListSeedIds ids;
};

TEST_F(StagingTest, ReferencingTwiceStagesOnceAndTheRepeatLeavesTheSheetOpen) {
    openLoaded();
    const auto node = state().findNode(ids.referenced);
    ASSERT_TRUE(node);
    // The node must start out unstaged, or the count of 1 below would prove nothing about the
    // click.
    ASSERT_FALSE(stagedCount(ids.referenced));
    auto* sheet = openSheet(node);
    ASSERT_NE(sheet, nullptr);
    pump(200);
    testing_support::saveRender(*theme, QStringLiteral("paste_board_add_sheet"));
    // Tile 0 stages a reference and tile 1 a copy. Emitting the signal skips hit testing, so the
    // tile's position and size do not matter here.
    emit sheet->tile(0)->clicked();
    ASSERT_TRUE(pumpUntil([&] { return texts().contains(QStringLiteral("已引用当前节点，后续修改会同步到原节点")); }));
    EXPECT_EQ(stagedCount(ids.referenced), 1);
    // Added: back to the editor page, the sheet closed.
    ASSERT_TRUE(pumpUntil([&] { return overlay->modalCount() == 0; }));

    // Opened only after the modal count has reached 0; otherwise openSheet could find the first
    // sheet again and return it while it closes.
    sheet = openSheet(node);
    ASSERT_NE(sheet, nullptr);
    emit sheet->tile(0)->clicked();
    ASSERT_TRUE(pumpUntil([&] { return texts().contains(QStringLiteral("无需重复加入，可直接在暂存库中使用")); }));
    // Gives a sheet that wrongly closes itself time to do so before the modals are counted.
    pump(100);
    EXPECT_EQ(stagedCount(ids.referenced), 1);
    EXPECT_EQ(overlay->modalCount(), 1);
    // A refused repeat must release the busy flag as well, or the sheet would stay open with tiles
    // that do nothing.
    EXPECT_FALSE(sheet->busy());
}

TEST_F(StagingTest, ACopyIsStagedAsANewNode) {
    openLoaded();
    const auto before = staged().size();
    auto* sheet = openSheet(state().findNode(ids.referenced));
    ASSERT_NE(sheet, nullptr);
    emit sheet->tile(1)->clicked();
    // One busy flag: the other tiles wait.
    EXPECT_FALSE(sheet->tile(2)->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return staged().size() == before + 1; }, 40000));
    // Relies on new entries going to the end of the staged list. The differing id is what tells a
    // copy from a second reference to the same node.
    const auto copy = state().findNode(staged().back());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id(), ids.referenced);
}

TEST_F(StagingTest, ThePickerSkipsGoneNodesAndGivesBackTheTappedOne) {
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        openLoaded(brightness);
        // Two levels of emptiness: the outer optional stays empty until the picker's task ends,
        // while a null node inside it would mean that it ended without a choice.
        std::optional<editor::NodePtr> picked;
        // A coroutine lambda's captures live in the lambda object and not in the coroutine, so
        // everything is passed as a parameter. The out reference still points at picked, which
        // therefore has to live until the task has written it.
        auto run = [](QWidget* context, editor::Container& container,
                      std::optional<editor::NodePtr>& out) -> QCoro::Task<> {
            out = co_await library::staging::buildPasteBoardPage(context, container);
        };
        platform::async::startDetached(run(page(), *container, picked));
        PasteBoardPicker* picker = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (picker = qobject_cast<PasteBoardPicker*>(top())) != nullptr; }));
        pump(200);
        testing_support::saveRender(*theme, brightness == Brightness::light ? QStringLiteral("paste_board_picker_light")
                                                                           : QStringLiteral("paste_board_picker_dark"));
        const auto& nodes = picker->nodes();
        for (const auto& node : nodes) EXPECT_NE(node->id().toString(), kMissingId);
        // Exactly one entry is left out, the missing id; a picker that dropped an existing node
        // too would fail here.
        EXPECT_EQ(nodes.size() + 1, staged().size());
        ASSERT_FALSE(nodes.empty());
        // The id is copied before the click, since nodes refers to the picker's own list and the
        // picker may be gone once the choice arrives.
        const auto expected = nodes.front()->id();
        QTest::mouseClick(picker->list()->group()->itemAt(0), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return picked.has_value(); }));
        ASSERT_TRUE(*picked);
        EXPECT_EQ((*picked)->id(), expected);
    }
}

TEST_F(StagingTest, TheNodeCardOpensTheNodesPreview) {
    learning::preview::installNodePreviews();
    openLoaded();
    auto* sheet = openSheet(state().findNode(ids.referenced));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->nodeCard(), nullptr);
    emit sheet->nodeCard()->clicked();
    learning::preview::NodePreviewPage* preview = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (preview = onTop<learning::preview::NodePreviewPage>()) != nullptr; }));
    // The sheet stays open beneath the preview, which makes two modals.
    EXPECT_EQ(overlay->modalCount(), 2);
}

// The node's layers as the node editor's hydration would give them: the
// previous layer without its problems, the others as the node stands.
class LayeredSource : public editor::SnapshotContentSource {
public:
    // The request is taken by value, so it lives in the coroutine's own frame. Only the previous
    // layer differs, by its empty problem list, which gives the first tab something different to
    // show.
    QCoro::Task<editor::SnapshotContent> load(editor::Container&, editor::SnapshotRequest request) override {
        co_return editor::SnapshotContent{
            .previous = request.node->copyWith({.problems = std::vector<editor::ProblemPtr>{}}),
            .synced = request.node,
            .current = request.node};
    }
};

TEST_F(StagingTest, TheHistoryPageShowsEachLayerAndRestoresOrInheritsOnceConfirmed) {
    learning::preview::installNodePreviews();
    editor::registerSnapshotContentSource(std::make_shared<LayeredSource>());
    // Searches the top modal only, so while a confirmation is open its buttons are the ones found.
    // It returns right after the first click because that click may close the dialog and delete
    // the buttons still in the list. False means that no button has this exact text.
    const auto clickInTop = [this](const QString& label) {
        for (auto* button : top() ? top()->findChildren<platform::ui::Button*>() : QList<platform::ui::Button*>{})
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        return false;
    };
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
        const QString suffix = brightness == Brightness::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        openLoaded(brightness);
        const auto node = state().findNode(ids.referenced);
        ASSERT_TRUE(node);
        // Declared inside the loop, so each theme starts with nothing inherited and no restore
        // counted. The callbacks below write to both by reference.
        std::optional<editor::SnapshotLayer> inherited;
        int restored = 0;
        // Needed twice for each theme, since a confirmed restore closes the page and inheriting
        // needs a new one.
        const auto open = [&] {
            platform::async::startDetached(editor::openNodeSnapshotPage(
                page(), {.index = state().mindMapIndexPtr(),
                         .node = node,
                         .restoreNode = [&](editor::SnapshotLayer layer) -> QCoro::Task<> {
                             // This callback, restoreNode, is the one behind the
                             // "snapshot-inherit" button, and it receives the layer of the
                             // selected tab.
                             inherited = layer;
                             co_return;
                         },
                         .restoreBranch = [&]() -> QCoro::Task<> {
                             // Despite the button's name, "snapshot-restore-node" ends up here in
                             // restoreBranch: after it is confirmed, restored is 1 and inherited
                             // is still empty.
                             ++restored;
                             co_return;
                         },
                         .spectrumId = session_io_testing::kSpectrumId}));
            learning::preview::NodeSnapshotHistoryPage* history = nullptr;
            (void)pumpUntil([&] {
                // The page can exist before its tabs do, so both are awaited. The wait's own
                // result is dropped because the return below checks the same two things again and
                // gives null after a timeout.
                history = onTop<learning::preview::NodeSnapshotHistoryPage>();
                return history && history->tabs();
            });
            return history && history->tabs() ? history : nullptr;
        };
        auto* history = open();
        ASSERT_NE(history, nullptr);
        for (int tab = 0; tab < 3; ++tab) {
            emit history->tabs()->tabActivated(tab);
            pump(200);
            render(QStringLiteral("node_snapshot_history_tab%1").arg(tab) + suffix);
        }
        // The branch restore, asked first.
        QPointer<QWidget> guard(history);
        QTest::mouseClick(history->findChild<platform::ui::Button*>(QStringLiteral("snapshot-restore-node")),
                          Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return texts().contains(QStringLiteral("确认恢复此节点？")); }));
        pump(250);
        render(QStringLiteral("node_snapshot_restore_confirm") + suffix);
        ASSERT_TRUE(clickInTop(QStringLiteral("确定")));
        // The QPointer turns null when the page is deleted, so this waits for the page to be gone,
        // which shows that confirming also closes it.
        ASSERT_TRUE(pumpUntil([&] { return guard.isNull(); }));
        EXPECT_EQ(restored, 1);
        EXPECT_FALSE(inherited);

        // Inheriting from the first tab hands over the previous layer; a
        // cancelled confirmation hands over nothing.
        history = open();
        ASSERT_NE(history, nullptr);
        guard = history;
        // The tab is chosen explicitly, so the layer handed over does not depend on which tab a
        // new page opens with.
        emit history->tabs()->tabActivated(0);
        QTest::mouseClick(history->findChild<platform::ui::Button*>(QStringLiteral("snapshot-inherit")), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return texts().contains(QStringLiteral("确认覆盖当前编辑内容？")); }));
        pump(250);
        render(QStringLiteral("node_snapshot_inherit_confirm") + suffix);
        ASSERT_TRUE(clickInTop(QStringLiteral("取消")));
        // A cancel gives nothing to wait for, so a fixed time is pumped in which a wrong hand-over
        // or closing would show. It also lets the old dialog go, so that the next wait for the
        // same text finds the new one.
        pump(300);
        EXPECT_FALSE(inherited);
        ASSERT_FALSE(guard.isNull());
        // The same button on the same page: a cancelled confirmation must leave it able to ask
        // again.
        QTest::mouseClick(history->findChild<platform::ui::Button*>(QStringLiteral("snapshot-inherit")), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return texts().contains(QStringLiteral("确认覆盖当前编辑内容？")); }));
        pump(250);
        ASSERT_TRUE(clickInTop(QStringLiteral("确定")));
        ASSERT_TRUE(pumpUntil([&] { return guard.isNull(); }));
        // An empty optional equals no layer, so this also proves that the callback ran.
        EXPECT_EQ(inherited, editor::SnapshotLayer::previous);
    }
    // Takes the test's source out of the registration again; StagingTest's TearDown does not do
    // that.
    editor::registerSnapshotContentSource(nullptr);
}

}  // namespace
}  // namespace workspace_page_testing
