/*
 * Turns an enum's comma-separated name list into a table whose positions are the enumerator
 * values, then looks names up in it. The table is filled once, in the constructor, and only read
 * afterwards.
 */
#include "protocol/wire_enum.h"

#include "platform/core/failure.h"
#include "platform/json/json_text.h"

namespace protocol {

EnumInfo::EnumInfo(const EnumSpec& spec, std::type_index type)
    : typeName_(spec.typeName), type_(type) {
    std::size_t at = 0;
    const std::string_view list = spec.names;
    // For "PUT, GET" the commas fall at 3 and, for the end, 8; `at` goes 0, 4, 9 and the loop
    // stops.
    while (at <= list.size()) {
        const auto comma = std::min(list.find(',', at), list.size());
        auto name = list.substr(at, comma - at);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
        if (!name.empty()) names_.emplace_back(name);
        at = comma + 1;
    }
    // Needs the filled table, since count() is its size. An index outside it, including -1, leaves
    // no default.
    if (spec.defaultIndex >= 0 && spec.defaultIndex < count()) defaultIndex_ = spec.defaultIndex;
}

int EnumInfo::indexOf(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
        if (names_[i] == name) return i;
    return -1;
}

int EnumInfo::read(std::string_view name) const {
    const int index = indexOf(name);
    if (index >= 0) return index;
    if (defaultIndex_) return *defaultIndex_;
    throw platform::ArgumentError(QStringLiteral("Value \"") + platform::json::toQString(name) +
                                  QStringLiteral("\" cannot be converted to \"") +
                                  platform::json::toQString(typeName_) + QLatin1Char('"'));
}

// `index` must lie in 0..count()-1.
QString EnumInfo::text(int index) const {
    return platform::json::toQString(typeName_) + QLatin1Char('.') + platform::json::toQString(names_[index]);
}

}  // namespace protocol
