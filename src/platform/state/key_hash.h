#pragma once

#include <QHashFunctions>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>

namespace platform::state {

// The hash a family uses for its keys: std::hash<K>, and for tuples and pairs
// of keys (which the standard library does not hash) a combination of the
// parts' hashes.
template <class K>
struct KeyHash : std::hash<K> {};

inline std::size_t combineHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <>
struct KeyHash<QUuid> {
    std::size_t operator()(const QUuid& key) const { return qHash(key); }
};

template <class... Ks>
struct KeyHash<std::tuple<Ks...>> {
    std::size_t operator()(const std::tuple<Ks...>& key) const {
        return std::apply(
            [](const auto&... part) {
                std::size_t seed = sizeof...(Ks);
                ((seed = combineHash(seed, KeyHash<std::decay_t<decltype(part)>>{}(part))), ...);
                return seed;
            },
            key);
    }
};

template <class A, class B>
struct KeyHash<std::pair<A, B>> {
    std::size_t operator()(const std::pair<A, B>& key) const {
        return combineHash(KeyHash<A>{}(key.first), KeyHash<B>{}(key.second));
    }
};

}  // namespace platform::state
