#pragma once

#include "platform/core/failure.h"

#include <qcoro/qcorotask.h>

#include <concepts>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::state {

// The state of something computed asynchronously: loading, data or error.
//
// A reload keeps what was there: while loading again the earlier data (and
// error) stay readable and isReloading() is true, and an error keeps the data
// of the last success. Screens therefore keep their last data on screen while
// a reload runs or after it failed.
template <class T>
class AsyncValue {
public:
    using ValueType = T;

    // Loading, with nothing from before.
    AsyncValue() = default;

    [[nodiscard]] static AsyncValue loading() { return AsyncValue(); }
    [[nodiscard]] static AsyncValue data(T value) {
        AsyncValue result;
        result.loading_ = false;
        result.value_.emplace(std::move(value));
        return result;
    }
    // The stack is the one the failure captured when it was thrown.
    [[nodiscard]] static AsyncValue fromError(std::exception_ptr error) {
        auto stack = stackTraceOf(error);
        return fromError(std::move(error), std::move(stack));
    }
    [[nodiscard]] static AsyncValue fromError(std::exception_ptr error, StackTrace stack) {
        AsyncValue result;
        result.loading_ = false;
        result.error_ = std::move(error);
        result.stack_ = std::move(stack);
        return result;
    }

    // Awaits `task` and gives its outcome as data or error; never throws.
    [[nodiscard]] static QCoro::Task<AsyncValue> guard(QCoro::Task<T> task) {
        try {
            co_return data(co_await std::move(task));
        } catch (...) {
            co_return fromError(std::current_exception());
        }
    }

    // A build or reload is running (there may be earlier data or an error).
    [[nodiscard]] bool isLoading() const { return loading_; }
    // Loading again while earlier data or an error are kept.
    [[nodiscard]] bool isReloading() const { return loading_ && (value_.has_value() || error_); }
    [[nodiscard]] bool hasValue() const { return value_.has_value(); }
    [[nodiscard]] bool hasError() const { return static_cast<bool>(error_); }

    // The data, or the last data kept through a reload or an error. Without
    // any: rethrows the error, or throws a StateError while still loading.
    [[nodiscard]] const T& value() const {
        if (value_) return *value_;
        if (error_) std::rethrow_exception(error_);
        throw StateError(QStringLiteral("The value is not there yet: it is still loading."));
    }
    [[nodiscard]] const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
    [[nodiscard]] std::exception_ptr error() const { return error_; }
    [[nodiscard]] const StackTrace& stackTrace() const { return stack_; }

    // The same data and error, loading again.
    [[nodiscard]] AsyncValue asReloading() const {
        AsyncValue result = *this;
        result.loading_ = true;
        return result;
    }

    // This state, keeping the data of `previous` where this one has none: a
    // new loading state keeps the previous data and error, an error keeps the
    // previous data. Data replaces everything.
    [[nodiscard]] AsyncValue withPrevious(const AsyncValue& previous) const {
        AsyncValue result = *this;
        if (result.loading_) {
            if (!result.value_) result.value_ = previous.value_;
            if (!result.error_) {
                result.error_ = previous.error_;
                result.stack_ = previous.stack_;
            }
        } else if (result.error_ && !result.value_) {
            result.value_ = previous.value_;
        }
        return result;
    }

    // Picks one branch: data (also during a reload that keeps data, so the
    // last data stay on screen), error, or loading (with nothing to show).
    // The error branch gets (std::exception_ptr, const StackTrace&); it may
    // still find earlier data in valueOrNull().
    template <class OnData, class OnError, class OnLoading>
    decltype(auto) when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
        if (loading_) {
            if (value_) return std::forward<OnData>(onData)(*value_);
            return std::forward<OnLoading>(onLoading)();
        }
        if (error_) return std::forward<OnError>(onError)(error_, stack_);
        return std::forward<OnData>(onData)(*value_);
    }

    // The same state with the data mapped through `f`; a throwing `f` gives
    // an error state.
    template <class F>
    [[nodiscard]] auto whenData(F&& f) const -> AsyncValue<std::decay_t<std::invoke_result_t<F, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        AsyncValue<U> result;
        try {
            result = value_ ? AsyncValue<U>::data(std::forward<F>(f)(*value_)) : AsyncValue<U>::loading();
        } catch (...) {
            return AsyncValue<U>::fromError(std::current_exception());
        }
        if (error_) result = AsyncValue<U>::fromError(error_, stack_).withPrevious(result);
        if (loading_) result = result.asReloading();
        return result;
    }

    friend bool operator==(const AsyncValue& a, const AsyncValue& b)
        requires std::equality_comparable<T>
    {
        return a.loading_ == b.loading_ && a.error_ == b.error_ && a.value_ == b.value_;
    }

private:
    bool loading_ = true;
    std::optional<T> value_;
    std::exception_ptr error_;
    StackTrace stack_;
};

}  // namespace platform::state
