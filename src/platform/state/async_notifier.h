#pragma once

#include "platform/state/async_element.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_base.h"
#include "platform/state/notifier_kind.h"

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
class AsyncNotifierProvider
    : public detail::NotifierKind<AsyncNotifierProvider<N>, N, AsyncValue<typename N::StateType>> {
    using Base = detail::NotifierKind<AsyncNotifierProvider<N>, N, AsyncValue<typename N::StateType>>;

public:
    using typename Base::Create;
    using typename Base::StateType;

    explicit AsyncNotifierProvider(QString name, ProviderOptions options = {}) : Base(std::move(name), nullptr, options) {}
    AsyncNotifierProvider(QString name, Create create, ProviderOptions options = {})
        : Base(std::move(name), std::move(create), options) {}

    // The value of the current build, as a task to co_await.
    [[nodiscard]] detail::FutureOf<AsyncNotifierProvider, StateType> future() const {
        return detail::FutureOf<AsyncNotifierProvider, StateType>(*this);
    }

private:
    friend Base;
    friend typename Base::KindBase;

    class Element final : public detail::AsyncElement<StateType> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, std::shared_ptr<const Create> create)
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
            notifier_ = detail::createNotifier(*create_, ref, *this);
            // build() is a member coroutine: the notifier must outlive it.
            keep = notifier_;
            return notifier_->build();
        }

        void releaseState() override {
            detail::AsyncElement<StateType>::releaseState();
            detail::retireNotifier(notifier_, this->valueOrNull());
        }

    private:
        std::shared_ptr<const Create> create_;
        std::shared_ptr<N> notifier_;
    };

    explicit AsyncNotifierProvider(detail::ProviderId id) : Base(std::move(id)) {}
};

}  // namespace platform::state
