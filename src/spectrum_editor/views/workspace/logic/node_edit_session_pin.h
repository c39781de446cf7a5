#pragma once

#include "platform/async/microtask.h"
#include "platform/state/container.h"
#include "platform/state/disposed_container_error.h"

#include <concepts>
#include <exception>
#include <memory>
#include <utility>

// Keeps the stack of open node edit sessions alive while a screen that
// needs it is shown: the screen owns a pin, which counts its anchor up in
// the session's pin registry and down again when it goes. What the pin
// reaches of the session is named by a traits type, which the editing
// session gives beside its registry:
//
//     struct NodeEditSessionPinAccess {
//         using Anchor = NodeEditSessionStackPinAnchor;
//         static const auto& registryProvider() { return nodeEditSessionStackPinRegistryProvider; }
//         static void pin(NodeEditSessionStackPinRegistryNotifier& n, Anchor a);    // state = state.pin(a)
//         static void unpin(NodeEditSessionStackPinRegistryNotifier& n, Anchor a);  // state = state.unpin(a)
//         static void readStack(const platform::state::WeakContainer& c);          // read the stack once
//     };
namespace workspace {

// True exactly for the failure of a container used after it was disposed.
[[nodiscard]] bool isDisposedRefError(const std::exception_ptr& error);

// Hands the registry's notifier to the action; a container that is already
// gone is ignored, every other failure passes on.
template <class RegistryProvider, class Action>
void withPinRegistry(const platform::state::WeakContainer& container, const RegistryProvider& registry,
                     Action&& action) {
    try {
        const auto notifier = container.read(registry.notifier());
        std::forward<Action>(action)(*notifier);
    } catch (const platform::state::DisposedContainerError&) {
    }
}

template <class T>
concept NodeEditSessionPinAccess =
    requires(typename T::Anchor anchor, const platform::state::WeakContainer& container) {
        T::registryProvider();
        T::readStack(container);
    };

// The pin of one view: set up on construction and whenever the anchor or
// the enabled flag changes, torn down on destruction. Setting up pins in a
// microtask (never during the build that made the view) unless the pin was
// torn down first, then reads the stack once so that it exists and follows
// the pins; tearing down unpins in a microtask. All of it goes through the
// container the view was given, and does nothing once that is gone.
template <NodeEditSessionPinAccess T>
class PinNodeEditSessionAfterFrame {
public:
    using Anchor = typename T::Anchor;

    PinNodeEditSessionAfterFrame(const platform::state::Container& container, Anchor anchor, bool enabled = true)
        : container_(container.weak()), anchor_(anchor), enabled_(enabled) {
        setUp();
    }
    ~PinNodeEditSessionAfterFrame() { tearDown(); }
    PinNodeEditSessionAfterFrame(const PinNodeEditSessionAfterFrame&) = delete;
    PinNodeEditSessionAfterFrame& operator=(const PinNodeEditSessionAfterFrame&) = delete;

    void update(Anchor anchor, bool enabled) {
        if (anchor == anchor_ && enabled == enabled_) return;
        tearDown();
        anchor_ = anchor;
        enabled_ = enabled;
        setUp();
    }

private:
    void setUp() {
        if (!enabled_) return;
        tornDown_ = std::make_shared<bool>(false);
        platform::async::scheduleMicrotask([container = container_, anchor = anchor_, tornDown = tornDown_] {
            if (*tornDown) return;
            withPinRegistry(container, T::registryProvider(), [anchor](auto& notifier) { T::pin(notifier, anchor); });
            try {
                T::readStack(container);
            } catch (const platform::state::DisposedContainerError&) {
            }
        });
    }

    void tearDown() {
        if (!tornDown_) return;
        *tornDown_ = true;
        tornDown_.reset();
        platform::async::scheduleMicrotask([container = container_, anchor = anchor_] {
            withPinRegistry(container, T::registryProvider(), [anchor](auto& notifier) { T::unpin(notifier, anchor); });
        });
    }

    platform::state::WeakContainer container_;
    Anchor anchor_;
    bool enabled_;
    // Set while an effect is up; the effect's microtask checks it.
    std::shared_ptr<bool> tornDown_;
};

}  // namespace workspace
