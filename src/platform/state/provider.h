#pragma once

#include "platform/state/override.h"
#include "platform/state/provider_id.h"
#include "platform/state/ref.h"
#include "platform/state/selection.h"
#include "platform/state/value_element.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace platform::state {

// A value computed synchronously from other providers, built again when a
// provider it watches changes. Declared once, as a static object:
//
//     inline const Provider<int> doubledProvider{"doubledProvider", [](Ref& ref) {
//         return 2 * ref.watch(counterProvider);
//     }};
//
// A build that throws keeps the failure as the state; reading it rethrows.
template <class T>
class Provider {
public:
    using Value = T;
    using Build = std::function<T(Ref&)>;
    template <class K>
    using FamilyBuild = std::function<T(Ref&, const K&)>;
    static constexpr bool kSelective = false;

    Provider(QString name, Build build, ProviderOptions options = {})
        : id_(std::make_shared<const Core>(std::move(name), options, erase(std::move(build))), nullptr) {}

    // A provider that has no value of its own: the root container gives it
    // one by an override. Reading it in a container without that override
    // throws a StateError that names it.
    [[nodiscard]] static Provider root(QString name) {
        return Provider(std::move(name), [](Ref& ref) -> T {
            throw StateError(QStringLiteral("%1 has no value in this container: it must be overridden in the root "
                                            "container.")
                                 .arg(ref.providerName()));
        });
    }

    [[nodiscard]] const QString& name() const { return id_.core->name; }
    [[nodiscard]] QString toString() const { return id_.toString(); }
    [[nodiscard]] const detail::ProviderId& id() const { return id_; }

    template <class F>
    [[nodiscard]] Selection<Provider, F> select(F selector) const {
        return Selection<Provider, F>(*this, std::move(selector));
    }

    [[nodiscard]] Override overrideWith(Build build) const {
        return Override(id_, false, factoryOf(erase(std::move(build))));
    }
    [[nodiscard]] Override overrideWithValue(T value) const {
        return overrideWith([value = std::move(value)](Ref&) { return value; });
    }

    detail::ElementBase& obtain(detail::ContainerCore& core) const { return core.obtain(id_, &createElement); }
    std::shared_ptr<detail::Tracker> makeTracker(detail::ElementBase&) const { return nullptr; }
    T extract(detail::ElementBase& element, detail::Tracker*) const {
        return static_cast<detail::ValueElement<T>&>(element).get();
    }

    // Used by Family.
    template <class K>
    static std::shared_ptr<const detail::ProviderCore> familyCore(QString name, FamilyBuild<K> build,
                                                                  ProviderOptions options = {}) {
        return std::make_shared<const Core>(std::move(name), options, eraseFamily<K>(std::move(build)));
    }
    template <class K>
    static detail::OverrideFactory familyOverride(FamilyBuild<K> build) {
        return factoryOf(eraseFamily<K>(std::move(build)));
    }
    static Provider member(std::shared_ptr<const detail::ProviderCore> core, std::shared_ptr<const detail::ArgBase> arg) {
        return Provider(detail::ProviderId(std::move(core), std::move(arg)));
    }

private:
    using ErasedBuild = std::function<T(Ref&, const detail::ArgBase*)>;
    using SharedBuild = std::shared_ptr<const ErasedBuild>;

    struct Core final : detail::ProviderCore {
        Core(QString name, ProviderOptions options, ErasedBuild build)
            : ProviderCore(std::move(name), options), build(std::make_shared<const ErasedBuild>(std::move(build))) {}
        SharedBuild build;
    };

    class Element final : public detail::ValueElement<T> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, SharedBuild build)
            : detail::ValueElement<T>(container, std::move(id)), build_(std::move(build)) {}

    protected:
        bool performBuild(Ref& ref) override {
            try {
                return this->store((*build_)(ref, this->id().arg.get()));
            } catch (...) {
                return this->storeError(std::current_exception());
            }
        }

    private:
        SharedBuild build_;
    };

    explicit Provider(detail::ProviderId id) : id_(std::move(id)) {}

    static ErasedBuild erase(Build build) {
        return [build = std::move(build)](Ref& ref, const detail::ArgBase*) { return build(ref); };
    }
    template <class K>
    static ErasedBuild eraseFamily(FamilyBuild<K> build) {
        return [build = std::move(build)](Ref& ref, const detail::ArgBase* arg) {
            return build(ref, static_cast<const detail::Arg<K>*>(arg)->key);
        };
    }
    static detail::OverrideFactory factoryOf(ErasedBuild build) {
        return [build = std::make_shared<const ErasedBuild>(std::move(build))](detail::ContainerCore& core,
                                                                                 const detail::ProviderId& id) {
            return std::make_shared<Element>(core, id, build);
        };
    }
    static std::shared_ptr<detail::ElementBase> createElement(detail::ContainerCore& core, const detail::ProviderId& id) {
        return std::make_shared<Element>(core, id, static_cast<const Core&>(*id.core).build);
    }

    detail::ProviderId id_;
};

}  // namespace platform::state
