/*
 * Checks the workspace commands as the registry holds them: their order, titles and keys, when
 * they are enabled, and what running them changes. Commands are looked up by id and asked with a
 * context from the fixture, while the tests change the selected target, the capabilities and the
 * active focus scope around them. They are run by execute, which goes past the enabled test, by
 * runWorkspaceCommand, which respects it, or by a key press on the palette host's page. Tests that
 * need nodes load the spectrum first.
 */
#include "workspace_fixture.h"

#include "app/dialogs/active_scope.h"
#include "app/palette/command_palette_host.h"
#include "app/palette/command_palette_items.h"
#include "app/palette/command_registry.h"
#include "app/palette/meta_shortcut.h"
#include "app/palette/run_workspace_command_action.h"
#include "app/preferences/app_preferences.h"
#include "spectrum_editor/session/commands/undo_redo_handlers.h"
#include "spectrum_editor/session/commands/workspace_command_scopes.h"
#include "spectrum_editor/session/helpers/workspace_layout.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include <QLabel>

#include <map>

namespace {

using namespace workspace_testing;
using app::palette::WorkspaceCommand;
using testing_support::awaitTask;

WorkspaceCommand commandOf(platform::state::Container& container, const QString& id) {
    const auto registry = container.read(app::palette::commandRegistryProvider);
    const auto* found = registry.find(id);
    // A mistyped id throws and so fails the test with its name, instead of leading to a null
    // pointer.
    if (!found) throw std::runtime_error("no command " + id.toStdString());
    // Returned as a copy, because the pointer leads into the local registry, which ends with this
    // function.
    return *found;
}

class WorkspaceCommandsTest : public WorkspaceTest {
protected:
    // A problem node under its section as the target, and one unsaved edit.
    void targetAnEditedProblem() {
        const auto problem = nodeTitled(QStringLiteral("牛顿运动定律 例1"));
        notifier()->upsertNode(problem->copyWith({.title = QStringLiteral("牛顿运动定律 例1（改）")}), std::nullopt);
        // Looked up again by its new title, so that the target is the node as the state now holds
        // it and not the revision from before the edit.
        const auto edited = nodeTitled(QStringLiteral("牛顿运动定律 例1（改）"));
        selectTarget(edited, parentOf(edited));
    }
    std::map<QString, bool> enabledNow() {
        std::map<QString, bool> enabled;
        const auto registry = container->read(app::palette::commandRegistryProvider);
        // Each command is asked with a fresh context, and the answers are keyed by id, so they can
        // be compared without regard to order.
        for (const auto& command : registry.commands())
            enabled[command.id] = command.isEnabled(commandContext());
        return enabled;
    }
};

TEST_F(WorkspaceCommandsTest, TheRegistryHoldsTheTwentyThreeCommandsInScopeOrderWithTheirLabelsAndKeys) {
    struct Row {
        const char* id;
        const char16_t* title;
        std::optional<QString> label;
        std::optional<QKeySequence> keys;
    };
    using app::palette::metaShortcut;
    // The rows stand in registry order. An empty pair means a command has neither a label nor a
    // key; where one is given, so is the other. "撤销" and "重做" each appear twice, but only the
    // global ones carry keys, so a shortcut leads to one command.
    const std::vector<Row> rows = {
        {"mindmap.undo", u"撤销", {}, {}},
        {"mindmap.redo", u"重做", {}, {}},
        {"mindmap.sync", u"同步", QStringLiteral("Cmd+Shift+S"), metaShortcut(Qt::Key_S, true)},
        {"mindmap.save", u"保存", QStringLiteral("Cmd+S"), metaShortcut(Qt::Key_S)},
        {"mindmap.toggleShowIndex", u"显示排序", {}, {}},
        {"mindmap.addRootNode", u"新增根节点", {}, {}},
        {"node.edit", u"编辑节点", {}, {}},
        {"node.addChild", u"增加子级", {}, {}},
        {"node.addParent", u"增加父级", {}, {}},
        {"node.delete", u"删除节点", {}, {}},
        {"node.pasteBoard.reference", u"引用当前节点", {}, {}},
        {"node.pasteBoard.saveAsDirect", u"另存为副本", {}, {}},
        {"node.pasteBoard.saveAsAfterEdit", u"编辑后另存为副本", {}, {}},
        {"node.copyToClipboard", u"复制到暂存库", {}, {}},
        {"editor.insertMath", u"插入公式", QStringLiteral("Cmd+M"), metaShortcut(Qt::Key_M)},
        {"editor.insertImage", u"插入图片", {}, {}},
        {"editor.insertVideo", u"插入视频", {}, {}},
        {"node.save", u"保存节点", QStringLiteral("Cmd+Enter"), metaShortcut(Qt::Key_Return)},
        {"global.openCommandPalette", u"打开命令面板", {}, {}},
        {"global.toggleLayout", u"切换布局", QStringLiteral("Cmd+\\"), metaShortcut(Qt::Key_Backslash)},
        {"global.search", u"搜索", {}, {}},
        {"global.undo", u"撤销", QStringLiteral("Cmd+Z"), metaShortcut(Qt::Key_Z)},
        {"global.redo", u"重做", QStringLiteral("Cmd+Shift+Z"), metaShortcut(Qt::Key_Z, true)},
    };
    const auto registry = container->read(app::palette::commandRegistryProvider);
    const auto& commands = registry.commands();
    // The loop indexes both lists by the same counter, so unequal sizes must stop the test here.
    ASSERT_EQ(commands.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(commands[i].id, QString::fromLatin1(rows[i].id));
        EXPECT_EQ(commands[i].title, QString::fromUtf16(rows[i].title));
        EXPECT_EQ(commands[i].shortcutLabel, rows[i].label);
        EXPECT_EQ(commands[i].activator, rows[i].keys);
        EXPECT_FALSE(commands[i].icon.isEmpty());
    }
    // The whole registry has this command at index 17, but in the editor scope's own list it is at
    // 3, after the three insert commands: the "node." prefix doesn't tell its scope.
    EXPECT_EQ(editor::editorCommands()[3].id, QStringLiteral("node.save"));
}

TEST_F(WorkspaceCommandsTest, EnabledTestsInTheEditableAndTheErrataMode) {
    // Unloaded: only what needs nothing is on.
    for (const auto& [id, on] : enabledNow())
        EXPECT_EQ(on, id.startsWith(QStringLiteral("global.")) || id == QStringLiteral("mindmap.toggleShowIndex")) << id.toStdString();

    // One edit has been made and none undone, so undo is on and redo off in both modes. The errata
    // mode keeps undo, the index toggle, editing the node and the five global commands; the others
    // are off there.
    const std::map<QString, std::pair<bool, bool>> expected = {
        // id: editable, errata
        {QStringLiteral("mindmap.undo"), {true, true}},
        {QStringLiteral("mindmap.redo"), {false, false}},
        {QStringLiteral("mindmap.sync"), {true, false}},
        {QStringLiteral("mindmap.save"), {true, false}},
        {QStringLiteral("mindmap.toggleShowIndex"), {true, true}},
        {QStringLiteral("mindmap.addRootNode"), {true, false}},
        {QStringLiteral("node.edit"), {true, true}},
        {QStringLiteral("node.addChild"), {true, false}},
        {QStringLiteral("node.addParent"), {false, false}},
        {QStringLiteral("node.delete"), {true, false}},
        {QStringLiteral("node.pasteBoard.reference"), {true, false}},
        {QStringLiteral("node.pasteBoard.saveAsDirect"), {true, false}},
        {QStringLiteral("node.pasteBoard.saveAsAfterEdit"), {true, false}},
        {QStringLiteral("node.copyToClipboard"), {true, false}},
        {QStringLiteral("editor.insertMath"), {false, false}},
        {QStringLiteral("editor.insertImage"), {false, false}},
        {QStringLiteral("editor.insertVideo"), {false, false}},
        {QStringLiteral("node.save"), {false, false}},
        {QStringLiteral("global.openCommandPalette"), {true, true}},
        {QStringLiteral("global.toggleLayout"), {true, true}},
        {QStringLiteral("global.search"), {true, true}},
        {QStringLiteral("global.undo"), {true, true}},
        {QStringLiteral("global.redo"), {true, true}},
    };
    // The editable mode comes first because the fixture starts in it; the second round switches
    // over and loads again.
    for (const bool errata : {false, true}) {
        SCOPED_TRACE(errata ? "errata" : "editable");
        if (errata) {
            // The scope of the first round is dropped before the capabilities change, and the
            // context menu registry is reset before the next load, so the second round sets itself
            // up anew.
            scope.reset();
            useErrataCapabilities();
            editor::resetContextMenuRegistryForTesting();
        }
        (void)openLoaded();
        targetAnEditedProblem();
        const auto enabled = enabledNow();
        for (const auto& [id, modes] : expected)
            EXPECT_EQ(enabled.at(id), errata ? modes.second : modes.first) << id.toStdString();
    }
}

TEST_F(WorkspaceCommandsTest, TheTargetDecidesAddChildAndAddParent) {
    (void)openLoaded();
    // Made once, before any target is selected. The answers below differ with the same context, so
    // the commands must look up the target at the moment they are asked.
    const auto context = commandContext();
    const auto addChild = commandOf(*container, QStringLiteral("node.addChild"));
    const auto addParent = commandOf(*container, QStringLiteral("node.addParent"));
    const auto root = nodeTitled(QStringLiteral("力学"));
    const auto section = nodeTitled(QStringLiteral("牛顿运动定律"));
    selectTarget(section, root);
    EXPECT_FALSE(addChild.isEnabled(context));
    EXPECT_FALSE(addParent.isEnabled(context));
    // Run directly anyway: a section gets no add sheet.
    awaitTask(addChild.execute(context));
    EXPECT_TRUE(addNodeSheets.empty());
    // Selected without a parent, as a root has none; this is the case in which a parent may be
    // added.
    selectTarget(root, nullptr);
    EXPECT_TRUE(addChild.isEnabled(context));
    EXPECT_TRUE(addParent.isEnabled(context));
}

TEST_F(WorkspaceCommandsTest, ThePaletteListsTheEnabledCommandsByTitleWithoutTheThreeStagingEntries) {
    (void)openLoaded();
    targetAnEditedProblem();
    const auto items = app::palette::buildCommandPaletteItems(*container, page);
    QStringList ids;
    for (const auto& item : items) ids << item.id;
    EXPECT_FALSE(ids.contains(QStringLiteral("node.pasteBoard.reference")));
    EXPECT_FALSE(ids.contains(QStringLiteral("node.pasteBoard.saveAsDirect")));
    EXPECT_FALSE(ids.contains(QStringLiteral("node.pasteBoard.saveAsAfterEdit")));
    // Left out for another reason than the three above: it is disabled here, since no node editor
    // is open.
    EXPECT_FALSE(ids.contains(QStringLiteral("node.save")));
    EXPECT_TRUE(ids.contains(QStringLiteral("node.copyToClipboard")));
    EXPECT_TRUE(ids.contains(QStringLiteral("mindmap.save")));
    // For this target 17 commands are enabled, as the table of the editable mode shows; without
    // the three staging entries 14 remain.
    EXPECT_EQ(ids.size(), 14);
    // Neighbours may be equal: the mind map's undo and the global one are both listed under the
    // same title.
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1].label, items[i].label);
}

TEST_F(WorkspaceCommandsTest, CtrlSSavesAndNothingFiresWhileASheetOrADialogHoldsTheDialogScope) {
    (void)openLoaded();
    auto* palettePage = new QWidget;
    auto* paletteHost = new app::palette::CommandPaletteHost(*container, palettePage);
    host->setChild(paletteHost);
    // The fixture's page follows the widget now in the host, so that contexts made from here on
    // refer to the one on show.
    page = palettePage;
    // The key presses below depend on focus, and a widget gets that only in an active window; the
    // events are then processed so that the focus change has arrived.
    QApplication::setActiveWindow(window.get());
    palettePage->setFocus();
    QCoreApplication::processEvents();

    const auto problem = nodeTitled(QStringLiteral("牛顿运动定律 例1"));
    notifier()->upsertNode(problem->copyWith({.title = QStringLiteral("改过的标题")}), std::nullopt);
    // If the state counted as saved already, the checks that nothing was saved would hold for no
    // reason.
    ASSERT_FALSE(state().isSavedLocally());

    // A sheet open: the key does nothing, nor does the action.
    auto sheet = editor::showNamedBottomSheet([] { return new QLabel(QStringLiteral("暂存库")); }, palettePage,
                                              editor::SheetSide::bottomToTop, QStringLiteral("PasteBoardAddNodeBottomSheet"));
    QCoreApplication::processEvents();
    EXPECT_EQ(container->read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);
    QTest::keyClick(palettePage, Qt::Key_S, Qt::ControlModifier);
    const app::palette::RunWorkspaceCommandAction action(*container, palettePage);
    // The false says that the action did not run the command; the key press before it has no
    // result to check, so the state has to show it.
    EXPECT_FALSE(action.invoke({QStringLiteral("mindmap.save")}));
    // Saving doesn't finish within the call, so a save started by mistake gets time to show itself
    // before the state is checked.
    QTest::qWait(50);
    EXPECT_FALSE(state().isSavedLocally());
    auto* route = host->topModal();
    ASSERT_NE(route, nullptr);
    // The top modal is still the sheet, so nothing was opened over it either.
    EXPECT_EQ(route->content()->objectName(), QStringLiteral("PasteBoardAddNodeBottomSheet"));
    route->close();
    (void)awaitTask(std::move(sheet));
    // Awaiting the sheet's task lets its closing finish, after which the dialog scope must have
    // been given back.
    EXPECT_NE(container->read(app::dialogs::activeScopeProvider).scope, app::dialogs::AppFocusScope::dialog);

    // Closed again: Ctrl+S saves.
    palettePage->setFocus();
    QTest::keyClick(palettePage, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().isSavedLocally(); }, 3000));
    // The saved flag alone could be set without a write, so the cached bytes are looked at as
    // well.
    EXPECT_FALSE(cacheBytes().isEmpty());
}

TEST_F(WorkspaceCommandsTest, UndoFollowsTheFocusScope) {
    (void)openLoaded();
    const auto problem = nodeTitled(QStringLiteral("牛顿运动定律 例1"));
    notifier()->upsertNode(problem->copyWith({.title = QStringLiteral("改过的标题")}), std::nullopt);
    const auto undo = commandOf(*container, QStringLiteral("global.undo"));
    auto scopeNotifier = container->read(app::dialogs::activeScopeProvider.notifier());
    auto keep = container->listen(app::dialogs::activeScopeProvider, [](const auto&) {});

    // Under a dialog nothing moves.
    scopeNotifier->pushDialogScope();
    awaitTask(undo.execute(commandContext()));
    // The one edit can still be undone, so the command did not touch the mind map; the scope is
    // popped so that the next steps don't run under the dialog.
    EXPECT_TRUE(state().canUndo());
    scopeNotifier->popScope();

    // The flow editor's handlers: only with canUndo and for their owner.
    int undone = 0;
    // The owner ties the handlers to one flow editor; a second, different token below stands for
    // another editor that has the focus.
    const auto owner = std::make_shared<int>(1);
    container->read(editor::undoRedoHandlersProvider.notifier())
        ->set(std::make_shared<editor::UndoRedoHandlers>(editor::UndoRedoHandlers{
            .onUndo = [&undone]() -> QCoro::Task<> {
                ++undone;
                co_return;
            },
            .canUndo = true,
            .owner = owner}));
    scopeNotifier->setActive(app::dialogs::AppFocusScope::solutionFlowEditor, nullptr, std::make_shared<int>(2));
    awaitTask(undo.execute(commandContext()));
    // The handlers belong to another owner than the focused one, so they are not called.
    EXPECT_EQ(undone, 0);
    scopeNotifier->setActive(app::dialogs::AppFocusScope::solutionFlowEditor, nullptr, owner);
    awaitTask(undo.execute(commandContext()));
    EXPECT_EQ(undone, 1);
    // Covers both flow editor steps: neither the call that was refused nor the one that was
    // handled fell through to the mind map.
    EXPECT_TRUE(state().canUndo());

    // No focus: the mind map steps back.
    scopeNotifier->setActive(app::dialogs::AppFocusScope::none);
    awaitTask(undo.execute(commandContext()));
    // The single edit was the whole history, so after one step back there is nothing left to undo,
    // and the old title is found again.
    EXPECT_FALSE(state().canUndo());
    EXPECT_TRUE(nodeTitled(QStringLiteral("牛顿运动定律 例1")));
}

TEST_F(WorkspaceCommandsTest, TheLayoutTogglesFromTheStoredValueAndSingleResetsTheRightPane) {
    (void)openLoaded();
    auto keep = container->listen(editor::workspaceLayoutProvider, [](const auto&) {});
    auto keepPane = container->listen(editor::workspaceRightPaneProvider, [](const auto&) {});
    auto* preferences = awaitTask(app::preferences::appPreferences());
    // Written to the preferences directly and not through the provider, so the toggle gives the
    // right result only if it starts from the stored value.
    awaitTask(preferences->setString(QString::fromLatin1(editor::kWorkspaceLayoutKey), QStringLiteral("triple")));
    // Set to preview so that the reset to edit can be seen.
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    const auto toggle = commandOf(*container, QStringLiteral("global.toggleLayout"));
    awaitTask(toggle.execute(commandContext()));
    // The steps are triple to single, then single to dual; the new value must reach both the
    // provider and the preferences.
    EXPECT_EQ(container->read(editor::workspaceLayoutProvider).layout, editor::WorkspaceLayout::single);
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::edit);
    EXPECT_EQ(preferences->getString(QString::fromLatin1(editor::kWorkspaceLayoutKey)), QStringLiteral("single"));
    // Set again because the change to single reset it. The next toggle goes to dual, which leaves
    // the pane as it is, so preview must remain.
    container->read(editor::workspaceRightPaneProvider.notifier())->set(editor::WorkspaceRightPaneMode::preview);
    awaitTask(toggle.execute(commandContext()));
    EXPECT_EQ(container->read(editor::workspaceLayoutProvider).layout, editor::WorkspaceLayout::dual);
    EXPECT_EQ(container->read(editor::workspaceRightPaneProvider), editor::WorkspaceRightPaneMode::preview);
}

TEST_F(WorkspaceCommandsTest, AnUnknownIdAndADisabledCommandDoNothing) {
    (void)openLoaded();
    // No command is registered under this id, so the call has to end without an effect and without
    // throwing.
    awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("node.pasteBoard.menu"), commandContext()));
    // No target: the delete command is disabled and opens no sheet.
    awaitTask(app::palette::runWorkspaceCommand(QStringLiteral("node.delete"), commandContext()));
    EXPECT_TRUE(deleteSheets.empty());
}

}  // namespace
