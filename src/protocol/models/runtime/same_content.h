#pragma once

#include "protocol/protocol_model.h"

#include <memory>

namespace protocol::models {

// Records have no equality of their own: two are equal only when they are
// the same object. Where content must be compared (two spectra in edit, a
// node before and after an edit), this compares the records' JSON texts.
// Two null pointers have the same content; a null and a record do not.
[[nodiscard]] bool sameContent(const ProtocolModel* a, const ProtocolModel* b);

template <class A, class B>
[[nodiscard]] bool sameContent(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) {
    if constexpr (requires { a->toJsonText(); b->toJsonText(); }) {
        // The same texts, written without building JSON values first.
        if (static_cast<const void*>(a.get()) == static_cast<const void*>(b.get())) return true;
        return a && b && a->toJsonText() == b->toJsonText();
    } else {
        return sameContent(static_cast<const ProtocolModel*>(a.get()), static_cast<const ProtocolModel*>(b.get()));
    }
}

}  // namespace protocol::models
