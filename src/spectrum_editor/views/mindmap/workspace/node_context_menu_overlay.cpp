/*
 * Shows a node's context menu as a popover hung from a tiny widget in the overlay layer, and lets
 * a coroutine wait until it is gone. showNodeContextMenu creates the overlay, hands out a closer,
 * ties the overlay to its route and opener, and opens the menu after the first frame. Both close()
 * and the destructor complete the shared signal that resumes the waiter, and closed_ makes sure
 * that only the first of them does.
 */
#include "spectrum_editor/views/mindmap/workspace/node_context_menu_overlay.h"

#include "app/dialogs/report_error.h"
#include "app/palette/command_registry.h"
#include "platform/async/completion.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/popover.h"
#include "spectrum_editor/session/context_menu/context_menu_registry.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/route_inputs.h"

namespace workspace {
namespace {

namespace ui = platform::ui;

constexpr char kPasteBoardMenuId[] = "node.pasteBoard.menu";

// The menu's entry of one command: enabled as its test says for the menu's
// target; a chosen entry runs the command through the menu runner.
ui::PopoverMenuItem commandItem(const app::palette::WorkspaceCommand& command,
                                const app::palette::CommandContext& context,
                                const std::optional<editor::ContextMenuTarget>& target, int ticketId,
                                QPointer<NodeContextMenuOverlay> overlay) {
    ui::PopoverMenuItem item;
    item.label = command.title;
    item.icon = command.icon;
    const bool enabled =
        editor::withContextMenuTarget(target, [&] { return editor::isCommandEnabledSafely(command, context); });
    // A disabled entry keeps its label and icon but has no action.
    if (!enabled) return item;
    item.action = [id = command.id, context, ticketId, overlay] {
        if (!overlay) return;
        // The coroutine lambda captures nothing and takes its values as parameters. Parameters are
        // copied into the coroutine frame, while captures would die with the temporary lambda at
        // the first suspension.
        platform::async::startDetached(
            [](QString id, int ticketId, QPointer<NodeContextMenuOverlay> overlay,
               app::palette::CommandContext context) -> QCoro::Task<> {
                try {
                    co_await editor::runContextMenuCommand(id, ticketId, *overlay, context);
                } catch (...) {
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("NodeContextMenu.") + id,
                                              app::dialogs::ErrorDisplayMode::toast, context.view);
                }
            }(id, ticketId, overlay, context),
            QStringLiteral("NodeContextMenu.run"));
    };
    return item;
}

}  // namespace

NodeContextMenuOverlay::NodeContextMenuOverlay(const editor::NodeContextMenuRequest& request, QWidget* layer)
    : QWidget(layer), ticketId_(request.ticketId), closedSignal_(std::make_shared<platform::async::Completion>()) {
    setObjectName(QStringLiteral("node-context-menu-overlay-%1").arg(ticketId_));
    // The box is just an anchor, so a click on its pixel goes through to the page.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The request holds a global position: with the layer's corner at (100, 50) on the screen, a
    // click at (340, 210) puts the box at (240, 160).
    setGeometry(QRect(layer->mapFromGlobal(request.position), QSize(1, 1)));
    show();

    auto& container = *request.container;
    const app::palette::CommandContext context{.container = &container, .view = request.context};
    const auto target = editor::contextMenuTicketTarget(ticketId_);
    const auto capabilities = container.read(editor::editorCapabilitiesProvider);
    const auto registry = container.read(app::palette::commandRegistryProvider);
    const QPointer<NodeContextMenuOverlay> self(this);
    std::vector<ui::PopoverMenuItem> items;
    std::optional<std::pair<int, std::vector<ui::PopoverMenuItem>>> staging;
    for (const QString& id : editor::nodeContextMenuCommandIds()) {
        if (request.hiddenActionIds.contains(id)) continue;
        if (id == QLatin1String(kPasteBoardMenuId)) {
            if (!capabilities.canUseStagingLibrary) continue;
            std::vector<ui::PopoverMenuItem> entries;
            for (const QString& subId : editor::pasteBoardSubmenuCommandIds()) {
                if (const auto* command = registry.find(subId))
                    entries.push_back(commandItem(*command, context, target, ticketId_, self));
            }
            // No command of the submenu is registered, so its parent entry is left out too.
            if (entries.empty()) continue;
            // The submenu is tied to its entry by index, so the size is taken before the entry is
            // pushed: after two entries it is 2.
            staging.emplace(int(items.size()), std::move(entries));
            items.push_back({QStringLiteral("加入暂存库"), QStringLiteral("inventory_2"), {}});
            continue;
        }
        if (const auto* command = registry.find(id)) items.push_back(commandItem(*command, context, target, ticketId_, self));
    }
    menu_ = new ui::PopoverMenu(this, std::move(items));
    if (staging) menu_->setSubmenu(staging->first, std::move(staging->second));
    menu_->popover()->setGap(0);
    connect(menu_, &ui::PopoverMenu::hidden, this, [this] {
        if (opened_) close();
    });
}

NodeContextMenuOverlay::~NodeContextMenuOverlay() {
    if (!closed_) {
        // An overlay deleted from outside, with its layer for example, does not pass through
        // close(), so the waiter is released here.
        closed_ = true;
        closedSignal_->complete();
    }
}

void NodeContextMenuOverlay::open() {
    // After close() the object lives on until its deferred deletion, and the post-frame callback
    // can still reach it in that time.
    if (closed_) return;
    opened_ = true;
    menu_->controller()->show();
}

void NodeContextMenuOverlay::requestClose() {
    if (closed_) return;
    // With no popover on the screen no hidden signal would follow, so the overlay closes directly.
    // A popover that is still shown, even if its controller is no longer open, goes on to hide()
    // and closes through that signal.
    if (!opened_ || !menu_->controller()->isOpen()) {
        if (!menu_->popover()->isShown()) {
            close();
            return;
        }
    }
    menu_->controller()->hide();
}

QCoro::Task<> NodeContextMenuOverlay::hide() {
    // The copy keeps the completion alive when the overlay is deleted during the wait.
    const auto signal = closedSignal_;
    requestClose();
    co_await signal->wait();
}

void NodeContextMenuOverlay::close() {
    if (closed_) return;
    closed_ = true;
    closedSignal_->complete();
    // close() can run inside the menu's own hidden signal, so deletion waits for the event loop.
    deleteLater();
}

QCoro::Task<> showNodeContextMenu(editor::NodeContextMenuRequest request) {
    if (!request.context || !request.container) co_return;
    QWidget* layer = ui::overlayLayerFor(request.context);
    if (!layer) co_return;
    const QPointer<NodeContextMenuOverlay> overlay = new NodeContextMenuOverlay(request, layer);
    // Fetched now because the overlay may be gone by the time of the wait at the end.
    const auto closed = overlay->closedSignal();
    if (request.bindCloser) {
        request.bindCloser([overlay] {
            if (overlay) overlay->requestClose();
        });
    }
    const QPointer<QWidget> context(request.context);
    // The menu lies over the whole host, not inside the dialog or sheet it
    // was opened from: it goes when that closes (by Escape, say), and when
    // its opener goes.
    const auto closeMenu = [overlay] {
        if (overlay) overlay->requestClose();
    };
    if (auto* route = ui::ModalRoute::of(request.context))
        QObject::connect(route, &ui::ModalRoute::closing, overlay, closeMenu);
    QObject::connect(request.context, &QObject::destroyed, overlay, closeMenu);
    // After the first frame: a menu whose opener went meanwhile closes at once.
    platform::async::addPostFrameCallback([overlay, context] {
        if (!overlay) return;
        if (!context) {
            overlay->requestClose();
            return;
        }
        overlay->open();
    });
    co_await closed->wait();
}

}  // namespace workspace
