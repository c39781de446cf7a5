#pragma once

#include "platform/core/failure.h"
#include "platform/state/container_core.h"
#include "platform/state/element.h"

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

namespace platform::state::detail {

// An element whose state is a value of type V, or the failure of its build.
template <class V>
class ValueElement : public ElementBase {
public:
    using ElementBase::ElementBase;

    // The state; rethrows the failure of the build.
    [[nodiscard]] const V& get() const {
        if (error_) std::rethrow_exception(error_);
        if (!value_) throw StateError(QStringLiteral("%1 has no state yet: it is still building.").arg(displayName()));
        return *value_;
    }
    [[nodiscard]] const V* valueOrNull() const { return value_ ? &*value_ : nullptr; }

    // Sets the state from outside a build (a notifier's operation, the end
    // of an asynchronous build) and tells those who depend on it.
    void set(V next) {
        container().checkMayChange(*this);
        if (store(std::move(next))) container().stateChanged(*this);
    }

protected:
    // Stores a state; true when it differs from the one before (by == where
    // the type has it).
    bool store(V next) {
        bool changed = true;
        if constexpr (std::equality_comparable<V>) changed = error_ || !value_ || !(*value_ == next);
        value_ = std::move(next);
        error_ = nullptr;
        return changed;
    }
    bool storeError(std::exception_ptr error) {
        const bool changed = error != error_ || value_.has_value();
        value_.reset();
        error_ = std::move(error);
        return changed;
    }

    std::optional<V> value_;
    std::exception_ptr error_;
};

}  // namespace platform::state::detail
