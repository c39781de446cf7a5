#pragma once

#include "platform/state/override.h"
#include "platform/state/provider_id.h"

#include <QString>

#include <memory>
#include <utility>

namespace platform::state {

// One provider per key: `productMindMapProvider(42)` is the member for 42.
// Members whose keys are equal (by ==, hashed with KeyHash<K>) are one
// provider and share one state. A member's text form is the family's name
// followed by the key's text form in parentheses; the family's own is its
// name. P is the kind of each member (Provider<T>, FutureProvider<T>,
// NotifierProvider<N>, AsyncNotifierProvider<N>); `spec` is what that kind
// builds from, with the key (see family(), notifierFamily()).
template <class K, class P>
class Family {
public:
    using Key = K;
    using Member = P;

    template <class... Spec>
    explicit Family(QString name, Spec&&... spec)
        : core_(P::template familyCore<K>(std::move(name), std::forward<Spec>(spec)...)) {}

    [[nodiscard]] P operator()(K key) const {
        return P::member(core_, std::make_shared<const detail::Arg<K>>(std::move(key)));
    }

    [[nodiscard]] const QString& name() const { return core_->name; }
    [[nodiscard]] QString toString() const { return core_->name; }
    [[nodiscard]] const detail::ProviderCore* familyCore() const { return core_.get(); }

    // Replaces the build of every member in one container.
    template <class... Spec>
    [[nodiscard]] Override overrideWith(Spec&&... spec) const {
        return Override(detail::ProviderId(core_, nullptr), true, P::template familyOverride<K>(std::forward<Spec>(spec)...));
    }

private:
    std::shared_ptr<const detail::ProviderCore> core_;
};

}  // namespace platform::state
