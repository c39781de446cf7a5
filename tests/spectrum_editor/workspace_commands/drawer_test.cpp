/*
 * Checks the quick-action drawer: how it opens once per busy flag, which rows it offers and what
 * their actions do to it. The fixture replaces the drawer's body with a label and records the rows
 * handed to it, so a test can call a row's action directly instead of clicking. The flag is set
 * while the drawer is open and cleared when its task ends, by closing or by failure. The last test
 * covers the staging library fetch, which hands a picked node on and closes the sheet it was
 * started from.
 */
#include "workspace_fixture.h"

#include "platform/core/failure.h"
#include "platform/ui/dialog.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_sheet.h"
#include "spectrum_editor/session/drawer/paste_board_fetch.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include <QLabel>

namespace {

using namespace workspace_testing;
using editor::SpectrumPtr;
using testing_support::awaitTask;

class DrawerTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        auto& views = editor::workspaceViewSlots();
        views.mindmapDrawerBody = [this](platform::state::Container&, std::vector<editor::MindmapDrawerRow> given) {
            // Counts how often a drawer is really built, which is how a double press is told from
            // a single one.
            ++bodies;
            rows = std::move(given);
            // Held through a QPointer, so it turns null by itself once the drawer destroys the
            // label.
            body = new QLabel(QStringLiteral("快捷操作"));
            return body.data();
        };
        views.buildingHelpDialog = [this](QWidget* context, platform::state::Container&) -> QCoro::Task<> {
            helpContexts.emplace_back(context);
            co_return;
        };
    }
    [[nodiscard]] editor::MindmapDrawerInputs inputs(bool withState = true) const {
        // A spectrum is never filled in here, even with a state, so tests that need one set it
        // themselves.
        editor::MindmapDrawerInputs given{.context = page, .container = container.get()};
        if (withState) given.state = state();
        return given;
    }
    [[nodiscard]] QStringList keys() const {
        QStringList keys;
        for (const auto& row : rows) keys << row.key;
        return keys;
    }
    // The key has to be among the current rows, since the search result is dereferenced directly.
    // The reference points into rows and ends with the next assignment to it.
    [[nodiscard]] const editor::MindmapDrawerRow& row(const QString& key) const {
        return *std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.key == key; });
    }

    int bodies = 0;
    std::vector<editor::MindmapDrawerRow> rows;
    QPointer<QWidget> body;
    std::vector<QPointer<QWidget>> helpContexts;
};

TEST_F(DrawerTest, TwoQuickPressesOpenOneDrawer) {
    (void)openLoaded();
    editor::DrawerBusyFlag busy;
    auto first = editor::MindmapDrawerSheet::runAction(&busy, page, inputs());
    auto second = editor::MindmapDrawerSheet::runAction(&busy, page, inputs());
    ASSERT_TRUE(QTest::qWaitFor([&] { return body != nullptr; }, 2000));
    // The second press finishes while the drawer is still open, because it finds the flag set and
    // does nothing; waiting for the first here would block until someone closes the drawer.
    awaitTask(std::move(second));
    EXPECT_EQ(bodies, 1);
    // Still set: the ignored press must not clear a flag that belongs to the first one.
    EXPECT_TRUE(busy.value());
    EXPECT_EQ(body->objectName(), QStringLiteral("MindmapDrawerSheet"));
    platform::ui::closeModalOf(body);
    awaitTask(std::move(first));
    EXPECT_FALSE(busy.value());
}

TEST_F(DrawerTest, AFailingDrawerClearsTheFlagAndPassesTheFailureOn) {
    (void)openLoaded();
    // Without a body builder the drawer cannot open, which gives a failure after the flag has been
    // taken.
    editor::workspaceViewSlots().mindmapDrawerBody = nullptr;
    editor::DrawerBusyFlag busy;
    EXPECT_THROW(awaitTask(editor::MindmapDrawerSheet::runAction(&busy, page, inputs())), platform::StateError);
    EXPECT_FALSE(busy.value());
}

TEST_F(DrawerTest, RowsFollowTheCapabilitiesAndFlags) {
    (void)openLoaded();
    auto given = inputs();
    // Allowed to publish but with no spectrum given, so the publish row appears with its text yet
    // stays disabled.
    given.canPublishNow = true;
    given.publishText = QStringLiteral("已就绪");
    rows = editor::mindmapDrawerRows(given);
    EXPECT_EQ(keys(), (QStringList{"understandingPath", "todo", "presentation", "aiDraft", "publish", "buildingHelp"}));
    EXPECT_FALSE(row("understandingPath").enabled);
    EXPECT_EQ(row("aiDraft").subtitle, QStringLiteral("仅注入草稿，需人工复核后发布"));
    // Publishing needs the spectrum too.
    EXPECT_FALSE(row("publish").enabled);
    EXPECT_EQ(row("publish").subtitle, QStringLiteral("已就绪"));

    // The same inputs under the errata capabilities drop from six rows to three: presentation,
    // aiDraft and publish are left out, not just disabled.
    given.capabilities = editor::MindmapEditorCapabilities::errata();
    rows = editor::mindmapDrawerRows(given);
    EXPECT_EQ(keys(), (QStringList{"understandingPath", "todo", "buildingHelp"}));
}

TEST_F(DrawerTest, HelpKeepsTheDrawerOpenAndPresentingNeedsASpectrumId) {
    (void)openLoaded();
    editor::DrawerBusyFlag busy;
    // Built without a state, so the presentation row has no spectrum id to work with.
    auto open = editor::MindmapDrawerSheet::runAction(&busy, page, inputs(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return body != nullptr; }, 2000));
    awaitTask(row("buildingHelp").action(body));
    ASSERT_EQ(helpContexts.size(), 1u);
    // The help dialog gets the drawer's own body as its context, so it opens from a drawer that is
    // still there.
    EXPECT_EQ(helpContexts.front(), body);
    awaitTask(row("presentation").action(body));
    // Gives a closing drawer time to show itself; without the wait the count of 1 could be read
    // too early.
    QTest::qWait(50);
    EXPECT_EQ(openModalCount(), 1);

    // Publishing closes the drawer first, then runs the owner's callback.
    SpectrumPtr published;
    // Starts as true, so the test fails if the callback never runs.
    bool drawerOpenWhenPublishing = true;
    // The open drawer was built without publishing inputs, so a fresh set of rows is made and its
    // publish action is run against the same body.
    auto given = inputs();
    given.spectrum = state().spectrum();
    given.canPublishNow = true;
    given.onPublish = [&](QWidget*, platform::state::Container&, SpectrumPtr spectrum) -> QCoro::Task<> {
        published = spectrum;
        // A drawer counts as closed when its widget is gone or its route has begun closing, since
        // the closing may still be under way at this point.
        drawerOpenWhenPublishing = body && !platform::ui::ModalRoute::of(body)->isClosing();
        co_return;
    };
    const auto rowsNow = editor::mindmapDrawerRows(given);
    const auto publish = std::find_if(rowsNow.begin(), rowsNow.end(), [](const auto& row) { return row.key == "publish"; });
    awaitTask(publish->action(body));
    EXPECT_EQ(published, state().spectrum());
    EXPECT_FALSE(drawerOpenWhenPublishing);
    awaitTask(std::move(open));
    EXPECT_FALSE(busy.value());
}

TEST_F(DrawerTest, FetchingFromTheStagingLibraryHandsOnTheChoiceThenReturnsToTheEditor) {
    (void)openLoaded();
    // Read by the picker at each call: null stands for leaving the picker without a choice, a node
    // for picking it.
    NodePtr choice;
    editor::workspaceViewSlots().pasteBoardPicker = [&](QWidget*, platform::state::Container&) -> QCoro::Task<NodePtr> {
        co_return choice;
    };
    // The add sheet the row sits in.
    QPointer<QWidget> sheet;
    auto open = editor::showNamedBottomSheet([&] { return sheet = new QLabel(QStringLiteral("请选择排序，默认为末尾")); },
                                             page, editor::SheetSide::bottomToTop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet != nullptr; }, 2000));
    std::vector<NodePtr> handed;
    const auto onNode = [&](NodePtr node) -> QCoro::Task<> {
        handed.push_back(node);
        co_return;
    };
    awaitTask(editor::fetchFromPasteBoard(sheet, *container, onNode));
    // With no choice nothing is handed on and the sheet stays open, so the user is back where the
    // fetch began.
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(openModalCount(), 1);

    choice = nodeTitled(QStringLiteral("热学"));
    // A null node here would repeat the no-choice case above and make the checks below fail for
    // the wrong reason.
    ASSERT_NE(choice, nullptr);
    const auto expected = choice;
    awaitTask(editor::fetchFromPasteBoard(sheet, *container, onNode));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front(), expected);
    (void)awaitTask(std::move(open));
    EXPECT_EQ(openModalCount(), 0);
}

}  // namespace
