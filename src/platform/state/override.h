#pragma once

#include "platform/state/provider_id.h"

#include <functional>
#include <memory>
#include <utility>

namespace platform::state {

namespace detail {
class ContainerCore;
class ElementBase;
using ElementFactory = std::shared_ptr<ElementBase> (*)(ContainerCore&, const ProviderId&);
using OverrideFactory = std::function<std::shared_ptr<ElementBase>(ContainerCore&, const ProviderId&)>;
}  // namespace detail

// Replaces the value or the build of one provider, one family member or a
// whole family in one container; the root container gives root providers
// their values this way. Made by the providers' overrideWith and
// overrideWithValue, or the free functions below.
class Override {
public:
    Override(detail::ProviderId target, bool wholeFamily, detail::OverrideFactory create)
        : target_(std::move(target)), wholeFamily_(wholeFamily), create_(std::move(create)) {}

    [[nodiscard]] const detail::ProviderId& target() const { return target_; }
    [[nodiscard]] bool isForWholeFamily() const { return wholeFamily_; }
    [[nodiscard]] const detail::OverrideFactory& create() const { return create_; }

private:
    detail::ProviderId target_;
    bool wholeFamily_;
    detail::OverrideFactory create_;
};

template <class P, class V>
[[nodiscard]] Override overrideWithValue(const P& provider, V&& value) {
    return provider.overrideWithValue(std::forward<V>(value));
}

template <class P, class B>
[[nodiscard]] Override overrideWith(const P& provider, B&& build) {
    return provider.overrideWith(std::forward<B>(build));
}

}  // namespace platform::state
