/*
 * Keeps one process-wide slot for the pending-media service and one for the recharge offer. Each
 * getter returns null until something is registered. Registering replaces the owning pointer, so a
 * raw pointer fetched earlier must not be kept across it.
 */
#include "spectrum_editor/session/services/session_interfaces.h"

namespace editor {

namespace {

std::shared_ptr<PendingMediaService>& pendingMediaSlot() {
    static std::shared_ptr<PendingMediaService> slot;
    return slot;
}

std::shared_ptr<RechargeOffer>& rechargeSlot() {
    static std::shared_ptr<RechargeOffer> slot;
    return slot;
}

}  // namespace

void registerPendingMediaService(std::shared_ptr<PendingMediaService> service) {
    pendingMediaSlot() = std::move(service);
}
PendingMediaService* pendingMediaService() { return pendingMediaSlot().get(); }

void registerRechargeOffer(std::shared_ptr<RechargeOffer> offer) { rechargeSlot() = std::move(offer); }
RechargeOffer* rechargeOffer() { return rechargeSlot().get(); }

}  // namespace editor
