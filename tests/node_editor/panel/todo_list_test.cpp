/*
 * Checks the to-do list at two levels: the entries collected straight from the editor state, and
 * the dialog that shows them over a page. The seeded fixture puts its to-dos into the model before
 * the spectrum is loaded, while the empty-list fixture loads the spectrum without that step.
 * Dialog tests share one opening helper, which stores the running dialog task in a slot the caller
 * owns. The render tests run once per theme brightness.
 */
#include "panel_fixture.h"

#include "node_editor/shell/todo_entries.h"
#include "node_editor/shell/todo_list_dialog.h"
#include "content/embeds/content_focus_target_provider.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "support/render_output.h"
#include "support/server/todo_seed.h"

#include <QTest>

namespace {

using namespace node_panel_testing;
using editor::TodoSourceKind;
using node_editor::collectTodoEntries;
using node_editor::TodoListDialog;

// The seeded spectrum with its to-dos, loaded.
class TodoListTest : public NodeEditorPanelTest {
protected:
    // The seeded spectrum has to be in the model before openLoaded, since the tests read the
    // loaded result through state().
    void SetUp() override {
        NodeEditorPanelTest::SetUp();
        model->addSpectrum(kAuthor, testing_support::withTodoSeed(physics.editSpectrum)->toJson());
        (void)openLoaded();
    }
    TodoListDialog* openDialog();
    // Empty until openDialog runs. It is a member so that the task handle outlives the call that
    // opened the dialog.
    std::optional<QCoro::Task<>> shown;
};

TodoListDialog* openTodoDialog(platform::ui::OverlayHost* host, QWidget* page, platform::state::Container& container,
                               std::optional<QCoro::Task<>>& shown);

TodoListDialog* TodoListTest::openDialog() { return openTodoDialog(host, page, *container, shown); }

TEST_F(TodoListTest, ListsEveryOpenTodoNewestFirstWithItsPlaceAndSkipsResolvedOnes) {
    const auto ids = testing_support::todoSeedIds();
    const auto entries = collectTodoEntries(state());
    struct Expected {
        QString id;
        TodoSourceKind source;
        QString label;
        std::optional<int> problemIndex;
    };
    // The rows stand in the order the collection must return. The label counts problems from 1
    // while problemIndex counts from 0, so index 0 goes with "题目 1"; a section body belongs to no
    // problem and has no index.
    const std::vector<Expected> expected{
        {ids.stemTodo, TodoSourceKind::problemContent, QStringLiteral("题目 1"), 0},
        {ids.flowTodo, TodoSourceKind::flowDerivation, QStringLiteral("逻辑环节 · 推导"), 0},
        {ids.sectionTodo, TodoSourceKind::sectionBody, QStringLiteral("精讲正文"), std::nullopt},
        // No creation time counts as the epoch: last.
        {ids.undatedTodo, TodoSourceKind::problemContent, QStringLiteral("题目 1"), 0},
    };
    // Asserted before the loop, which indexes both lists by the same position.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].todo.todo.id, expected[i].id) << i;
        EXPECT_EQ(entries[i].source, expected[i].source) << i;
        EXPECT_EQ(entries[i].label, expected[i].label) << i;
        EXPECT_EQ(entries[i].problemIndex, expected[i].problemIndex) << i;
    }
    // The stem's and its flow's to-dos sit in one node, at that problem's content.
    EXPECT_EQ(entries[0].node->id(), entries[1].node->id());
    // The flow's to-do carries the content id of the problem the flow belongs to, so both rows
    // lead to the same problem.
    EXPECT_EQ(entries[0].problemContentId, entries[0].node->problems().front()->contentId());
    EXPECT_EQ(entries[1].problemContentId, entries[0].problemContentId);
    EXPECT_EQ(entries[2].node->kind(), protocol::models::ServerNodeKind::section);

    // A node gone from the spectrum takes its stem's and its flow's to-dos along.
    std::vector<NodePtr> kept;
    // Removes the node of entries 0 and 1 and collects again: four entries become two, in their
    // former order. The undated to-do is also labelled "题目 1" but stays, so it sits in another
    // node.
    for (const auto& node : state().snapshot().nodes())
        if (node->id() != entries[0].node->id()) kept.push_back(node);
    const auto without = state().copyWith(
        {.snapshot = state().snapshot().copyWith(state().snapshot().pendingNodeIds(), {.nodes = editor::NodeList(kept)})});
    const auto left = collectTodoEntries(without);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].todo.todo.id, ids.sectionTodo);
    EXPECT_EQ(left[1].todo.todo.id, ids.undatedTodo);
}

TEST(TodoSourceLabel, NamesEachPlace) {
    // Only the kind varies between the nodes made here; children and problems stay empty, so the
    // label cannot come from them.
    const auto node = [](protocol::models::ServerNodeKind kind) -> NodePtr {
        return protocol::models::ServerNode::create({.id = editor::Uuid::v4(),
                                                     .childrenIds = std::vector<editor::Uuid>{},
                                                     .title = QStringLiteral("节点"),
                                                     .kind = kind,
                                                     .problems = std::vector<editor::ProblemPtr>{}});
    };
    using Kind = protocol::models::ServerNodeKind;
    // One source gives two labels: a section body is named after the kind of its node.
    EXPECT_EQ(node_editor::todoSourceLabel(TodoSourceKind::sectionBody, node(Kind::directory)), QStringLiteral("导学引导语"));
    EXPECT_EQ(node_editor::todoSourceLabel(TodoSourceKind::sectionBody, node(Kind::section)), QStringLiteral("精讲正文"));
    // The index passed is zero-based, so 2 is shown as problem 3.
    EXPECT_EQ(node_editor::todoSourceLabel(TodoSourceKind::problemContent, node(Kind::problem), 2), QStringLiteral("题目 3"));
    EXPECT_EQ(node_editor::todoSourceLabel(TodoSourceKind::flowOutput, node(Kind::problem)), QStringLiteral("逻辑环节 · 最终得出"));
    EXPECT_EQ(node_editor::todoSourceLabel(TodoSourceKind::flowNarrative, node(Kind::problem)), QStringLiteral("逻辑环节 · 叙述"));
}

TEST_F(TodoListTest, TheDialogShowsEachRowAndARowJumpsToItsTodoAndCloses) {
    // Widened before the dialog opens, because the jump at the end is expected to land in the
    // right pane's edit mode.
    window->resize(1400, 800);
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("待办事项"));
    EXPECT_EQ(dialog->list()->size(), QSize(720, 520));
    auto* list = dialog->list();
    ASSERT_EQ(list->entries().size(), 4u);
    // A to-do of a deleted type shows the default type; one without content its placeholder.
    auto* last = static_cast<platform::ui::ListTile*>(list->row(3));
    EXPECT_EQ(last->titleLabel()->text(), QStringLiteral("未命名待办"));
    const auto place = last->findChildren<platform::ui::Label*>();
    ASSERT_FALSE(place.isEmpty());
    // The tile holds several labels and the place is just one of them, so a single match is
    // enough.
    EXPECT_TRUE(std::any_of(place.begin(), place.end(), [](platform::ui::Label* label) {
        return label->text() == QStringLiteral("默认 · 题目 1 · ");
    }));

    // Copied, not referenced: the click closes the dialog, and its list goes with it, while the
    // entry is still needed for the checks below.
    const auto entry = list->entries()[0];
    QTest::mouseClick(list->row(0), Qt::LeftButton);
    const auto selected = [&] { return container->read(editor::workspaceSelectedNodeProvider); };
    // Waits for both effects together, the dialog gone from the host and the node selected. The
    // selection is tested before nodeId is read because it may still be empty.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !host->findChild<TodoListDialog*>() && selected() && selected()->nodeId == entry.node->id(); },
        5000));
    // A wide window edits the node in the right pane, its caret sent to the to-do.
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::edit);
    const auto focus = container->read(content::embeds::contentFocusTargetProvider);
    ASSERT_TRUE(focus.has_value());
    // The embed id of the focus target is the to-do's own id. Entry 0 is the stem's to-do, so its
    // problemContentId has a value to compare.
    EXPECT_EQ(focus->embedId, entry.todo.todo.id);
    EXPECT_EQ(focus->problemContentId, entry.problemContentId->toString());
}

// Opens the dialog over the page and waits for it.
TodoListDialog* openTodoDialog(platform::ui::OverlayHost* host, QWidget* page, platform::state::Container& container,
                               std::optional<QCoro::Task<>>& shown) {
    // Stored through the caller's reference, so the task handle remains after this function
    // returns.
    shown.emplace(node_editor::showTodoListDialog(page, container));
    // Assigned inside the polling condition, so it ends as the dialog found or, after 3 seconds
    // without one, as null.
    TodoListDialog* dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = host->findChild<TodoListDialog*>()) != nullptr; }, 3000);
    // Past the dialog's fade-in.
    QTest::qWait(400);
    // May be null, which is why the tests assert the result before using it.
    return dialog;
}

QString themeSuffix(platform::ui::Brightness brightness) {
    return brightness == platform::ui::Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
}

class TodoListRenderTest : public TodoListTest, public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(TodoListRenderTest, Full) {
    // The theme is set before the dialog opens, so the wait in the helper also covers the change.
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    auto* dialog = openTodoDialog(host, page, *container, shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("todo_list_full_") + themeSuffix(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Themes, TodoListRenderTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

// The seeded spectrum without to-dos.
class TodoListEmptyTest : public NodeEditorPanelTest, public testing::WithParamInterface<platform::ui::Brightness> {};

TEST_P(TodoListEmptyTest, SaysThereIsNone) {
    window->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, GetParam()));
    (void)openLoaded();
    // A local slot, as this fixture has no member for it. The test ends by waiting for the task,
    // so that it finishes while the slot still exists.
    std::optional<QCoro::Task<>> shown;
    auto* dialog = openTodoDialog(host, page, *container, shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->list()->entries().empty());
    auto* empty = dialog->findChild<platform::ui::Label*>(QStringLiteral("todo-list-empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("暂无待办事项"));
    // Saved before the dialog is closed, while the empty text is still on screen.
    EXPECT_TRUE(testing_support::saveRender(*window, QStringLiteral("todo_list_empty_") + themeSuffix(GetParam())));
    (void)platform::ui::closeModalOf(dialog);
    // Closing the modal must also complete the coroutine that showed it; a dialog that vanished
    // with its task still waiting would time out here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isReady(); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Themes, TodoListEmptyTest,
                         testing::Values(platform::ui::Brightness::light, platform::ui::Brightness::dark));

}  // namespace
