#pragma once

#include "platform/core/failure.h"
#include "platform/state/notifier_base.h"
#include "platform/state/notifier_of.h"
#include "platform/state/provider_kind.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace platform::state::detail {

// What the two notifier kinds share: elements made from a create callback
// (by default `std::make_shared<N>()`), the notifier() handle, and overrides
// that create another notifier.
template <class Self, class N, class V>
class NotifierKind : public ProviderKind<Self, V, std::function<std::shared_ptr<N>()>> {
protected:
    using KindBase = ProviderKind<Self, V, std::function<std::shared_ptr<N>()>>;

public:
    using Create = std::function<std::shared_ptr<N>()>;
    using StateType = typename N::StateType;

    // The provider's current notifier, to call its operations on.
    [[nodiscard]] NotifierOf<Self, N> notifier() const { return NotifierOf<Self, N>(static_cast<const Self&>(*this)); }

    // Creates another notifier (a test double deriving from N) in one container.
    [[nodiscard]] Override overrideWith(Create create) const { return this->overrideWithSpec(std::move(create)); }

    static std::shared_ptr<N> notifierOf(ElementBase& element) {
        return static_cast<typename Self::Element&>(element).notifier();
    }

    // Used by Family: the notifier reads its key with familyKey().
    template <class K>
    static std::shared_ptr<const ProviderCore> familyCore(QString name, ProviderOptions options = {}) {
        return KindBase::makeCore(std::move(name), defaultCreate(), options);
    }
    template <class K>
    static std::shared_ptr<const ProviderCore> familyCore(QString name, Create create, ProviderOptions options = {}) {
        return KindBase::makeCore(std::move(name), std::move(create), options);
    }
    template <class K>
    static OverrideFactory familyOverride(Create create) {
        return KindBase::factoryOf(std::move(create));
    }

protected:
    NotifierKind(QString name, Create create, ProviderOptions options)
        : KindBase(std::move(name), create ? std::move(create) : defaultCreate(), options) {}
    explicit NotifierKind(ProviderId id) : KindBase(std::move(id)) {}

    static Create defaultCreate() {
        return [] { return std::make_shared<N>(); };
    }
};

// The notifier of a new build, given the build's ref and key.
template <class N>
std::shared_ptr<N> createNotifier(const std::function<std::shared_ptr<N>()>& create, const Ref& ref,
                                  const ElementBase& element) {
    auto notifier = create();
    if (!notifier)
        throw StateError(QStringLiteral("The create callback of %1 gave no notifier.").arg(element.displayName()));
    NotifierAccess::attach(*notifier, ref, element.id().arg);
    return notifier;
}

// Lets go of the notifier of a discarded state, leaving it its last state.
template <class N, class V>
void retireNotifier(std::shared_ptr<N>& notifier, const V* last) {
    if (!notifier) return;
    NotifierAccess::retire(*notifier, last);
    notifier.reset();
}

}  // namespace platform::state::detail
