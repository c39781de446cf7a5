/*
 * Decides from the failure count and the exception's type alone whether a failed build gets
 * another attempt, and after what wait.
 */
#include "platform/state/provider_options.h"

#include "platform/core/failure.h"

namespace platform::state {

namespace {

constexpr int kMaxRetries = 3;
constexpr std::chrono::milliseconds kFirstDelay{500};

bool cannotBeMendedByRetrying(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const StateError&) {
        return true;
    } catch (const ArgumentError&) {
        return true;
    } catch (const UnimplementedError&) {
        return true;
    } catch (const DepthLimitError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<std::chrono::milliseconds> retryDelay(int failedAttempts, const std::exception_ptr& error) {
    if (failedAttempts < 1 || failedAttempts > kMaxRetries) return std::nullopt;
    // The null test must come first, because rethrowing an empty exception_ptr is undefined
    // behaviour.
    if (!error || cannotBeMendedByRetrying(error)) return std::nullopt;
    // The third failure shifts by 2, so the wait is 500 ms * 4 = 2000 ms.
    return kFirstDelay * (1 << (failedAttempts - 1));
}

}  // namespace platform::state
