#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

namespace protocol {

// The time-span base kind; the wire counts it in whole milliseconds.
using Duration = std::chrono::milliseconds;

// The base kinds of the wire, in the order in which a value is tested
// against them when it is named. `Null` names no value; the other fourteen
// are also types a caller can expect.
enum class BaseKind : int {
    Null,
    Int,
    Double,
    String,
    Bool,
    DateTime,
    ByteData,
    Duration,
    UuidValue,
    Uri,
    Vector,
    SparseVector,
    HalfVector,
    Bit,
    BigInt,
};

inline constexpr int kBaseKindCount = 15;

inline constexpr std::array<std::string_view, kBaseKindCount> kBaseKindNames = {
    "null", "int", "double", "String", "bool", "DateTime", "ByteData", "Duration",
    "UuidValue", "Uri", "Vector", "SparseVector", "HalfVector", "Bit", "BigInt",
};

[[nodiscard]] constexpr std::string_view wireName(BaseKind kind) {
    return kBaseKindNames[static_cast<int>(kind)];
}

// The base kind with this exact wire name.
[[nodiscard]] constexpr std::optional<BaseKind> baseKindNamed(std::string_view name) {
    for (int i = 0; i < kBaseKindCount; ++i)
        if (kBaseKindNames[i] == name) return static_cast<BaseKind>(i);
    return std::nullopt;
}

}  // namespace protocol
