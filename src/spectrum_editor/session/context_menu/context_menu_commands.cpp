/*
 * Opens the node context menu, runs the command chosen in it and finds the node a command acts on.
 * A menu takes a ticket, stores its target under it and is awaited until it closes. A chosen
 * command marks the ticket as running and takes the hold before it hides the menu, so the close
 * that follows cannot drop the target. While the command runs, resolveContextMenuTargetFor looks
 * at the held target first.
 */
#include "spectrum_editor/session/context_menu/context_menu_commands.h"

#include "app/palette/command_registry.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

namespace editor {

namespace {

// The guard that ends the hold and the running mark however the command
// ends.
class ContextMenuRun {
public:
    // Built only once both the mark and the hold are taken, since the destructor gives back both
    // without a test.
    ContextMenuRun(Container& container, int ticketId) : container_(&container), ticketId_(ticketId) {}
    ~ContextMenuRun() {
        releaseContextMenuHold(*container_, ticketId_);
        markContextMenuClosed(ticketId_);
    }
    ContextMenuRun(const ContextMenuRun&) = delete;
    ContextMenuRun& operator=(const ContextMenuRun&) = delete;

private:
    Container* container_;
    int ticketId_;
};

}  // namespace

std::optional<ContextMenuTarget> resolveContextMenuTargetFor(const app::palette::CommandContext& context) {
    auto& container = *context.container;
    auto candidate = heldContextMenuTarget();
    if (!candidate) candidate = currentContextMenuTarget();
    if (!candidate) candidate = container.read(contextMenuTargetNodeProvider);
    const auto value = container.read(editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (!candidate) {
        const auto selected = container.read(workspaceSelectedNodeProvider);
        // The selection needs a loaded spectrum, so while it loads there is no target here, unlike
        // a candidate, which passes through below.
        if (!selected || !state) return std::nullopt;
        auto node = state->findNode(selected->nodeId);
        if (!node) return std::nullopt;
        const auto& parents = state->mindMapIndex().parents(node->id());
        return ContextMenuTarget{std::move(node), parents.empty() ? nullptr : parents.front()};
    }
    if (!state || !candidate->node) return candidate;
    auto node = state->findNode(candidate->node->id());
    if (!node) return std::nullopt;
    const auto& parents = state->mindMapIndex().parents(node->id());
    return ContextMenuTarget{std::move(node), parents.empty() ? nullptr : parents.front()};
}

bool isCommandEnabledSafely(const app::palette::WorkspaceCommand& command, const app::palette::CommandContext& context) {
    if (!command.isEnabled) return true;
    try {
        return command.isEnabled(context);
    } catch (...) {
        return false;
    }
}

QCoro::Task<> runContextMenuCommand(QString commandId, int ticketId, ContextMenuCloser& menu,
                                    app::palette::CommandContext context) {
    // Bound to the container itself, because context is moved into the command at the end while
    // the guard still needs the container.
    auto& container = *context.container;
    // The hold alone would not stop a second run, as the same ticket may nest it; the mark refuses
    // the second entry of one menu.
    if (!markContextMenuOpen(ticketId)) co_return;
    if (!acquireContextMenuHold(container, ticketId)) {
        // The guard does not exist yet, so the mark is undone by hand; otherwise this menu could
        // run no command again.
        markContextMenuClosed(ticketId);
        co_return;
    }
    const ContextMenuRun run(container, ticketId);
    co_await menu.hide();
    if (!context.view) co_return;
    co_await app::palette::runWorkspaceCommand(std::move(commandId), std::move(context));
}

QCoro::Task<> showNodeContextMenuOverlay(QWidget* context, Container& container, QPoint position, NodePtr node,
                                         NodePtr parent, QStringList hiddenActionIds) {
    // Fetched before a ticket is taken, so a failure here leaves no ticket open.
    const auto& show = requireSlot(workspaceViewSlots().nodeContextMenu, "nodeContextMenu");
    const auto ticket = openContextMenuTicket();
    if (!ticket) co_return;
    const int ticketId = *ticket;
    setContextMenuTargetForOwner(container, ticketId, node, parent);
    // Kept until the ticket is closed, so that a menu that fails is cleaned up like one that
    // closes normally.
    std::exception_ptr error;
    try {
        co_await show({.context = context,
                       .container = &container,
                       .ticketId = ticketId,
                       .position = position,
                       .node = node,
                       .parent = parent,
                       .hiddenActionIds = std::move(hiddenActionIds),
                       .bindCloser = [ticketId](std::function<void()> requestClose) {
                           setContextMenuTicketOnClose(std::move(requestClose), ticketId);
                       }});
    } catch (...) {
        error = std::current_exception();
    }
    if (!container.isDisposed()) closeContextMenuTicket(container, ticketId);
    if (error) std::rethrow_exception(error);
}

const QStringList& nodeContextMenuCommandIds() {
    static const QStringList ids{QStringLiteral("node.edit"), QStringLiteral("node.addChild"),
                                 QStringLiteral("node.addParent"), QStringLiteral("node.pasteBoard.menu"),
                                 QStringLiteral("node.delete")};
    return ids;
}

const QStringList& pasteBoardSubmenuCommandIds() {
    static const QStringList ids{QStringLiteral("node.pasteBoard.reference"),
                                 QStringLiteral("node.pasteBoard.saveAsDirect"),
                                 QStringLiteral("node.pasteBoard.saveAsAfterEdit")};
    return ids;
}

}  // namespace editor
