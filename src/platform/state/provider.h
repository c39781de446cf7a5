#pragma once

#include "platform/core/failure.h"
#include "platform/state/provider_kind.h"

#include <QString>

#include <functional>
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
class Provider : public detail::BuildKind<Provider<T>, T, T> {
    using Base = detail::BuildKind<Provider<T>, T, T>;

public:
    using Base::Base;
    using Base::overrideWith;

    [[nodiscard]] Override overrideWithValue(T value) const {
        return this->overrideWith([value = std::move(value)](Ref&) { return value; });
    }

private:
    friend Base;
    friend typename Base::KindBase;

    class Element final : public detail::ValueElement<T> {
    public:
        Element(detail::ContainerCore& container, detail::ProviderId id, typename Base::SharedSpec build)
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
        typename Base::SharedSpec build_;
    };
};

}  // namespace platform::state
