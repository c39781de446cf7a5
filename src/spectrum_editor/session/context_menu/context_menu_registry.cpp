/*
 * Keeps one process-wide record of the current menu, of who owns the target provider and of the
 * hold. Opening a ticket makes it both the current ticket and the owner of the provider; closing
 * undoes both, unless a hold is active. In that case the last release does the clearing instead. A
 * close or a target write with an outdated ticket id leaves the newer menu alone.
 */
#include "spectrum_editor/session/context_menu/context_menu_registry.h"

#include "app/state/provider_catalogue.h"
#include "platform/state/container.h"

#include <set>

namespace editor {

const platform::state::NotifierProvider<ContextMenuTargetNotifier> contextMenuTargetNodeProvider{
    QStringLiteral("contextMenuTargetNodeProvider"), app::state::catalogueOptions("contextMenuTargetNodeProvider")};

namespace {

struct ContextMenuTicket {
    int id = 0;
    std::function<void()> onClose;
    std::optional<ContextMenuTarget> target;
};

struct Registry {
    // Raised before use, so the first ticket is 1; ids are not reused until a reset.
    int lastTicketId = 0;
    std::optional<ContextMenuTicket> currentTicket;
    std::optional<int> targetOwner;
    std::optional<int> holdOwner;
    int holdCount = 0;
    std::optional<ContextMenuTarget> heldTarget;
    // Tickets with a command running, not tickets with a menu showing.
    std::set<int> openMenuIds;
    std::optional<ContextMenuTarget> currentMenuTarget;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool holdActive() { return registry().holdCount > 0; }

bool isCurrentTicket(int ticketId) {
    return registry().currentTicket && registry().currentTicket->id == ticketId;
}

}  // namespace

std::optional<int> openContextMenuTicket() {
    auto& r = registry();
    if (r.currentTicket && r.currentTicket->onClose) {
        // The closer may run a close that drops the ticket: call a copy.
        const auto onClose = r.currentTicket->onClose;
        onClose();
    }
    // Tested after the closer, which may itself change the registry.
    if (holdActive()) return std::nullopt;
    // Replaces the old ticket even if its menu is still closing. When ticket 1 closes after ticket
    // 2 has opened, neither the current id nor the owner is 1, so that close changes nothing.
    r.currentTicket = ContextMenuTicket{.id = ++r.lastTicketId};
    r.targetOwner = r.lastTicketId;
    return r.lastTicketId;
}

void setContextMenuTicketTarget(int ticketId, const NodePtr& node, const NodePtr& parent) {
    if (isCurrentTicket(ticketId)) registry().currentTicket->target = ContextMenuTarget{node, parent};
}

void setContextMenuTargetForOwner(Container& container, int ticketId, const NodePtr& node, const NodePtr& parent) {
    setContextMenuTicketTarget(ticketId, node, parent);
    if (registry().targetOwner == ticketId) setContextMenuTarget(container, node, parent);
}

void setContextMenuTicketOnClose(std::function<void()> onClose, int ticketId) {
    if (isCurrentTicket(ticketId)) registry().currentTicket->onClose = std::move(onClose);
}

std::optional<ContextMenuTarget> contextMenuTicketTarget(int ticketId) {
    return isCurrentTicket(ticketId) ? registry().currentTicket->target : std::nullopt;
}

void closeContextMenuTicket(Container& container, int ticketId) {
    if (isCurrentTicket(ticketId) && !holdActive()) registry().currentTicket.reset();
    clearContextMenuTargetIfOwner(container, ticketId);
}

void clearContextMenuTargetIfOwner(Container& container, int ticketId) {
    auto& r = registry();
    if (holdActive() || r.targetOwner != ticketId) return;
    if (!container.isDisposed()) container.read(contextMenuTargetNodeProvider.notifier())->set(std::nullopt);
    r.targetOwner.reset();
}

void setContextMenuTarget(Container& container, const NodePtr& node, const NodePtr& parent) {
    container.read(contextMenuTargetNodeProvider.notifier())->set(ContextMenuTarget{node, parent});
}

void setContextMenuTargetUnlessHeld(Container& container, const NodePtr& node, const NodePtr& parent) {
    if (!holdActive()) setContextMenuTarget(container, node, parent);
}

bool acquireContextMenuHold(Container& container, int ticketId) {
    auto& r = registry();
    if (holdActive() && r.holdOwner != ticketId) return false;
    if (!holdActive()) {
        r.holdOwner = ticketId;
        // Copied at the first level only, so later changes of the provider do not reach a running
        // command. A current ticket without a target freezes none; the provider is read only for a
        // ticket that is not the current one.
        r.heldTarget = isCurrentTicket(ticketId) ? r.currentTicket->target
                                                 : container.read(contextMenuTargetNodeProvider);
    }
    ++r.holdCount;
    return true;
}

void releaseContextMenuHold(Container& container, int ticketId) {
    auto& r = registry();
    if (r.holdOwner && r.holdOwner != ticketId) return;
    // Two acquires need two releases: 2, 1, 0. Without the floor a surplus release would leave -1,
    // and the next acquire would reach only 0, which counts as no hold.
    r.holdCount = std::max(0, r.holdCount - 1);
    if (r.holdCount > 0) return;
    r.holdOwner.reset();
    r.heldTarget.reset();
    if (isCurrentTicket(ticketId)) r.currentTicket.reset();
    // Must follow the count reaching 0, as this call does nothing during a hold.
    clearContextMenuTargetIfOwner(container, ticketId);
}

bool isContextMenuHoldActive() { return holdActive(); }

std::optional<ContextMenuTarget> heldContextMenuTarget() {
    return holdActive() ? registry().heldTarget : std::nullopt;
}

bool markContextMenuOpen(int ticketId) { return registry().openMenuIds.insert(ticketId).second; }

void markContextMenuClosed(int ticketId) { registry().openMenuIds.erase(ticketId); }

std::optional<ContextMenuTarget> currentContextMenuTarget() { return registry().currentMenuTarget; }

void resetContextMenuRegistryForTesting() { registry() = Registry{}; }

namespace detail {

// Scopes nest: with A set outside and B inside, the end of the inner scope brings back A.
CurrentMenuTargetScope::CurrentMenuTargetScope(std::optional<ContextMenuTarget> target)
    : previous_(std::exchange(registry().currentMenuTarget, std::move(target))) {}

CurrentMenuTargetScope::~CurrentMenuTargetScope() { registry().currentMenuTarget = std::move(previous_); }

}  // namespace detail

}  // namespace editor
