#pragma once

#include <concepts>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace protocol::models {

namespace detail {

template <class T>
struct ListElement {
    // Never constructible from braces, so that only lists get the list form.
    struct None {
        None() = delete;
    };
    using type = None;
};
template <class E, class A>
struct ListElement<std::vector<E, A>> {
    using type = E;
};

}  // namespace detail

// A required field without a default in a record's construction aggregate.
// It has no default constructor, so leaving the field out of the designated
// initialisers does not compile:
//
//   ServerNode::create({.childrenIds = {}, .title = u"x"_s});   // error:
//   // `problems` left out, and `{}` is no value either
//
// A list takes its elements in braces; an empty required list is written
// `std::vector<X>{}`.
template <class T>
class Required {
public:
    Required() = delete;

    template <class U>
        requires std::constructible_from<T, U&&> && (!std::same_as<std::remove_cvref_t<U>, Required>)
    Required(U&& value) : value_(std::forward<U>(value)) {}

    Required(std::initializer_list<typename detail::ListElement<T>::type> elements)
        requires requires { typename T::value_type; }
        : value_(elements) {}

    [[nodiscard]] T take() && { return std::move(value_); }
    [[nodiscard]] const T& get() const { return value_; }

private:
    T value_;
};

}  // namespace protocol::models
