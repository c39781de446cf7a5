#pragma once

#include <QtGlobal>

#include <algorithm>

namespace platform::richtext {

// A selection in a document: the end where it began (base) and the end that
// moves (extent). A negative value on either end means there is no selection.
struct Selection {
    qint64 base = -1;
    qint64 extent = -1;

    [[nodiscard]] static Selection collapsed(qint64 offset) { return {offset, offset}; }

    [[nodiscard]] bool isValid() const { return base >= 0 && extent >= 0; }
    [[nodiscard]] bool isCollapsed() const { return base == extent; }
    [[nodiscard]] qint64 start() const { return std::min(base, extent); }
    [[nodiscard]] qint64 end() const { return std::max(base, extent); }

    friend bool operator==(const Selection&, const Selection&) = default;
};

}  // namespace platform::richtext
