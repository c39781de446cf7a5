#pragma once

#include "platform/json/json_scanner.h"
#include "platform/json/json_text.h"
#include "protocol/protocol.h"
#include "protocol/text_map.h"
#include "protocol/wire_type.h"
#include "protocol/models/runtime/record_ptr.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

// Reads records straight from JSON text, the way the generated
// `R::readText` walks it, without building a Json first: for large stored
// spectra and sync answers, where the Json in between costs as much as the
// records themselves.
//
// It follows only the regular shape that the program itself writes: every
// record an object whose first key is its own "__className__", every value of
// its field's kind. Anything else (a failure included) throws, and
// `decodeRecordText` then reads the text the general way (parse, then typed
// decoding), which gives the same record or the exact failure. So the direct
// road never decides what a text means; it only makes the common case fast.
namespace protocol::models {

class TextRecordReader;

template <class R>
concept ReadsText = requires(TextRecordReader& in) {
    { R::readText(in) } -> std::same_as<Ptr<R>>;
};

class TextRecordReader {
public:
    // Left the direct road: the caller reads the text the general way.
    struct OffRoad {};

    explicit TextRecordReader(platform::json::JsonScanner& in) : in_(in) {}

    // '{' and the record's own "__className__" as its first member.
    void openRecord(std::string_view className) {
        if (!in_.beginObject() || in_.key() != "__className__" || in_.peek() != Kind::String ||
            in_.stringView() != className)
            throw OffRoad{};
    }

    // The next member's key, or none once the record is closed. A second
    // "__className__" leaves the road.
    [[nodiscard]] std::optional<std::string_view> nextField() {
        if (!in_.nextMember()) return std::nullopt;
        const std::string_view key = in_.key();
        if (key == "__className__") throw OffRoad{};
        return key;
    }

    void skip() { in_.skipValue(); }
    [[nodiscard]] bool takeNull() { return in_.takeNull(); }

    // A field's value, by the type the record holds.
    void read(std::int64_t& out) {
        const auto n = number();
        if (n.form == Number::Form::Unsigned &&
            n.unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            out = static_cast<std::int64_t>(n.unsignedValue);
        else if (n.form == Number::Form::Negative)
            out = n.negativeValue;
        else
            throw OffRoad{};
    }
    void read(double& out) {
        const auto n = number();
        switch (n.form) {
        case Number::Form::Unsigned: out = static_cast<double>(n.unsignedValue); break;
        case Number::Form::Negative: out = static_cast<double>(n.negativeValue); break;
        case Number::Form::Real: out = n.realValue; break;
        }
    }
    void read(bool& out) {
        if (in_.peek() != Kind::Boolean) throw OffRoad{};
        out = in_.boolean();
    }
    void read(QString& out) { out = platform::json::toQString(string()); }
    void read(Uuid& out) { out = Uuid::parse(string()); }
    template <DeclaredEnum E>
    void read(E& out) {
        out = enumFromName<E>(string());
    }
    // The other base kinds (times, byte data, ...) through their one reader.
    template <class T>
        requires(!::protocol::detail::IsVector<T>::value && !::protocol::detail::IsOptional<T>::value && !::protocol::detail::IsTextMap<T>::value &&
                 !::protocol::detail::IsRecordPointer<T>::value && !DeclaredEnum<T> && WireTyped<T> && WireType<T>::kReadsInPlace)
    void read(T& out) {
        out = WireType<T>::read(in_.value());
    }
    template <class V>
    void read(std::optional<V>& out) {
        if (in_.takeNull()) {
            out.reset();
            return;
        }
        read(out.emplace());
    }
    template <class V>
    void read(std::vector<V>& out) {
        out.clear();
        if (in_.peek() != Kind::Array) throw OffRoad{};
        if (!in_.beginArray()) return;
        do {
            read(out.emplace_back());
        } while (in_.nextElement());
    }
    template <class V>
    void read(TextMap<V>& out) {
        out.entries.clear();
        if (in_.peek() != Kind::Object) throw OffRoad{};
        if (!in_.beginObject()) return;
        do {
            QString key = platform::json::toQString(in_.key());
            // A key given twice, and maps too large to search by hand, take
            // the general road.
            if (out.entries.size() >= kLargestMapSearched || out.find(key)) throw OffRoad{};
            auto& entry = out.entries.emplace_back(std::move(key), V{});
            read(entry.second);
        } while (in_.nextMember());
    }
    // A record of this table straight; a record of another layer's (the
    // modules') through its own typed decoding. Null leaves the road: a
    // field that may be absent is read with readNullable.
    template <class R>
    void read(Ptr<R>& out) {
        if constexpr (ReadsText<R>)
            out = R::readText(*this);
        else
            out = throughTypedDecoding<R>();
    }
    template <class R>
    void readNullable(Ptr<R>& out) {
        if (in_.takeNull())
            out.reset();
        else
            read(out);
    }

    // The next value as a Json, decoded as R the general way: for records
    // whose class name another layer routes (a module's prefix).
    template <class R>
    [[nodiscard]] Ptr<R> throughTypedDecoding() {
        if (in_.peek() != Kind::Object) throw OffRoad{};
        return Protocol::instance().deserialize<R>(in_.value());
    }

private:
    using Kind = platform::json::JsonScanner::Kind;
    using Number = platform::json::JsonScanner::Number;
    static constexpr std::size_t kLargestMapSearched = 64;

    Number number() {
        if (in_.peek() != Kind::Number) throw OffRoad{};
        return in_.number();
    }
    std::string_view string() {
        if (in_.peek() != Kind::String) throw OffRoad{};
        return in_.stringView();
    }

    platform::json::JsonScanner& in_;
};

// What the direct road reads as a whole text: a record whose class reads
// text, the same or null (an answer that may be empty, as a spectrum in
// edit is), or a list of them (the large answers: a page of items).
template <class T>
struct ReadsWholeText : std::false_type {};
template <ReadsText R>
struct ReadsWholeText<R> : std::true_type {};
template <ReadsText R>
struct ReadsWholeText<std::optional<R>> : std::true_type {};
template <ReadsText R>
struct ReadsWholeText<std::vector<R>> : std::true_type {};
template <class T>
concept ReadsTextValue = ReadsWholeText<T>::value;

namespace detail {
template <class T>
inline constexpr bool kNullableRecordText = false;
template <ReadsText R>
inline constexpr bool kNullableRecordText<std::optional<R>> = true;
}  // namespace detail

// The value of T read straight from `text`, or none when the text leaves the
// regular shape (or fails): the caller then reads it the general way, which
// decides what the text means.
namespace detail {
// The whole value of T and nothing after it, on the direct road.
template <ReadsTextValue T>
[[nodiscard]] typename WireType<T>::Value readWholeValue(platform::json::JsonScanner& scanner) {
    TextRecordReader in(scanner);
    typename WireType<T>::Value value;
    if constexpr (kNullableRecordText<T>)
        in.readNullable(value);
    else
        in.read(value);
    scanner.finish();
    scanner.logLostCharacters();
    return value;
}
}  // namespace detail

template <ReadsTextValue T>
[[nodiscard]] std::optional<typename WireType<T>::Value> tryReadValueText(std::string_view text) {
    try {
        platform::json::JsonScanner scanner(text);
        return detail::readWholeValue<T>(scanner);
    } catch (...) {
        // The general road decides, and throws what it finds.
    }
    return std::nullopt;
}

// decodeValueText of a text still arriving, read as it comes (on a worker:
// it waits for the bytes). Off the direct road, the general road reads the
// whole text once it is in, which decides what it means; a text that stops
// arriving throws TextNotArrived, whoever ran its transfer says why.
template <ReadsTextValue T>
[[nodiscard]] typename WireType<T>::Value decodeArrivingValueText(platform::json::ArrivingText& text) {
    try {
        platform::json::JsonScanner scanner(text);
        return detail::readWholeValue<T>(scanner);
    } catch (const platform::json::TextNotArrived&) {
        throw;
    } catch (...) {
        // As for a whole text: the general road decides.
    }
    return Protocol::instance().deserialize<T>(platform::json::parse(text.whole()));
}

// A value of T from JSON text: the direct road when the text keeps to the
// regular shape, else parse and typed decoding (with their failures).
template <ReadsTextValue T>
[[nodiscard]] typename WireType<T>::Value decodeValueText(std::string_view text) {
    if (auto value = tryReadValueText<T>(text)) return std::move(*value);
    return Protocol::instance().deserialize<T>(platform::json::parse(text));
}

template <ReadsText R>
[[nodiscard]] Ptr<R> decodeRecordText(std::string_view text) {
    return decodeValueText<R>(text);
}

}  // namespace protocol::models
