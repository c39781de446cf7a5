#pragma once

#include "platform/json/json_text.h"
#include "protocol/protocol.h"
#include "protocol/protocol_errors.h"
#include "protocol/wire_type.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The two halves of every record's regular shape.
//
//   std::shared_ptr<const R> R::fromJson(const Json& json) {
//       const protocol::RecordReader in(json, kTypeName);
//       return std::make_shared<const R>(R{
//           in.required<QString>("token"),
//           in.optional<protocol::Uuid>("ownerId"),
//           in.required<std::vector<QString>>("scopeNames"),
//       });
//   }
//
//   Json R::toJson() const {
//       protocol::RecordWriter out(kClassName);
//       out.put("token", token);
//       out.put("ownerId", ownerId);      // an empty optional is left out
//       out.put("scopeNames", scopeNames);
//       return out.take();
//   }
//
// The braces make the fields read in the record's order, so that the first
// bad field is the one reported. Base kinds and enums are read in place
// with the value codec; records, lists and maps through typed decoding of
// the one Protocol.
namespace protocol {

class RecordReader {
public:
    // Throws TypeError when `json` is not a JSON object.
    RecordReader(const Json& json, std::string_view recordName);

    // The value under `key`, which must be present and not null (a missing
    // truth value fails as the wire's truth-value rule says).
    template <WireTyped T>
    [[nodiscard]] typename WireType<T>::Value required(std::string_view key) const {
        return read<T>(key, member(key));
    }

    // Nothing when the key is missing or null; else read as required.
    template <WireTyped T>
    [[nodiscard]] typename WireType<std::optional<T>>::Value optional(std::string_view key) const {
        const Json& value = member(key);
        if (value.is_null()) return {};
        return read<T>(key, value);
    }

    // A field with a default: a missing or null key takes `fallback`.
    template <WireTyped T>
    [[nodiscard]] typename WireType<T>::Value withDefault(std::string_view key,
                                                          typename WireType<T>::Value fallback) const {
        const Json& value = member(key);
        if (value.is_null()) return fallback;
        return read<T>(key, value);
    }

    // The raw value under `key`; a JSON null when the key is missing.
    [[nodiscard]] const Json& member(std::string_view key) const;

private:
    template <WireTyped T>
    typename WireType<T>::Value read(std::string_view key, const Json& value) const {
        try {
            if constexpr (WireType<T>::kReadsInPlace)
                return WireType<T>::read(value);
            else
                return Protocol::instance().deserialize<T>(value);
        } catch (const TypeError& error) {
            throwInField(error, key);
        }
    }

    [[noreturn]] void throwInField(const TypeError& error, std::string_view key) const;

    const Json& json_;
    std::string_view recordName_;
};

class RecordWriter {
public:
    // Starts the object with "__className__": the full wire class name.
    explicit RecordWriter(std::string_view className);

    // A field by the wire form of its C++ type (see toWire); an empty
    // optional or a null record pointer is left out.
    template <class V>
    void put(std::string_view key, const V& value) {
        if constexpr (detail::IsOptional<V>::value || detail::IsRecordPointer<V>::value) {
            if (!value) return;
        }
        json_[std::string(key)] = toWire(value);
    }

    [[nodiscard]] Json take() { return std::move(json_); }

private:
    Json json_;
};

}  // namespace protocol
