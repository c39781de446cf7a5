#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/common/records.h"

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

// The node context menu's process-wide bookkeeping: tickets (one menu open
// at a time), which ticket owns the target provider, and the hold that
// freezes the target while a chosen command runs. A command may wait on
// dialogs, sheets and the server while the author keeps clicking; the hold
// keeps it acting on the node the menu was opened on, keeps a second menu
// from opening and a command from running twice from one menu. Everything
// runs on the UI thread.
namespace editor {

// The node a context menu or node command acts on, and its parent in the
// tree (none for a root).
struct ContextMenuTarget {
    NodePtr node;
    NodePtr parent;
    friend bool operator==(const ContextMenuTarget&, const ContextMenuTarget&) = default;
};

// The menu's target; set and cleared as menus open and close, and by node
// selection outside a hold.
class ContextMenuTargetNotifier : public platform::state::Notifier<std::optional<ContextMenuTarget>> {
public:
    std::optional<ContextMenuTarget> build() override { return std::nullopt; }
    void set(std::optional<ContextMenuTarget> target) { setState(std::move(target)); }
    [[nodiscard]] std::optional<ContextMenuTarget> current() const { return state(); }
};

extern const platform::state::NotifierProvider<ContextMenuTargetNotifier> contextMenuTargetNodeProvider;

using Container = platform::state::Container;

// A new ticket for a menu about to open: the previous menu is asked to close
// first; none while a hold is active (no menu opens then).
[[nodiscard]] std::optional<int> openContextMenuTicket();
void setContextMenuTicketTarget(int ticketId, const NodePtr& node, const NodePtr& parent);
// The ticket's target, and the provider's too while this ticket owns it.
void setContextMenuTargetForOwner(Container& container, int ticketId, const NodePtr& node, const NodePtr& parent);
void setContextMenuTicketOnClose(std::function<void()> onClose, int ticketId);
[[nodiscard]] std::optional<ContextMenuTarget> contextMenuTicketTarget(int ticketId);
// The menu has closed: the ticket is dropped and the target cleared, unless
// a hold keeps them or another ticket owns the target.
void closeContextMenuTicket(Container& container, int ticketId);
void clearContextMenuTargetIfOwner(Container& container, int ticketId);

void setContextMenuTarget(Container& container, const NodePtr& node, const NodePtr& parent);
// Node selection's way of setting the target: nothing while a hold is active.
void setContextMenuTargetUnlessHeld(Container& container, const NodePtr& node, const NodePtr& parent);

// Freezes the target for the ticket's command (the ticket's target, else the
// provider's); the same ticket may nest; another ticket is refused.
[[nodiscard]] bool acquireContextMenuHold(Container& container, int ticketId);
// One level down; at 0 the hold ends, the ticket goes and its target is
// cleared.
void releaseContextMenuHold(Container& container, int ticketId);
[[nodiscard]] bool isContextMenuHoldActive();
[[nodiscard]] std::optional<ContextMenuTarget> heldContextMenuTarget();

// A command of this menu runs: false when one already does.
[[nodiscard]] bool markContextMenuOpen(int ticketId);
void markContextMenuClosed(int ticketId);

// The target set for the duration of an enabled test of a menu entry.
[[nodiscard]] std::optional<ContextMenuTarget> currentContextMenuTarget();

// Runs `callback` with the current menu target set to `target`, restoring
// the previous one afterwards, also when it throws.
template <class F>
decltype(auto) withContextMenuTarget(std::optional<ContextMenuTarget> target, F&& callback);

// Forgets every ticket, hold and mark (tests only).
void resetContextMenuRegistryForTesting();

namespace detail {
class CurrentMenuTargetScope {
public:
    explicit CurrentMenuTargetScope(std::optional<ContextMenuTarget> target);
    ~CurrentMenuTargetScope();
    CurrentMenuTargetScope(const CurrentMenuTargetScope&) = delete;
    CurrentMenuTargetScope& operator=(const CurrentMenuTargetScope&) = delete;

private:
    std::optional<ContextMenuTarget> previous_;
};
}  // namespace detail

template <class F>
decltype(auto) withContextMenuTarget(std::optional<ContextMenuTarget> target, F&& callback) {
    const detail::CurrentMenuTargetScope scope(std::move(target));
    return std::forward<F>(callback)();
}

}  // namespace editor
