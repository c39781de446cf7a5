#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace protocol::models {

// One member of a record's copy patch. It tells three cases apart:
//   left out (the default)   the copy keeps the field;
//   std::nullopt (or null)   an optional field is cleared, a required one kept;
//   a value                  the field takes it, as given (not copied).
//
//   auto moved = marker->copyWith({.nodeId = newId});
//   auto cleared = index->copyWith({.stringUrl = std::nullopt});
//
// Note that `.field = {}` is "left out", not an empty list: replace a list
// with an empty one as `std::vector<X>{}`.
template <class T>
class Replace {
public:
    Replace() = default;
    Replace(std::nullopt_t) : state_(State::Null) {}

    template <class U>
        requires std::constructible_from<T, U&&> && (!std::same_as<std::remove_cvref_t<U>, std::nullopt_t>) &&
                 (!std::same_as<std::remove_cvref_t<U>, Replace>)
    Replace(U&& value) : state_(State::Value), value_(std::forward<U>(value)) {
        if constexpr (requires(const T& pointer) { pointer.get(); })
            if (!*value_) state_ = State::Null;  // a null record pointer is null
    }

    [[nodiscard]] bool given() const { return state_ != State::Unset; }
    [[nodiscard]] bool isNull() const { return state_ == State::Null; }
    [[nodiscard]] bool hasValue() const { return state_ == State::Value; }
    [[nodiscard]] const T& value() const { return *value_; }

    // A required field: only a value replaces it.
    void applyRequired(T& field) const {
        if (hasValue()) field = *value_;
    }
    // An optional field held as std::optional.
    void applyOptional(std::optional<T>& field) const {
        if (hasValue())
            field = *value_;
        else if (isNull())
            field.reset();
    }
    // An optional field held as a nullable pointer.
    void applyOptional(T& field) const
        requires requires(T pointer) { pointer.reset(); }
    {
        if (hasValue())
            field = *value_;
        else if (isNull())
            field.reset();
    }

private:
    enum class State { Unset, Null, Value };

    State state_ = State::Unset;
    std::optional<T> value_;
};

}  // namespace protocol::models
