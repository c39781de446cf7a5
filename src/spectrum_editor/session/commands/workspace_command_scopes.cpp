/*
 * Builds the command lists of the mindmap, node, editor and global scopes and registers a builder
 * for each scope. A command pairs an enabled test with an action; nothing is carried from the test
 * to the action, so node actions resolve their target again. The tests for save, sync, undo, redo
 * and add-root collect what they read in CommandFacts, whose summary is memoised because it scans
 * every node. Node commands work from the context-menu target and the editor's capabilities
 * instead.
 */
#include "spectrum_editor/session/commands/workspace_command_scopes.h"

#include "app/dialogs/active_scope.h"
#include "app/palette/command_registry.h"
#include "app/palette/meta_shortcut.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/commands/command_handlers.h"
#include "spectrum_editor/session/context_menu/context_menu_commands.h"
#include "spectrum_editor/session/deletion/branch_delete.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"
#include "spectrum_editor/session/node_sessions/draft_detection.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/staging/node_save_as.h"

namespace editor {

namespace {

using app::palette::metaShortcut;
using app::palette::WorkspaceCommand;

// What the enabled tests read, once per test.
struct CommandFacts {
    MindmapEditorCapabilities capabilities;
    // Empty when editMindmapProvider has no value; isRollbackMode and stagingIds then keep their
    // defaults, so a test has to look at state before it relies on them.
    std::optional<EditMindmapState> state;
    bool isRollbackMode = false;
    std::vector<Uuid> stagingIds;

    static CommandFacts of(const CommandContext& context) {
        auto& container = *context.container;
        const auto value = container.read(editMindmapProvider);
        CommandFacts facts{.capabilities = container.read(editorCapabilitiesProvider)};
        if (const auto* state = value.valueOrNull()) {
            facts.state = *state;
            facts.stagingIds = container.read(pasteBoardProvider).nodeIds;
            facts.isRollbackMode = container.read(rollbackSwitchesProvider).isRollbackMode;
        }
        return facts;
    }
    // Needs state to be set, as it dereferences it unchecked. The sync and save tests ask
    // facts.state earlier in their && chains for this reason.
    [[nodiscard]] NodeSyncSummary summary() const;
    // The summary, or an open node editor's draft, which a save or a sync
    // takes in first.
    [[nodiscard]] bool needsSave(const CommandContext& context) const {
        // The drafts are looked at only when the summary says no: a summary of false with one
        // pending draft still gives true.
        return summary().needsSave || hasOpenDrafts(context);
    }
    [[nodiscard]] bool needsSync(const CommandContext& context) const {
        return summary().needsSync || hasOpenDrafts(context);
    }
    [[nodiscard]] bool hasOpenDrafts(const CommandContext& context) const {
        // Asked anew on each call, as a draft in an open editor is not part of the state and a
        // change to it would not renew the memo.
        return state && DraftDetectionMixin::anySessionHasPendingDraft(
                            *context.container->read(editMindmapProvider.notifier()), *state);
    }
};

// The summary scans every node; a palette build asks it of several commands
// for one state, and every open of a menu again. It is kept for the last
// state object and staging answer, so that a build scans nothing new. The
// open node editors' drafts are not counted here (see needsSave).
NodeSyncSummary CommandFacts::summary() const {
    struct Memo {
        // The memo's key is two pointers, compared by identity, and four flags. The flags belong
        // to it because two states may share both pointers and still differ in them.
        SnapshotPtr snapshot;
        SpectrumPtr spectrum;
        bool savedLocally = false;
        bool synced = false;
        bool unsaved = false;
        bool stagingChanged = false;
        NodeSyncSummary summary;
    };
    // One memo serves all callers, so two different states asked for in turn replace each other's
    // entry and are scanned each time.
    static std::optional<Memo> memo;
    // Worked out on every call, before the memo is consulted, since the staging ids come from
    // another provider than the state. Only the answer is kept: going from two ids to three reuses
    // the summary as long as stagingLibraryChanged answers as before.
    const bool stagingChanged = stagingLibraryChanged(&*state, stagingIds);
    // A differing key part forces a new scan. Any further input given to workspaceSyncSummary has
    // to be added to Memo and to this test, or a stale summary would be returned.
    if (!memo || memo->snapshot != state->snapshotPtr() || memo->spectrum != state->spectrum() ||
        memo->savedLocally != state->isSavedLocally() || memo->synced != state->isSynced() ||
        memo->unsaved != state->hasUnsavedChanges() || memo->stagingChanged != stagingChanged)
        memo = Memo{state->snapshotPtr(),      state->spectrum(), state->isSavedLocally(), state->isSynced(),
                    state->hasUnsavedChanges(), stagingChanged,   workspaceSyncSummary(*state, false, stagingChanged)};
    return memo->summary;
}

bool always(const CommandContext&) { return true; }
bool never(const CommandContext&) { return false; }

// Does not look at the view, unlike actionTarget, so a command can be enabled and its action still
// do nothing.
bool hasTarget(const CommandContext& context) { return resolveContextMenuTargetFor(context).has_value(); }

bool canEditStructure(const CommandContext& context) {
    return context.container->read(editorCapabilitiesProvider).canEditStructure;
}

bool stagingCommandEnabled(const CommandContext& context) {
    return context.container->read(editorCapabilitiesProvider).canUseStagingLibrary && hasTarget(context);
}

// Label and keys are separate arguments and nothing derives one from the other, so they have to be
// changed together. "Cmd+S" goes with metaShortcut(Qt::Key_S) and "Cmd+Shift+S" with
// metaShortcut(Qt::Key_S, true). When left out, the command has neither a label nor a key.
WorkspaceCommand command(QString id, QString title, QString icon, std::function<bool(const CommandContext&)> isEnabled,
                         std::function<QCoro::Task<>(const CommandContext&)> execute,
                         std::optional<QString> label = std::nullopt, std::optional<QKeySequence> keys = std::nullopt) {
    return {.id = std::move(id),
            .title = std::move(title),
            .icon = std::move(icon),
            .shortcutLabel = std::move(label),
            .activator = std::move(keys),
            .isEnabled = std::move(isEnabled),
            .execute = std::move(execute)};
}

QCoro::Task<> doNothing(const CommandContext&) { co_return; }

// The target's node, when there is one and the view is still there.
std::optional<ContextMenuTarget> actionTarget(const CommandContext& context) {
    if (!context.view) return std::nullopt;
    return resolveContextMenuTargetFor(context);
}

// A coroutine with a reference parameter keeps just the reference, so the context has to outlive
// the task. The coroutine lambdas below take theirs the same way, while the handlers they call
// with a context receive a copy.
QCoro::Task<> referenceTarget(const CommandContext& context) {
    const auto target = actionTarget(context);
    if (!target) co_return;
    co_await pasteBoardReference(*context.container, target->node, nullptr, context.view);
}

}  // namespace

std::vector<WorkspaceCommand> mindmapCommands() {
    return {
        command(QStringLiteral("mindmap.undo"), QStringLiteral("撤销"), QStringLiteral("undo"),
                [](const CommandContext& c) {
                    const auto facts = CommandFacts::of(c);
                    return facts.state && facts.state->canUndo();
                },
                [](const CommandContext& c) -> QCoro::Task<> {
                    // Steps the mind map's history whatever has the focus, where global.undo goes
                    // by the focused scope.
                    c.container->read(editMindmapProvider.notifier())->undo();
                    co_return;
                }),
        command(QStringLiteral("mindmap.redo"), QStringLiteral("重做"), QStringLiteral("redo"),
                [](const CommandContext& c) {
                    const auto facts = CommandFacts::of(c);
                    return facts.state && facts.state->canRedo();
                },
                [](const CommandContext& c) -> QCoro::Task<> {
                    c.container->read(editMindmapProvider.notifier())->redo();
                    co_return;
                }),
        command(
            QStringLiteral("mindmap.sync"), QStringLiteral("同步"), QStringLiteral("sync"),
            [](const CommandContext& c) {
                const auto facts = CommandFacts::of(c);
                // The order matters: facts.state has to be tested before isSyncing and needsSync,
                // which dereference it, and needsSync comes last because it may scan every node. A
                // running sync disables the command.
                return facts.capabilities.canSaveAndSync && facts.state && !facts.state->isSyncing() &&
                       !facts.isRollbackMode && facts.needsSync(c);
            },
            [](const CommandContext& c) -> QCoro::Task<> {
                co_await c.container->read(mindmapSaveServiceProvider.notifier())->sync(false, pageOf(c));
            },
            QStringLiteral("Cmd+Shift+S"), metaShortcut(Qt::Key_S, true)),
        command(
            QStringLiteral("mindmap.save"), QStringLiteral("保存"), QStringLiteral("save"),
            [](const CommandContext& c) {
                const auto facts = CommandFacts::of(c);
                // Unlike sync, saving stays available while a sync runs; rollback mode turns off
                // both.
                return facts.capabilities.canSaveAndSync && facts.state && !facts.isRollbackMode &&
                       facts.needsSave(c);
            },
            [](const CommandContext& c) -> QCoro::Task<> {
                co_await c.container->read(mindmapSaveServiceProvider.notifier())->runSaveCommand(pageOf(c));
            },
            QStringLiteral("Cmd+S"), metaShortcut(Qt::Key_S)),
        command(QStringLiteral("mindmap.toggleShowIndex"), QStringLiteral("显示排序"), QStringLiteral("format_list_numbered"),
                always, [](const CommandContext& c) { return toggleShowNodeIndex(c); }),
        command(QStringLiteral("mindmap.addRootNode"), QStringLiteral("新增根节点"), QStringLiteral("add_box"),
                [](const CommandContext& c) {
                    const auto facts = CommandFacts::of(c);
                    // state is tested first because &*facts.state on an empty optional is
                    // undefined.
                    return facts.state && addRootCommandEnabled(facts.capabilities, &*facts.state, facts.isRollbackMode);
                },
                [](const CommandContext& c) { return openAddRootNodeCommand(c); }),
    };
}

std::vector<WorkspaceCommand> nodeCommands() {
    return {
        command(QStringLiteral("node.edit"), QStringLiteral("编辑节点"), QStringLiteral("edit"), hasTarget,
                [](const CommandContext& c) { return openNodeEditorForTarget(c); }),
        command(QStringLiteral("node.addChild"), QStringLiteral("增加子级"), QStringLiteral("subdirectory_arrow_right"),
                [](const CommandContext& c) {
                    if (!canEditStructure(c)) return false;
                    const auto target = resolveContextMenuTargetFor(c);
                    // A section takes no children through this command, and this test is the guard
                    // for it, as openAddChildSheet does not look at the kind.
                    return target && target->node->kind() != models::ServerNodeKind::section;
                },
                [](const CommandContext& c) { return openAddChildSheet(c); }),
        command(QStringLiteral("node.addParent"), QStringLiteral("增加父级"), QStringLiteral("arrow_upward"),
                [](const CommandContext& c) {
                    if (!canEditStructure(c)) return false;
                    const auto target = resolveContextMenuTargetFor(c);
                    // Only a target without a parent qualifies. openAddParentSheet also asks the
                    // index, so a node that has a parent there is still turned away.
                    return target && !target->parent;
                },
                [](const CommandContext& c) -> QCoro::Task<> {
                    const auto target = actionTarget(c);
                    // The target is resolved again and may differ from the one the enabled test
                    // saw, so the parent test is repeated.
                    if (!target || target->parent) co_return;
                    co_await openAddParentSheet(c.view, *c.container, target->node);
                }),
        command(QStringLiteral("node.delete"), QStringLiteral("删除节点"), QStringLiteral("delete"),
                [](const CommandContext& c) { return canEditStructure(c) && hasTarget(c); },
                [](const CommandContext& c) -> QCoro::Task<> {
                    const auto target = actionTarget(c);
                    if (!target) co_return;
                    // Roots and children are both accepted: the parent is passed on as found,
                    // empty for a root.
                    co_await deleteBranchFlow(c.view, target->node, target->parent, *c.container);
                }),
        command(QStringLiteral("node.pasteBoard.reference"), QStringLiteral("引用当前节点"), QStringLiteral("link"),
                stagingCommandEnabled, referenceTarget),
        command(QStringLiteral("node.pasteBoard.saveAsDirect"), QStringLiteral("另存为副本"), QStringLiteral("file_copy"),
                stagingCommandEnabled,
                [](const CommandContext& c) -> QCoro::Task<> {
                    const auto target = actionTarget(c);
                    if (!target) co_return;
                    (void)co_await pasteBoardSaveAsCopy(*c.container, target->node, nullptr, c.view);
                }),
        command(QStringLiteral("node.pasteBoard.saveAsAfterEdit"), QStringLiteral("编辑后另存为副本"),
                QStringLiteral("edit_note"), stagingCommandEnabled,
                [](const CommandContext& c) -> QCoro::Task<> {
                    const auto target = actionTarget(c);
                    if (!target) co_return;
                    (void)co_await pasteBoardSaveAsAfterEdit(c.view, *c.container, target->node, c.view);
                }),
        // The reference action itself: its enabled test is not asked again.
        command(QStringLiteral("node.copyToClipboard"), QStringLiteral("复制到暂存库"), QStringLiteral("content_paste"),
                stagingCommandEnabled, referenceTarget),
    };
}

std::vector<WorkspaceCommand> editorCommands() {
    // insertMath is offered as soon as a controller is active; insertMathCommand asks for the
    // controller again and also for a view, so it may still end without a dialog.
    return {
        command(
            QStringLiteral("editor.insertMath"), QStringLiteral("插入公式"), QStringLiteral("functions"),
            [](const CommandContext& c) { return c.container->read(app::dialogs::activeScopeProvider).controller != nullptr; },
            [](const CommandContext& c) { return insertMathCommand(c); }, QStringLiteral("Cmd+M"),
            metaShortcut(Qt::Key_M)),
        command(QStringLiteral("editor.insertImage"), QStringLiteral("插入图片"), QStringLiteral("image"), never, doNothing),
        command(QStringLiteral("editor.insertVideo"), QStringLiteral("插入视频"), QStringLiteral("videocam"), never,
                doNothing),
        command(QStringLiteral("node.save"), QStringLiteral("保存节点"), QStringLiteral("save"), never, doNothing,
                QStringLiteral("Cmd+Enter"), metaShortcut(Qt::Key_Return)),
    };
}

std::vector<WorkspaceCommand> globalCommands() {
    // These tests are constant, so undo and redo are offered even when there is nothing to step.
    // undoRedoByFocusScope decides at the press: with a dialog focused, or with handlers whose
    // canUndo is false, an undo does nothing.
    return {
        command(QStringLiteral("global.openCommandPalette"), QStringLiteral("打开命令面板"), QStringLiteral("terminal"),
                always, [](const CommandContext& c) { return openCommandPaletteCommand(c); }),
        command(QStringLiteral("global.toggleLayout"), QStringLiteral("切换布局"), QStringLiteral("vertical_split"),
                always, [](const CommandContext& c) { return toggleWorkspaceLayout(c); },
                QStringLiteral("Cmd+") + QLatin1Char('\\'), metaShortcut(Qt::Key_Backslash)),
        command(QStringLiteral("global.search"), QStringLiteral("搜索"), QStringLiteral("search"), always, doNothing),
        command(QStringLiteral("global.undo"), QStringLiteral("撤销"), QStringLiteral("undo"), always,
                [](const CommandContext& c) { return undoRedoByFocusScope(c, false); }, QStringLiteral("Cmd+Z"),
                metaShortcut(Qt::Key_Z)),
        command(QStringLiteral("global.redo"), QStringLiteral("重做"), QStringLiteral("redo"), always,
                [](const CommandContext& c) { return undoRedoByFocusScope(c, true); }, QStringLiteral("Cmd+Shift+Z"),
                metaShortcut(Qt::Key_Z, true)),
    };
}

// Has to run before these commands can be found under their scopes. Builders are registered rather
// than finished lists, and they ignore the Ref: state is read through the CommandContext when a
// command is tested or run.
void registerWorkspaceCommandScopes() {
    using app::palette::CommandScope;
    app::palette::registerCommandScope(CommandScope::mindmap, [](platform::state::Ref&) { return mindmapCommands(); });
    app::palette::registerCommandScope(CommandScope::node, [](platform::state::Ref&) { return nodeCommands(); });
    app::palette::registerCommandScope(CommandScope::editor, [](platform::state::Ref&) { return editorCommands(); });
    app::palette::registerCommandScope(CommandScope::global, [](platform::state::Ref&) { return globalCommands(); });
}

}  // namespace editor
