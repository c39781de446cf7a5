/*
 * Exercises the author's to-dos from the server's type list to the chip in the text, together with
 * the routing of table taps and the jump to a to-do. The fixture signs in one author against a
 * model server that also knows another author's type, and the dialogs read the loaded types from
 * the shared container. Saving a dialog changes a rich text controller's document, so most results
 * are checked in its operations and caret. Types load asynchronously: tests that need them call
 * loadedOptions first, and one test leaves that out on purpose to see a chip change later. The
 * last test stands outside the fixture and drives the frame callbacks by hand.
 */
#include "content/embeds/author_todo.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/content_focus_target_provider.h"
#include "content/embeds/focus_author_todo.h"
#include "platform/async/frame_scheduler.h"
#include "platform/state/container.h"
#include "content/embeds/nodes_embed_builder.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/embeds/table_embed_routing.h"
#include "content/embeds/todo_type_calls.h"
#include "content/embeds/todo_type_dialogs.h"
#include "content/embeds/todo_type_options_provider.h"
#include "content/format/node_reference_embed.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/label.h"
#include "platform/ui/select.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "support/render_output.h"
#include "support/server/todo_type_model.h"

#include "account/pages/pages_fixture.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/async/virtual_time_test.h"

#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using account_testing::awaitTask;
using content::embeds::TodoEditDialog;
using content::embeds::TodoTypeOption;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::Selection;

// The signed-in author of the fixture; the second id owns whatever this author must not see or
// delete.
const QString kAuthor = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
const QString kOtherAuthor = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000002");

// Keeps a model of the server's to-do types beside a signed-in author. The two types added in
// SetUp get the ids 1 and 2 in that order, and several tests use these numbers directly.
class TodoDialogsTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The type model is installed and filled before anyone signs in, so the first listing
        // already finds both authors' types.
        todoTypes.install(server);
        todoTypes.add(kAuthor, QStringLiteral("排版优化"), QStringLiteral("note"), QStringLiteral("#F59E0B"));
        todoTypes.add(kOtherAuthor, QStringLiteral("别人的"), QStringLiteral("bug"), QStringLiteral("#000000"));
        auto& user = signInUser(QStringLiteral("tok-a"), account_testing::kUserA);
        user.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        user.authorId = kAuthor;
        // The user's ids are set after signing in, so the user state is read again, and SetUp ends
        // only once the author id has arrived. Without the wait the options could be asked for
        // with no author known.
        container->invalidate(account::userStateProvider);
        waitUntil([&] { return content::embeds::signedInAuthorIdIn(*container).has_value(); });
        // Holds a listener on the options for the whole test, so the provider stays in use between
        // the separate reads.
        keepOptions = container->listen(content::embeds::todoTypeOptionsProvider, [](const auto&) {});
    }
    void TearDown() override {
        // The subscription goes first, while the container is still there; then the user state
        // settles before the base class tears down.
        keepOptions = {};
        settleUserState();
        PagesTest::TearDown();
    }

    // Waits for a value, not for the end of a reload: after an invalidate an earlier list may
    // still count as one. The first entry is the default type, the author's own follow.
    std::vector<TodoTypeOption> loadedOptions() {
        waitUntil([&] { return container->read(content::embeds::todoTypeOptionsProvider).hasValue(); });
        return container->read(content::embeds::todoTypeOptionsProvider).value();
    }

    // Opens the dialog as the program does, over the host, renders the
    // window and closes it again.
    void renderModal(std::function<QWidget*()> builder, const char* name) {
        // The task is observed and not awaited, because it ends only when the dialog is closed
        // further down.
        auto outcome = async_testing::observe(app::dialogs::showAppDialog(std::move(builder), host));
        QTest::qWait(400);
        auto* dialog = host->findChild<platform::ui::Dialog*>();
        // A failed assertion leaves only this helper; the calling test goes on with its next
        // dialog.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(testing_support::saveRender(*scope, name));
        platform::ui::closeModalOf(dialog);
        // Waiting for the task ensures that this modal has finished before the next call searches
        // the host for a dialog.
        waitUntil([&] { return outcome->done; });
    }

    testing_support::TodoTypeModel todoTypes{model};
    platform::state::Subscription keepOptions;
};

TEST_F(TodoDialogsTest, TheTypesOfTheAuthorFollowTheDefaultAndCreateAndDeleteReachTheServer) {
    auto options = loadedOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0], content::embeds::defaultTodoType());
    EXPECT_EQ(options[1].name, QStringLiteral("排版优化"));
    // The name is trimmed on its way, and a name of nothing but spaces is refused with an
    // exception, not with an empty result.
    const auto created = awaitTask(content::embeds::createTodoType(*client, "  核对图片 ", "warning", "#F43F5E"));
    EXPECT_EQ(created.name, QStringLiteral("核对图片"));
    EXPECT_THROW(awaitTask(content::embeds::createTodoType(*client, "   ", "note", "#4F46E5")), std::exception);
    // Deleting tells by its result whether something was deleted: id 2 exists but belongs to the
    // other author, so it gives false and no exception.
    EXPECT_FALSE(awaitTask(content::embeds::deleteTodoType(*client, 2)));  // another author's
    EXPECT_TRUE(awaitTask(content::embeds::deleteTodoType(*client, options[1].id)));
    container->invalidate(content::embeds::todoTypeOptionsProvider);
    // The old list may still be readable during the reload; loadedOptions alone could return it
    // with the deleted type.
    waitUntil([&] { return !container->read(content::embeds::todoTypeOptionsProvider).isLoading(); });
    options = loadedOptions();
    // Still two entries, but not the same ones: the default type and the newly created one, after
    // the first type was deleted.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[1].name, QStringLiteral("核对图片"));
    // A failed listing leaves the default type alone.
    todoTypes.failListing = true;
    EXPECT_EQ(awaitTask(content::embeds::loadTodoTypeOptions(*client)),
              std::vector<TodoTypeOption>{content::embeds::defaultTodoType()});
}

// A chip drawn while the author's types are still on their way shows the
// default type; once they arrive it takes its own type (name and width) and
// asks its editor for a new layout, without the editor being rebuilt.
TEST_F(TodoDialogsTest, AChipBuiltBeforeTheTypesArrivedTakesItsOwnTypeWhenTheyDo) {
    // The test means something only if the listing has not arrived yet, so this is asserted before
    // the chip is built.
    ASSERT_FALSE(container->read(content::embeds::todoTypeOptionsProvider).hasValue());
    // Taken from the server model directly, since waiting for the options would spoil the state
    // being tested.
    const auto typeId = todoTypes.typesOf(kAuthor).front().id;
    const Json payload = Json::object({{"id", "70d00000-0000-4000-8000-00000000000a"},
                                       {"type_id", typeId},
                                       {"content", "核对插图"},
                                       {"is_resolved", false}});
    platform::richtext::EmbedViewContext context;
    // The payload is wrapped twice: encoded as text under author_todo, and that object encoded as
    // text again under custom.
    context.embed = Json::object(
        {{"custom", platform::json::encode(Json::object({{"author_todo", platform::json::encode(payload)}}))}});
    context.font = host->font();
    context.palette = host->palette();
    const auto view = content::embeds::editableAuthorTodoEmbedBuilder(*container)->build(context);
    int layoutRequests = 0;
    view->setLayoutRequest([&] { ++layoutRequests; });
    const double before = view->size(600).width();
    ASSERT_GT(before, 0.0) << "the default type's chip";
    (void)loadedOptions();
    // Runs what the arriving types have queued. Exactly one layout request is expected afterwards,
    // so neither a missed update nor a repeated one passes.
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutRequests, 1);
    // "排版优化: " is two characters wider than "默认: ".
    EXPECT_GT(view->size(600).width(), before + 10);
}

TEST_F(TodoDialogsTest, TheDialogInsertsAToDoOfTheChosenTypeSignedByTheAuthor) {
    const auto options = loadedOptions();
    // The caret is between the two letters, which is where the to-do has to go.
    auto controller = RichTextController::create(Delta().insert("ab\n"), Selection::collapsed(1));
    auto* dialog = show(new TodoEditDialog(*container, controller, std::nullopt));
    EXPECT_EQ(dialog->typeSelect()->options().size(), 2u);
    EXPECT_EQ(dialog->resolvedSwitch(), nullptr);  // only when editing
    EXPECT_FALSE(dialog->save());  // empty content
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("请输入待办内容")));
    // An id outside the loaded options leaves the choice as it was, here the default type's 0.
    dialog->chooseType(99);  // not among the loaded options
    EXPECT_EQ(dialog->chosenTypeId(), 0);
    dialog->chooseType(options[1].id);
    dialog->contentField()->setText(QStringLiteral("  配图  "));
    EXPECT_TRUE(dialog->save());
    const auto& ops = controller->document().ops();
    // Inserting at the caret splits the text into three operations: the first letter, the embed,
    // and the second letter with the line end.
    ASSERT_EQ(ops.size(), 3u);
    const auto payload = content::embeds::authorTodoPayloadOfEmbed(ops[1].embed());
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["type_id"], options[1].id);
    EXPECT_EQ((*payload)["content"], "配图");
    EXPECT_EQ((*payload)["author_id"], content::embeds::authorNumberOf(kAuthor));
    // The embed takes one character, so the caret moves from 1 to 2 and typing goes on behind the
    // to-do.
    EXPECT_EQ(controller->selection(), Selection::collapsed(2));
}

TEST_F(TodoDialogsTest, EditingAToDoWhoseIdsAreTextsReplacesItAndResolves) {
    loadedOptions();
    // Here type_id and author_id are texts, not numbers; the dialog has to accept both forms when
    // it reads a stored to-do.
    const Json stored = {{"id", "t-1"}, {"type_id", "1"}, {"content", "旧"}, {"is_resolved", false},
                         {"author_id", std::to_string(content::embeds::authorNumberOf(kAuthor))},
                         {"created_at", "2026-01-02T03:04:05.000"}};
    auto controller = RichTextController::create(
        Delta().insert("x").insertEmbed(content::embeds::authorTodoEmbedValue(stored)).insert("\n"));
    const qint64 offset = 1;
    // The callback gets the saved payload and replaces the embed at offset 1, right after the one
    // letter of text. The document is read at the time of saving, not when the dialog opened.
    auto* dialog = show(new TodoEditDialog(*container, controller, stored, [&](const Json& saved) {
        const auto edit = content::embeds::replaceAuthorTodoEmbed(controller->document(), offset, saved);
        ASSERT_TRUE(edit);
        controller->compose(edit->change, Selection::collapsed(edit->caret));
    }));
    EXPECT_EQ(dialog->chosenTypeId(), 1);
    ASSERT_NE(dialog->resolvedSwitch(), nullptr);
    dialog->resolvedSwitch()->setChecked(true);
    dialog->contentField()->setText(QStringLiteral("新"));
    EXPECT_TRUE(dialog->save());
    const auto payload = content::embeds::authorTodoPayloadOfEmbed(controller->document().ops()[1].embed());
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["id"], "t-1");
    // The type comes back as the number 1 although it was stored as text. The author id and the
    // creation time are compared with the stored values unchanged, so editing neither signs the
    // to-do anew nor gives it a new date.
    EXPECT_EQ((*payload)["type_id"], 1);
    EXPECT_EQ((*payload)["is_resolved"], true);
    EXPECT_EQ((*payload)["content"], "新");
    EXPECT_EQ((*payload)["author_id"], stored["author_id"]);
    EXPECT_EQ((*payload)["created_at"], stored["created_at"]);
}

TEST_F(TodoDialogsTest, ADisposedControllerTakesNothingFromAnOpenDialog) {
    loadedOptions();
    auto controller = RichTextController::create(Delta().insert("ab\n"));
    auto* dialog = show(new TodoEditDialog(*container, controller, std::nullopt));
    dialog->contentField()->setText(QStringLiteral("内容"));
    controller->dispose();
    // Saving still returns true after the controller was disposed, so the result says that the
    // input was accepted, not that the document changed.
    EXPECT_TRUE(dialog->save());
    EXPECT_EQ(controller->document(), Delta().insert("ab\n"));
}

TEST_F(TodoDialogsTest, TheCreateDialogSavesATrimmedTypeAndStaysOpenWhenTheServerFails) {
    loadedOptions();
    auto* dialog = show(new content::embeds::TodoTypeCreateDialog(*container));
    EXPECT_EQ(dialog->preview()->name(), QStringLiteral("预览效果"));
    dialog->nameField()->setText(QStringLiteral("   "));
    EXPECT_EQ(dialog->preview()->name(), QStringLiteral("   "));  // previewed as typed
    // A name of spaces ends the save before any request: the call count stays 0 and a toast asks
    // for a name. The preview above did show the spaces, so trimming happens only on saving.
    awaitTask(dialog->save());
    EXPECT_EQ(callsOf("todoType", "createTodoType"), 0u);
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("请输入类型名称")));
    dialog->nameField()->setText(QStringLiteral(" 核对图片 "));
    QTest::mouseClick(dialog->swatches()[7], Qt::LeftButton);  // 玫瑰
    dialog->setIcon(QStringLiteral("warning"));
    todoTypes.failCreating = true;
    // The server's failure reaches the caller as an exception, yet the saving state is taken back
    // first, so the same dialog can try again with the input it has.
    EXPECT_THROW(awaitTask(dialog->save()), std::exception);
    EXPECT_FALSE(dialog->isSaving());
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    todoTypes.failCreating = false;
    // The task runs up to its first wait before save returns, so the busy state can be seen here
    // without letting the event loop run.
    auto saving = dialog->save();
    EXPECT_TRUE(dialog->isSaving());
    EXPECT_EQ(dialog->saveButton()->text(), QStringLiteral("保存中..."));
    // The task is moved into the await, as it cannot be copied.
    awaitTask(std::move(saving));
    const auto types = todoTypes.typesOf(kAuthor);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].name, QStringLiteral("核对图片"));
    EXPECT_EQ(types[1].color, QStringLiteral("#F43F5E"));
    EXPECT_EQ(types[1].icon, QStringLiteral("warning"));
}

TEST_F(TodoDialogsTest, TheManagerListsPicksAndDeletesTypes) {
    const auto options = loadedOptions();
    // The second argument is the id of the current type. Row 0 is the default type and row 1 the
    // author's, so the mark has to be on row 1.
    auto* dialog = show(new content::embeds::TodoTypeManagerDialog(*container, options[1].id));
    ASSERT_EQ(dialog->rows().size(), 2);
    EXPECT_NE(dialog->rows()[1]->findChild<QWidget*>(QStringLiteral("selectedMark")), nullptr);
    awaitTask(dialog->deleteType(options[1].id));
    // The rows follow the reloaded options, which may come after the deletion itself has finished;
    // only the default type's row stays.
    waitUntil([&] { return dialog->rows().size() == 1; });
    EXPECT_EQ(dialog->rows().size(), 1);
    EXPECT_TRUE(todoTypes.typesOf(kAuthor).empty());
}

TEST_F(TodoDialogsTest, TheDialogsRenderAsModals) {
    loadedOptions();
    auto controller = RichTextController::create(Delta().insert("ab\n"));
    renderModal([&]() -> QWidget* { return new TodoEditDialog(*container, controller, std::nullopt); }, "todo_dialog_insert");
    const Json stored = {{"id", "t-1"}, {"type_id", 1}, {"content", "核对配图"}, {"is_resolved", true}};
    renderModal([&]() -> QWidget* { return new TodoEditDialog(*container, controller, stored); }, "todo_dialog_edit");
    renderModal([&]() -> QWidget* { return new content::embeds::TodoTypeCreateDialog(*container); }, "todo_type_create");
    renderModal([&]() -> QWidget* { return new content::embeds::TodoTypeManagerDialog(*container, 1); },
                "todo_type_manager");
}

// A table embed whose rows have the given cell counts (a cell of colspan 2
// where `merged`).
Json tableEmbed(std::vector<int> cells, bool merged = false) {
    Json rows = Json::array();
    for (const int count : cells) {
        Json row = {{"cells", Json::array()}};
        for (int i = 0; i < count; ++i) {
            Json cell = {{"runs", Json::array({Json{{"type", "text"}, {"text", "格"}}})}};
            // Only the first cell of a row is widened, which is enough to make the table count as
            // merged.
            if (merged && i == 0) cell["colspan"] = 2;
            row["cells"].push_back(cell);
        }
        rows.push_back(row);
    }
    const Json table = {{"id", "t"}, {"version", 1}, {"rows", rows}};
    // The table is stored as JSON text inside the embed, not as a nested object.
    return Json{{"table", table.dump()}};
}

TEST_F(TodoDialogsTest, TableTapsRouteByTheTablesShapeAsItIsNow) {
    std::vector<QString> opened;
    content::embeds::TableEditDialogs dialogs;
    dialogs.caption = [&](QWidget*, const auto&, const auto&, const auto&, const auto&)
        -> QCoro::Task<std::optional<content::embeds::TableEditDialogResult>> {
        opened.push_back("caption");
        co_return content::embeds::TableEditDialogResult::saved;
    };
    dialogs.full = [&](QWidget*, const content::embeds::TableEmbedPlace& place, const auto&, const auto&,
                       const auto&) -> QCoro::Task<std::optional<content::embeds::TableEditDialogResult>> {
        opened.push_back("full");
        // The table changes while the dialog is open.
        place.controller->replace(place.offset, 1, Delta().insertEmbed(tableEmbed({2, 2}, true)));
        co_return std::nullopt;
    };
    content::embeds::registerTableEditDialogs(dialogs);
    auto controller = RichTextController::create(Delta().insertEmbed(tableEmbed({2, 2})).insert("x\n"));
    const content::embeds::TableEmbedPlace place{controller, 0};
    using Result = content::embeds::TableEditDialogResult;
    // A dialog that ends without a result counts as dismissed.
    EXPECT_EQ(awaitTask(content::embeds::openTableEmbedEditor(host, place)), Result::dismissed);
    EXPECT_EQ(awaitTask(content::embeds::openTableEmbedEditor(host, place)), Result::saved);  // now merged
    EXPECT_EQ(opened, (std::vector<QString>{"full", "caption"}));
    // Offset 1 holds the letter behind the table; with no table there, nothing opens and the list
    // stays as it was.
    EXPECT_EQ(awaitTask(content::embeds::openTableEmbedEditor(host, {controller, 1})), Result::dismissed);
    // The registration outlasts this test while the dialogs refer to its local variables, so it is
    // emptied before they go out of scope.
    content::embeds::registerTableEditDialogs({});
    // A regular table again, so the routing has a definite dialog to ask for and finds none.
    controller->replace(0, 1, Delta().insertEmbed(tableEmbed({2, 2})));
    EXPECT_EQ(awaitTask(content::embeds::openTableEmbedEditor(host, place)), Result::dismissed);  // nothing registered
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TodoDialogsTest, AnIrregularTableGetsTheNoticeAndNoDialog) {
    // The rows have 3, 3 and 2 cells with no spans to make up for the difference, so they form no
    // rectangle.
    auto controller = RichTextController::create(Delta().insertEmbed(tableEmbed({3, 3, 2})).insert("\n"));
    // The call stays pending while the notice is open, so it is only observed here; awaiting it at
    // once would never reach the lines that close the notice.
    auto outcome = async_testing::observe(content::embeds::openTableEmbedEditor(host, {controller, 0}));
    QTest::qWait(400);
    auto* notice = host->findChild<platform::ui::Dialog*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->titleLabel()->text(), QStringLiteral("无法编辑表格"));
    EXPECT_EQ(notice->descriptionLabel()->text(), QStringLiteral("该表格行列结构不规则，暂不支持整表编辑。"));
    EXPECT_TRUE(testing_support::saveRender(*scope, "irregular_table_notice"));
    platform::ui::closeModalOf(notice);
    waitUntil([&] { return outcome->done; });
    EXPECT_EQ(outcome->value, content::embeds::TableEditDialogResult::dismissed);
}

// The chip's source, fixed.
class FixedTodoSource : public content::embeds::AuthorTodoSource {
public:
    [[nodiscard]] std::optional<QString> signedInAuthorId() const override { return kAuthor; }
    [[nodiscard]] std::vector<TodoTypeOption> typeOptions() const override {
        // Only the types 0 and 7 are known to the chips; the to-do of type 42 below therefore
        // stands for one whose type was deleted.
        return {content::embeds::defaultTodoType(), {7, "排版优化", "note", "#F59E0B", false}};
    }
};

Json todo(const char* id, qint64 type, bool resolved, std::optional<QString> author) {
    Json payload = {{"id", id}, {"type_id", type}, {"content", "检查"}, {"is_resolved", resolved}};
    // Without an author the key is left out altogether, which is not the same as an author of 0.
    if (author) payload["author_id"] = content::embeds::authorNumberOf(*author);
    payload["created_at"] = "2026-01-02T03:04:05";
    return content::embeds::authorTodoEmbedValue(payload);
}

TEST_F(TodoDialogsTest, ChipsShowTheAuthorsToDosAndRenderInLightAndDark) {
    const auto source = std::make_shared<FixedTodoSource>();
    Delta document;
    document.insert("未解决 ").insertEmbed(todo("a", 7, false, kAuthor)).insert(" 已解决 ");
    document.insertEmbed(todo("b", 0, true, kAuthor)).insert("\n别人的 ").insertEmbed(todo("c", 7, false, kOtherAuthor));
    document.insert(" 无作者 ").insertEmbed(todo("d", 7, false, std::nullopt)).insert(" 已删类型 ");
    document.insertEmbed(todo("e", 42, false, kAuthor)).insert("\n节点 ");
    document.insertEmbed(content::format::NodeReferenceEmbed{"ABC", QStringLiteral("牛顿第二定律")}.toEmbedValue());
    // The table's value is a plain letter and no table JSON; even so the editor has to give it a
    // view with some width.
    document.insert(" ").insertEmbed(Json{{"table", "x"}}).insert("\n");
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        // This scope hides the fixture's member of the same name and owns the editor through
        // setChild, so both are gone at the end of each round.
        platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        auto* editor = new platform::richtext::RichTextEditor(RichTextController::create(document));
        editor->setEmbedBuilders({std::make_shared<content::embeds::AuthorTodoEmbedBuilder>(source),
                                  std::make_shared<content::embeds::NodesEmbedBuilder>()});
        scope.setChild(editor);
        scope.resize(560, 160);
        scope.show();
        QCoreApplication::processEvents();
        // Counted in characters with one for each embed: the first text has four, so its to-do is
        // at 4; five more characters put the next at 10, and so on up to the node at 34 and the
        // table at 36.
        for (const qint64 shown : {4, 10, 22, 29, 34, 36}) {
            ASSERT_NE(editor->embedViewAt(shown), nullptr) << shown;
            EXPECT_GT(editor->embedViewAt(shown)->size(500).width(), 0) << shown;
        }
        ASSERT_NE(editor->embedViewAt(16), nullptr);
        // The other author's to-do stays in the document and keeps its offset, but takes no room.
        // A to-do without any author, at 22, is shown.
        EXPECT_EQ(editor->embedViewAt(16)->size(500).width(), 0);  // another author's to-do
        EXPECT_TRUE(testing_support::saveRender(
            scope, brightness == platform::ui::Brightness::dark ? "todo_chips_dark" : "todo_chips_light"));
    }
}

}  // namespace

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

// A target is taken only if both the node and the content id agree. The caret then waits for the
// end of the frame, so the test runs the frame callbacks itself and checks the selection before
// and after.
TEST(FocusAuthorTodo, PutsTheCaretOnTheToDoAfterTheFrameAndClearsTheTarget) {
    platform::state::Container container;
    auto keep = container.listen(content::embeds::contentFocusTargetProvider, [](const auto&) {});
    const Json payload = {{"id", "todo-9"}, {"type_id", 0}, {"content", "x"}, {"is_resolved", false}};
    RichTextEditor editor(RichTextController::create(
        Delta().insert("abc").insertEmbed(content::embeds::authorTodoEmbedValue(payload)).insert("\n")));
    container.read(content::embeds::contentFocusTargetProvider.notifier())->set({"node-1", "todo-9", std::nullopt});
    EXPECT_FALSE(content::embeds::focusAuthorTodo(container, editor, "node-2", std::nullopt));
    // The node is right here, but the target names no content while the editor asks for one, and
    // this counts as a mismatch. Neither refusal uses up the target: the next call still finds it.
    EXPECT_FALSE(content::embeds::focusAuthorTodo(container, editor, "node-1", QStringLiteral("problem")));
    EXPECT_TRUE(content::embeds::focusAuthorTodo(container, editor, "node-1", std::nullopt));
    EXPECT_EQ(editor.controller()->selection(), Selection::collapsed(0));
    platform::async::runPostFrameCallbacks();
    // Three letters come first, so the to-do is at offset 3 and the caret is placed right before
    // it.
    EXPECT_EQ(editor.controller()->selection(), Selection::collapsed(3));
    EXPECT_FALSE(container.read(content::embeds::contentFocusTargetProvider).has_value());
}

}  // namespace
