#pragma once

#include "platform/state/container_core.h"
#include "platform/state/override.h"
#include "platform/state/provider_id.h"
#include "platform/state/ref.h"
#include "platform/state/selection.h"
#include "platform/state/value_element.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace platform::state::detail {

// What every kind of provider shares: its identity and text form, selection,
// overrides, and how the container finds and makes its element. `Self` is
// the kind, whose nested `Element` is made from (container, id, spec); `V` is
// what reading the provider gives; `Spec` is what its elements are made from
// (a build function or a notifier's create callback), shared by all of them.
template <class Self, class V, class Spec>
class ProviderKind {
public:
    using Value = V;
    static constexpr bool kSelective = false;

    [[nodiscard]] const QString& name() const { return id_.core->name; }
    [[nodiscard]] QString toString() const { return id_.toString(); }
    [[nodiscard]] const ProviderId& id() const { return id_; }

    template <class F>
    [[nodiscard]] Selection<Self, F> select(F selector) const {
        return Selection<Self, F>(static_cast<const Self&>(*this), std::move(selector));
    }

    ElementBase& obtain(ContainerCore& core) const { return core.obtain(id_, &createElement); }
    std::shared_ptr<Tracker> makeTracker(ElementBase&) const { return nullptr; }
    // By reference: a selection hands the state to its selector without
    // copying it (a family of node cards selects from one large state).
    const Value& extract(ElementBase& element, Tracker*) const {
        return static_cast<ValueElement<V>&>(element).get();
    }

    // A family's member for one key (used by Family).
    static Self member(std::shared_ptr<const ProviderCore> core, std::shared_ptr<const ArgBase> arg) {
        return Self(ProviderId(std::move(core), std::move(arg)));
    }

protected:
    using SharedSpec = std::shared_ptr<const Spec>;

    ProviderKind(QString name, Spec spec, ProviderOptions options)
        : id_(makeCore(std::move(name), std::move(spec), options), nullptr) {}
    explicit ProviderKind(ProviderId id) : id_(std::move(id)) {}

    static std::shared_ptr<const ProviderCore> makeCore(QString name, Spec spec, ProviderOptions options) {
        return std::make_shared<const Core>(std::move(name), options, std::move(spec));
    }
    static OverrideFactory factoryOf(Spec spec) {
        return [spec = std::make_shared<const Spec>(std::move(spec))](ContainerCore& core, const ProviderId& id) {
            return std::make_shared<typename Self::Element>(core, id, spec);
        };
    }
    [[nodiscard]] Override overrideWithSpec(Spec spec) const { return Override(id_, false, factoryOf(std::move(spec))); }

private:
    struct Core final : ProviderCore {
        Core(QString name, ProviderOptions options, Spec spec)
            : ProviderCore(std::move(name), options), spec(std::make_shared<const Spec>(std::move(spec))) {}
        SharedSpec spec;
    };

    static std::shared_ptr<ElementBase> createElement(ContainerCore& core, const ProviderId& id) {
        return std::make_shared<typename Self::Element>(core, id, static_cast<const Core&>(*id.core).spec);
    }

    ProviderId id_;
};

// A build function of a plain provider, or of a family member (which also
// gets its key), in the one form every element of a kind calls.
template <class R>
using ErasedBuild = std::function<R(Ref&, const ArgBase*)>;

template <class R>
ErasedBuild<R> eraseBuild(std::function<R(Ref&)> build) {
    return [build = std::move(build)](Ref& ref, const ArgBase*) { return build(ref); };
}

template <class K, class R>
ErasedBuild<R> eraseFamilyBuild(std::function<R(Ref&, const K&)> build) {
    return [build = std::move(build)](Ref& ref, const ArgBase* arg) {
        return build(ref, static_cast<const Arg<K>*>(arg)->key);
    };
}

// The kinds built by a function of the ref (Provider, FutureProvider), whose
// build returns R: their constructor, overrides and family members.
template <class Self, class V, class R>
class BuildKind : public ProviderKind<Self, V, ErasedBuild<R>> {
protected:
    using KindBase = ProviderKind<Self, V, ErasedBuild<R>>;

public:
    using Build = std::function<R(Ref&)>;
    template <class K>
    using FamilyBuild = std::function<R(Ref&, const K&)>;

    BuildKind(QString name, Build build, ProviderOptions options = {})
        : KindBase(std::move(name), eraseBuild(std::move(build)), options) {}

    [[nodiscard]] Override overrideWith(Build build) const { return this->overrideWithSpec(eraseBuild(std::move(build))); }

    // Used by Family.
    template <class K>
    static std::shared_ptr<const ProviderCore> familyCore(QString name, FamilyBuild<K> build, ProviderOptions options = {}) {
        return KindBase::makeCore(std::move(name), eraseFamilyBuild<K>(std::move(build)), options);
    }
    template <class K>
    static OverrideFactory familyOverride(FamilyBuild<K> build) {
        return KindBase::factoryOf(eraseFamilyBuild<K>(std::move(build)));
    }

protected:
    explicit BuildKind(ProviderId id) : KindBase(std::move(id)) {}
};

}  // namespace platform::state::detail
