#pragma once

#include "platform/state/async_element.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_base.h"
#include "platform/state/notifier_of.h"
#include "platform/state/override.h"
#include "platform/state/provider_id.h"
#include "platform/state/ref.h"
#include "platform/state/selection.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::state {

// A notifier whose build is a task: the state is loading, then data or
// error, and operations may set loading, data or error.
//
//     class UserState : public AsyncNotifier<std::optional<User>> {
//     public:
//         QCoro::Task<std::optional<User>> build() override { ... }
//         QCoro::Task<> reload() {
//             auto self = selfGuard();
//             setState(state().asReloading());
//             auto next = co_await AsyncValue<std::optional<User>>::guard(fetch());
//             setState(std::move(next));  // dropped if the provider let go of us
//         }
//     };
//
// The notifier stays alive while its build runs; an operation that waits
// takes selfGuard() first.
template <class State>
class AsyncNotifier : public detail::NotifierBase {
public:
    using StateType = State;

    virtual QCoro::Task<State> build() = 0;

protected:
    // The current state (loading while the first build runs). A notifier the
    // provider let go of reads its last state.
    [[nodiscard]] AsyncValue<State> state() const {
        if (auto* element = mountedElement()) {
            const auto* value = static_cast<detail::AsyncElement<State>&>(*element).valueOrNull();
            return value ? *value : AsyncValue<State>::loading();
        }
        if (retired_) return *retired_;
        return AsyncValue<State>::loading();
    }

    // Replaces the state; loading and error keep the data there was.
    // Dropped once the provider let go of this notifier.
    void setState(AsyncValue<State> next) {
        if (auto* element = mountedElement())
            static_cast<detail::AsyncElement<State>&>(*element).setFromOutside(std::move(next));
    }
    void setData(State value) { setState(AsyncValue<State>::data(std::move(value))); }

private:
    friend struct detail::NotifierAccess;
    std::optional<AsyncValue<State>> retired_;
};

template <class State, class K>
class FamilyAsyncNotifier : public AsyncNotifier<State> {
public:
    using KeyType = K;

protected:
    [[nodiscard]] const K& key() const { return this->template familyKey<K>(); }
};

template <class N>
class AsyncNotifierProvider {
public:
    using StateType = typename N::StateType;
    using Value = AsyncValue<StateType>;
    using Create = std::function<std::shared_ptr<N>()>;
    static constexpr bool kSelective = false;

    explicit AsyncNotifierProvider(QString name, ProviderOptions options = {})
        : AsyncNotifierProvider(std::move(name), defaultCreate(), options) {}
    AsyncNotifierProvider(QString name, Create create, ProviderOptions options = {})
        : id_(std::make_shared<const Core>(std::move(name), options, std::move(create)), nullptr) {}

    [[nodiscard]] const QString& name() const { return id_.core->name; }
    [[nodiscard]] QString toString() const { return id_.toString(); }
    [[nodiscard]] const detail::ProviderId& id() const { return id_; }

    template <class F>
    [[nodiscard]] Selection<AsyncNotifierProvider, F> select(F selector) const {
        return Selection<AsyncNotifierProvider, F>(*this, std::move(selector));
    }
    [[nodiscard]] detail::NotifierOf<AsyncNotifierProvider, N> notifier() const {
        return detail::NotifierOf<AsyncNotifierProvider, N>(*this);
    }
    [[nodiscard]] detail::FutureOf<AsyncNotifierProvider, StateType> future() const {
        return detail::FutureOf<AsyncNotifierProvider, StateType>(*this);
    }

    [[nodiscard]] Override overrideWith(Create create) const { return Override(id_, false, factoryOf(std::move(create))); }

    detail::ElementBase& obtain(detail::ContainerCore& core) const { return core.obtain(id_, &createElement); }
    std::shared_ptr<detail::Tracker> makeTracker(detail::ElementBase&) const { return nullptr; }
    Value extract(detail::ElementBase& element, detail::Tracker*) const {
        return static_cast<detail::ValueElement<Value>&>(element).get();
    }
    static std::shared_ptr<N> notifierOf(detail::ElementBase& element) {
        return static_cast<Element&>(element).notifier();
    }

    // Used by Family: the notifier reads its key with familyKey().
    template <class K>
    static std::shared_ptr<const detail::ProviderCore> familyCore(QString name, ProviderOptions options = {}) {
        return std::make_shared<const Core>(std::move(name), options, defaultCreate());
    }
    template <class K>
    static std::shared_ptr<const detail::ProviderCore> familyCore(QString name, Create create,
                                                                  ProviderOptions options = {}) {
        return std::make_shared<const Core>(std::move(name), options, std::move(create));
    }
    template <class K>
    static detail::OverrideFactory familyOverride(Create create) {
        return factoryOf(std::move(create));
    }
    static AsyncNotifierProvider member(std::shared_ptr<const detail::ProviderCore> core,
                                        std::shared_ptr<const detail::ArgBase> arg) {
        return AsyncNotifierProvider(detail::ProviderId(std::move(core), std::move(arg)));
    }

private:
    using SharedCreate = std::shared_ptr<const Create>;

    struct Core final : detail::ProviderCore {
        Core(QString name, ProviderOptions options, Create create)
            : ProviderCore(std::move(name), options), create(std::make_shared<const Create>(std::move(create))) {}
        SharedCreate create;
    };

    class Element final : public detail::AsyncElement<StateType> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, SharedCreate create)
            : detail::AsyncElement<StateType>(container, std::move(id)), create_(std::move(create)) {}

        std::shared_ptr<N> notifier() const {
            if (!notifier_) {
                if (const auto* state = this->valueOrNull(); state && state->hasError())
                    std::rethrow_exception(state->error());
                throw StateError(QStringLiteral("%1 has no notifier.").arg(this->displayName()));
            }
            return notifier_;
        }

    protected:
        QCoro::Task<StateType> startBuild(Ref& ref, std::shared_ptr<const void>& keep) override {
            notifier_ = (*create_)();
            if (!notifier_)
                throw StateError(QStringLiteral("The create callback of %1 gave no notifier.").arg(this->displayName()));
            detail::NotifierAccess::attach(*notifier_, ref, this->id().arg);
            // build() is a member coroutine: the notifier must outlive it.
            keep = notifier_;
            return notifier_->build();
        }

        void releaseState() override {
            detail::AsyncElement<StateType>::releaseState();
            if (!notifier_) return;
            detail::NotifierAccess::retire(*notifier_, this->valueOrNull());
            notifier_.reset();
        }

    private:
        SharedCreate create_;
        std::shared_ptr<N> notifier_;
    };

    explicit AsyncNotifierProvider(detail::ProviderId id) : id_(std::move(id)) {}

    static Create defaultCreate() {
        return [] { return std::make_shared<N>(); };
    }
    static detail::OverrideFactory factoryOf(Create create) {
        return [create = std::make_shared<const Create>(std::move(create))](detail::ContainerCore& core,
                                                                              const detail::ProviderId& id) {
            return std::make_shared<Element>(core, id, create);
        };
    }
    static std::shared_ptr<detail::ElementBase> createElement(detail::ContainerCore& core, const detail::ProviderId& id) {
        return std::make_shared<Element>(core, id, static_cast<const Core&>(*id.core).create);
    }

    detail::ProviderId id_;
};

}  // namespace platform::state
