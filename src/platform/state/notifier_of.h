#pragma once

#include "platform/state/element.h"

#include <QString>

#include <memory>
#include <utility>

namespace platform::state::detail {

// `provider.notifier()`: reading it gives the provider's current notifier, to
// call its operations on. A watch rebuilds the watcher only when the
// notifier object is replaced (the provider built again), not on each state.
template <class P, class N>
class NotifierOf {
public:
    using Value = std::shared_ptr<N>;
    static constexpr bool kSelective = true;

    explicit NotifierOf(P provider) : provider_(std::move(provider)) {}

    [[nodiscard]] QString toString() const { return provider_.toString() + QStringLiteral(".notifier"); }

    ElementBase& obtain(ContainerCore& core) const { return provider_.obtain(core); }

    std::shared_ptr<Tracker> makeTracker(ElementBase& source) const {
        return std::make_shared<IdentityTracker>(current(source));
    }

    Value extract(ElementBase& source, Tracker*) const { return P::notifierOf(source); }

private:
    class IdentityTracker final : public Tracker {
    public:
        explicit IdentityTracker(const N* seen) : seen_(seen) {}
        bool update(ElementBase& source) override {
            const auto* now = current(source);
            const bool changed = now != seen_;
            seen_ = now;
            return changed;
        }

    private:
        const N* seen_;
    };

    static const N* current(ElementBase& source) {
        try {
            return P::notifierOf(source).get();
        } catch (...) {
            return nullptr;
        }
    }

    P provider_;
};

}  // namespace platform::state::detail
