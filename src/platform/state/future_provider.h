#pragma once

#include "platform/state/async_element.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_kind.h"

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
class FutureProvider : public detail::BuildKind<FutureProvider<T>, AsyncValue<T>, QCoro::Task<T>> {
    using Base = detail::BuildKind<FutureProvider<T>, AsyncValue<T>, QCoro::Task<T>>;

public:
    using Base::Base;
    using Base::overrideWith;

    // The value of the current build, as a task to co_await.
    [[nodiscard]] detail::FutureOf<FutureProvider, T> future() const { return detail::FutureOf<FutureProvider, T>(*this); }

    // The provider gives this data at once.
    [[nodiscard]] Override overrideWithValue(T value) const {
        return this->overrideWith([value = std::move(value)](Ref&) -> QCoro::Task<T> { co_return value; });
    }

private:
    friend Base;
    friend typename Base::KindBase;

    class Element final : public detail::AsyncElement<T> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, typename Base::SharedSpec build)
            : detail::AsyncElement<T>(container, std::move(id)), build_(std::move(build)) {}

    protected:
        QCoro::Task<T> startBuild(Ref& ref, std::shared_ptr<const void>& keep) override {
            // The build's coroutine refers to its closure and to the ref it
            // was given; both live on the heap until the task ends.
            auto held = std::make_shared<std::pair<typename Base::SharedSpec, Ref>>(build_, ref);
            keep = held;
            return (*held->first)(held->second, this->id().arg.get());
        }

    private:
        typename Base::SharedSpec build_;
    };
};

}  // namespace platform::state
