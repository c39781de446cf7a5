#pragma once

#include "platform/state/element.h"

#include <QString>

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::state {

// A part of a provider's value: `userProvider.select(&User::name)` or any
// function of the value. Watching or listening to it reaches the watcher only
// when the selected part is unequal (by ==) to the one it saw before.
template <class P, class F>
class Selection {
public:
    using Source = typename P::Value;
    using Value = std::decay_t<std::invoke_result_t<const F&, const Source&>>;
    static_assert(std::equality_comparable<Value>, "a selected part must compare with ==");
    static constexpr bool kSelective = true;

    Selection(P provider, F selector) : provider_(std::move(provider)), selector_(std::move(selector)) {}

    [[nodiscard]] QString toString() const { return provider_.toString() + QStringLiteral(".select"); }

    detail::ElementBase& obtain(detail::ContainerCore& core) const { return provider_.obtain(core); }

    std::shared_ptr<detail::Tracker> makeTracker(detail::ElementBase& source) const {
        auto tracker = std::make_shared<Tracker>(*this);
        tracker->update(source);
        return tracker;
    }

    Value extract(detail::ElementBase& source, detail::Tracker* tracker) const {
        if (tracker) {
            if (const auto& last = static_cast<Tracker&>(*tracker).last) return *last;
        }
        return std::invoke(selector_, provider_.extract(source, nullptr));
    }

private:
    class Tracker final : public detail::Tracker {
    public:
        explicit Tracker(Selection selection) : selection(std::move(selection)) {}

        bool update(detail::ElementBase& source) override {
            try {
                auto next = std::invoke(selection.selector_, selection.provider_.extract(source, nullptr));
                const bool changed = !last || !(*last == next);
                last.emplace(std::move(next));
                return changed;
            } catch (...) {
                // A failed state reaches the watcher, whose watch rethrows it.
                last.reset();
                return true;
            }
        }

        Selection selection;
        std::optional<Value> last;
    };

    P provider_;
    F selector_;
};

}  // namespace platform::state
