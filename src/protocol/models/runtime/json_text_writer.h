#pragma once

#include "protocol/protocol_model.h"
#include "protocol/text_map.h"
#include "protocol/timestamp.h"
#include "protocol/uuid.h"
#include "protocol/wire_enum.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::models {

// Writes a record's JSON text straight from the record: the very bytes that
// the canonical encoder writes for the record's toJson(), without building
// the JSON value first (which costs more than writing the text). Records
// write themselves through `writeJsonText`; a nested record of another
// service, which has no such member, is written through its toJson.
//
// Keys are the schema's field names and class names, which the generator
// admits only as plain ASCII names, so they go out unescaped.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : out_(out) {}

    // `{"__className__":"<name>"`; the fields follow, then closeRecord.
    void openRecord(std::string_view className);
    void closeRecord() { out_ += '}'; }

    // `,"key":value`; an empty optional or a null record is left out.
    template <class V>
    void field(std::string_view key, const V& value) {
        if constexpr (IsOptional<V>::value || IsPointer<V>::value) {
            if (!value) return;
        }
        out_ += ",\"";
        out_ += key;
        out_ += "\":";
        write(value);
    }

    void write(std::int64_t value);
    void write(double value);
    void write(bool value) { out_ += value ? "true" : "false"; }
    void write(const QString& value);
    void write(Timestamp value);
    void write(const Uuid& value);

    template <DeclaredEnum E>
    void write(E value) {
        writeString(enumWireName(value));
    }

    template <class R>
    void write(const std::shared_ptr<const R>& record) {
        if constexpr (requires(const R& r) { r.writeJsonText(*this); })
            record->writeJsonText(*this);
        else
            writeEncoded(*record);
    }

    template <class T>
    void write(const std::optional<T>& value) {
        write(*value);
    }

    template <class T>
    void write(const std::vector<T>& list) {
        out_ += '[';
        bool first = true;
        for (const auto& element : list) {
            if (!first) out_ += ',';
            first = false;
            write(element);
        }
        out_ += ']';
    }

    template <class T>
    void write(const TextMap<T>& map) {
        out_ += '{';
        bool first = true;
        for (const auto& [key, element] : map.entries) {
            if (!first) out_ += ',';
            first = false;
            write(key);
            out_ += ':';
            write(element);
        }
        out_ += '}';
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsPointer : std::false_type {};
    template <class T>
    struct IsPointer<std::shared_ptr<T>> : std::true_type {};

    void writeString(std::string_view utf8);
    void writeEncoded(const ProtocolModel& record);

    std::string& out_;
};

}  // namespace protocol::models
