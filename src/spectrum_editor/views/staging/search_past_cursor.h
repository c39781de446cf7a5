#pragma once

#include <cstddef>
#include <vector>

namespace workspace {

// A list built again after one change mostly holds the last build's items
// in their order, a few taken out or put in: an item is looked for among
// the few places past `cursor` (the place after the last match) before
// anything slower is asked. A hit moves the cursor past it.
template <class T, class Matches>
const T* searchPastCursor(const std::vector<T>& lastOrder, std::size_t& cursor, const Matches& matches) {
    constexpr std::size_t kLookAhead = 4;
    for (std::size_t k = cursor; k < lastOrder.size() && k < cursor + kLookAhead; ++k) {
        if (!matches(lastOrder[k])) continue;
        cursor = k + 1;
        return &lastOrder[k];
    }
    return nullptr;
}

}  // namespace workspace
