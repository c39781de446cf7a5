#pragma once

#include <memory>

namespace app::root {
class AppKeyNotifier;
}

namespace account::pages {

// After sign-out or account deletion: a fresh root container (every state of
// the user goes with the old one), then a fresh key for the whole view tree.
// The caller reads the key's notifier from its container before the reset.
void renewAppSession(const std::shared_ptr<app::root::AppKeyNotifier>& appKey);

}  // namespace account::pages
