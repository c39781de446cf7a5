/*
 * Owns the shared ContainerCore behind a Container; the destructor disposes it and reports a
 * failure instead of throwing it, as explicit dispose() does.
 */
#include "platform/state/container.h"

namespace platform::state {

Container::Container(std::vector<Override> overrides)
    : core_(std::make_shared<detail::ContainerCore>(std::move(overrides))) {}

Container::~Container() {
    try {
        core_->dispose();
    } catch (...) {
        async::reportUnhandledError(std::current_exception(), QStringLiteral("disposal of a state container"));
    }
}

void Container::dispose() { core_->dispose(); }

}  // namespace platform::state
