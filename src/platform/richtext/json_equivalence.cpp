#include "platform/richtext/json_equivalence.h"

#include <algorithm>
#include <vector>

namespace platform::richtext {

namespace {

bool deepEquivalent(const Json& a, const Json& b) {
    struct Pair {
        const Json* a;
        const Json* b;
    };
    // Iterative: stored values may nest up to the program's depth cap.
    std::vector<Pair> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->is_object() && y->is_object()) {
            if (x->size() != y->size()) return false;
            for (const auto& [key, value] : x->items()) {
                const auto other = y->find(key);
                if (other == y->end()) return false;
                pending.push_back({&value, &*other});
            }
        } else if (x->is_array() && y->is_array()) {
            if (x->size() != y->size()) return false;
            for (std::size_t i = 0; i < x->size(); ++i) pending.push_back({&(*x)[i], &(*y)[i]});
        } else if (x->is_structured() || y->is_structured()) {
            return false;
        } else if (*x != *y) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool jsonEquivalent(const Json& a, const Json& b) {
    // Most values compared are scalars or flat attribute maps, which need no
    // work list: every op comparison and merge asks, and the list's
    // allocation cost more than the comparison.
    if (!a.is_structured() || !b.is_structured()) return !a.is_structured() && !b.is_structured() && a == b;
    if (!a.is_object() || !b.is_object()) return deepEquivalent(a, b);
    if (a.size() != b.size()) return false;
    for (auto member = a.begin(); member != a.end(); ++member) {
        const auto other = b.find(member.key());
        if (other == b.end()) return false;
        if (member->is_structured() || other->is_structured()) return deepEquivalent(a, b);
        if (*member != *other) return false;
    }
    return true;
}

std::size_t jsonHash(const Json& value) {
    constexpr std::size_t mix = 0x9e3779b97f4a7c15ULL;
    switch (value.type()) {
    case Json::value_t::object: {
        // Summed, so that key order does not count.
        std::size_t sum = 0x51;
        for (const auto& [key, member] : value.items())
            sum += std::hash<std::string>{}(key) * mix ^ jsonHash(member);
        return sum;
    }
    case Json::value_t::array: {
        std::size_t seed = 0xa7;
        for (const auto& element : value) seed = (seed ^ jsonHash(element)) * mix + 0x2b;
        return seed;
    }
    case Json::value_t::string: return std::hash<std::string>{}(value.get_ref<const std::string&>());
    case Json::value_t::boolean: return value.get<bool>() ? 0x7 : 0x3;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        // 1 and 1.0 are equivalent, so numbers hash by their real value.
        return std::hash<double>{}(value.get<double>());
    default: return 0x11;
    }
}

Json keySortedCopy(const Json& value) {
    if (value.is_array()) {
        Json copy = Json::array();
        for (const auto& element : value) copy.push_back(keySortedCopy(element));
        return copy;
    }
    if (!value.is_object()) return value;
    std::vector<const Json::object_t::value_type*> entries;
    entries.reserve(value.size());
    for (const auto& entry : *value.get_ptr<const Json::object_t*>()) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* x, const auto* y) { return x->first < y->first; });
    Json copy = Json::object();
    // Keys are distinct already, so append without ordered_map's linear search.
    auto& members = static_cast<Json::object_t::Container&>(*copy.get_ptr<Json::object_t*>());
    for (const auto* entry : entries) members.emplace_back(entry->first, keySortedCopy(entry->second));
    return copy;
}

}  // namespace platform::richtext
