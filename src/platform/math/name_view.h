#pragma once

#include <QHashFunctions>
#include <QStringView>

#include <cstddef>
#include <string_view>

namespace platform::math {

// Command and environment names are looked up in tables keyed by views of
// string literals.
[[nodiscard]] inline std::u16string_view toView(QStringView name) {
    return {name.utf16(), static_cast<std::size_t>(name.size())};
}

struct NameViewHash {
    std::size_t operator()(std::u16string_view view) const {
        return qHash(QStringView(view.data(), static_cast<qsizetype>(view.size())));
    }
};

}  // namespace platform::math
