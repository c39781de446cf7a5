#pragma once

#include "protocol/error_record_failure.h"

#include <exception>
#include <memory>

namespace account::sign_in {

// The server's error record of type R inside a caught failure, or null.
template <class R>
[[nodiscard]] std::shared_ptr<const R> errorRecordOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const protocol::ErrorRecordFailure& failure) {
        return failure.recordAs<R>();
    } catch (...) {
        return nullptr;
    }
}

// The failure's text for an AppError's detail.
[[nodiscard]] QString failureText(const std::exception_ptr& error);

}  // namespace account::sign_in
