#pragma once

#include "platform/json/json.h"
#include "protocol/wire_type.h"

#include <string>
#include <string_view>
#include <utility>

namespace platform::rpc {

// The named arguments of one call, in the order the caller adds them: the
// body lists them so. Values are written by their wire form (records by
// their toJson, enums by name, UUIDs and times by the value codec); an empty
// optional is written as null in its place, never left out, since several
// calls must send explicit nulls.
//
//     client.call<void>("spectrum", "deleteSpectrum", CallArguments().add("spectrumId", id));
class CallArguments {
public:
    CallArguments() = default;

    template <class V>
    CallArguments& add(std::string_view name, const V& value) & {
        json_[std::string(name)] = protocol::toWire(value);
        return *this;
    }
    template <class V>
    CallArguments&& add(std::string_view name, const V& value) && {
        json_[std::string(name)] = protocol::toWire(value);
        return std::move(*this);
    }

    [[nodiscard]] const platform::json::Json& json() const { return json_; }
    [[nodiscard]] platform::json::Json take() && { return std::move(json_); }

private:
    platform::json::Json json_ = platform::json::Json::object();
};

}  // namespace platform::rpc
