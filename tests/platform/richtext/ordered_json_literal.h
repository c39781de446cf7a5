#pragma once

#include "platform/json/json.h"

#include <string_view>

// nlohmann's own _json literal builds an unordered json; tests compare
// ordered values, where key order counts.
inline platform::json::Json operator""_oj(const char* text, std::size_t size) {
    return platform::json::parse(std::string_view(text, size));
}
