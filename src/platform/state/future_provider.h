#pragma once

#include "platform/state/async_element.h"
#include "platform/state/async_value.h"
#include "platform/state/override.h"
#include "platform/state/provider_id.h"
#include "platform/state/ref.h"
#include "platform/state/selection.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

namespace platform::state {

// A value computed by a task; readers see an AsyncValue<T>: loading, then
// data or error. Watches must be made before the build's first co_await.
//
//     inline const FutureProvider<User> userProvider{"userProvider",
//         [](Ref& ref) -> QCoro::Task<User> {
//             auto client = ref.watch(clientProvider);
//             co_return co_await client->fetchUser();
//         }};
//
// The ref and the build function stay alive until the task ends; a task's
// result arriving after a newer build or a disposal is dropped.
template <class T>
class FutureProvider {
public:
    using Value = AsyncValue<T>;
    using Build = std::function<QCoro::Task<T>(Ref&)>;
    template <class K>
    using FamilyBuild = std::function<QCoro::Task<T>(Ref&, const K&)>;
    static constexpr bool kSelective = false;

    FutureProvider(QString name, Build build, ProviderOptions options = {})
        : id_(std::make_shared<const Core>(std::move(name), options, erase(std::move(build))), nullptr) {}

    [[nodiscard]] const QString& name() const { return id_.core->name; }
    [[nodiscard]] QString toString() const { return id_.toString(); }
    [[nodiscard]] const detail::ProviderId& id() const { return id_; }

    template <class F>
    [[nodiscard]] Selection<FutureProvider, F> select(F selector) const {
        return Selection<FutureProvider, F>(*this, std::move(selector));
    }
    // The value of the current build, as a task to co_await.
    [[nodiscard]] detail::FutureOf<FutureProvider, T> future() const { return detail::FutureOf<FutureProvider, T>(*this); }

    [[nodiscard]] Override overrideWith(Build build) const {
        return Override(id_, false, factoryOf(erase(std::move(build))));
    }
    // The provider gives this data at once.
    [[nodiscard]] Override overrideWithValue(T value) const {
        return overrideWith([value = std::move(value)](Ref&) -> QCoro::Task<T> { co_return value; });
    }

    detail::ElementBase& obtain(detail::ContainerCore& core) const { return core.obtain(id_, &createElement); }
    std::shared_ptr<detail::Tracker> makeTracker(detail::ElementBase&) const { return nullptr; }
    Value extract(detail::ElementBase& element, detail::Tracker*) const {
        return static_cast<detail::ValueElement<Value>&>(element).get();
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
    static FutureProvider member(std::shared_ptr<const detail::ProviderCore> core,
                                 std::shared_ptr<const detail::ArgBase> arg) {
        return FutureProvider(detail::ProviderId(std::move(core), std::move(arg)));
    }

private:
    using ErasedBuild = std::function<QCoro::Task<T>(Ref&, const detail::ArgBase*)>;
    using SharedBuild = std::shared_ptr<const ErasedBuild>;

    struct Core final : detail::ProviderCore {
        Core(QString name, ProviderOptions options, ErasedBuild build)
            : ProviderCore(std::move(name), options), build(std::make_shared<const ErasedBuild>(std::move(build))) {}
        SharedBuild build;
    };

    class Element final : public detail::AsyncElement<T> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, SharedBuild build)
            : detail::AsyncElement<T>(container, std::move(id)), build_(std::move(build)) {}

    protected:
        QCoro::Task<T> startBuild(Ref& ref, std::shared_ptr<const void>& keep) override {
            // The build's coroutine refers to its closure and to the ref it
            // was given; both live on the heap until the task ends.
            auto held = std::make_shared<std::pair<SharedBuild, Ref>>(build_, ref);
            keep = held;
            return (*held->first)(held->second, this->id().arg.get());
        }

    private:
        SharedBuild build_;
    };

    explicit FutureProvider(detail::ProviderId id) : id_(std::move(id)) {}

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
