/*
 * Holds the screen builders by name, type-erased, and the admin shell apart from them. Both live
 * in function-local statics, created on first use, so registration doesn't depend on static
 * initialisation order.
 */
#include "app/router/screen_registry.h"

#include <QString>

#include <map>
#include <optional>

namespace app::router {
namespace {

std::map<QString, std::any>& screensByName() {
    static std::map<QString, std::any> screens;
    return screens;
}

std::optional<AdminShellScreen>& adminShell() {
    static std::optional<AdminShellScreen> shell;
    return shell;
}

}  // namespace

namespace detail {

void storeScreen(const char* name, std::any builder) { screensByName()[QString::fromLatin1(name)] = std::move(builder); }

// The pointer refers into the map: clearing the registry invalidates it, and storing the name
// again replaces the builder behind it.
const std::any* findScreen(const char* name) {
    const auto& screens = screensByName();
    const auto found = screens.find(QString::fromLatin1(name));
    return found == screens.end() ? nullptr : &found->second;
}

}  // namespace detail

void registerAdminShell(AdminShellScreen shell) { adminShell() = std::move(shell); }

const AdminShellScreen* registeredAdminShell() { return adminShell() ? &*adminShell() : nullptr; }

void clearScreenRegistry() {
    screensByName().clear();
    adminShell().reset();
}

}  // namespace app::router
