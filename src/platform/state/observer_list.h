#pragma once

#include "platform/state/subscription.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::state {

// The observers of one object, each kept until its Subscription is closed or
// destroyed. A subscription may outlive the list; closing it then does
// nothing.
//
//     state::Subscription changes_ = controller.observe([this](const Change&) { ... });
template <class... Args>
class ObserverList {
public:
    using Observer = std::function<void(Args...)>;

    [[nodiscard]] Subscription add(Observer observer) {
        const auto id = observers_->next++;
        observers_->entries.emplace_back(id, std::make_shared<Observer>(std::move(observer)));
        return Subscription(observers_, id);
    }

    // Tells every observer, in the order they were added. One added during
    // the round is first told in the next; one closed during the round is
    // not told any more.
    void notify(Args... args) const {
        const auto round = observers_->entries;
        for (const auto& [id, observer] : round)
            if (observers_->contains(id)) (*observer)(args...);
    }

    // Drops every observer; their subscriptions become inactive.
    void clear() { observers_->entries.clear(); }

    [[nodiscard]] bool empty() const { return observers_->entries.empty(); }

private:
    struct Observers final : detail::ObserverSlots {
        std::uint64_t next = 1;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> entries;

        void remove(std::uint64_t id) override {
            std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
        }
        [[nodiscard]] bool contains(std::uint64_t id) const override {
            return std::any_of(entries.begin(), entries.end(), [id](const auto& entry) { return entry.first == id; });
        }
    };

    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

}  // namespace platform::state
