#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"

#include <qcoro/qcorotask.h>

#include <type_traits>
#include <utility>

namespace platform::state {

namespace detail {
template <class R>
struct TaskResult {
    static constexpr bool isTask = false;
};
template <class T>
struct TaskResult<QCoro::Task<T>> {
    static constexpr bool isTask = true;
    using Value = T;
};
}  // namespace detail

// A family of value providers, or of future providers when `build` returns a
// task:
//
//     inline const auto productMindMapProvider = family<int>("productMindMapProvider",
//         [](Ref& ref, const int& productId) -> QCoro::Task<ProductMindMap> { ... }, kAutoDispose);
//     container.read(productMindMapProvider(42));
template <class K, class F>
[[nodiscard]] auto family(QString name, F build, ProviderOptions options = {}) {
    using R = std::invoke_result_t<F&, Ref&, const K&>;
    if constexpr (detail::TaskResult<R>::isTask) {
        using T = typename detail::TaskResult<R>::Value;
        return Family<K, FutureProvider<T>>(std::move(name),
                                            typename FutureProvider<T>::template FamilyBuild<K>(std::move(build)), options);
    } else {
        return Family<K, Provider<R>>(std::move(name), typename Provider<R>::template FamilyBuild<K>(std::move(build)),
                                      options);
    }
}

// A family of notifier providers whose notifier N derives from
// FamilyNotifier<State, K>.
template <class N>
[[nodiscard]] auto notifierFamily(QString name, ProviderOptions options = {}) {
    return Family<typename N::KeyType, NotifierProvider<N>>(std::move(name), options);
}

// A family of async-notifier providers whose notifier N derives from
// FamilyAsyncNotifier<State, K>.
template <class N>
[[nodiscard]] auto asyncNotifierFamily(QString name, ProviderOptions options = {}) {
    return Family<typename N::KeyType, AsyncNotifierProvider<N>>(std::move(name), options);
}

}  // namespace platform::state
