#pragma once

#include "platform/core/failure.h"
#include "protocol/protocol_model.h"

#include <exception>
#include <memory>

namespace protocol {

// An error record (ServerException, SmsLoginException, ...) raised as a
// failure: what a failed call or a method-stream exception throws once its
// body has been decoded by class name. Callers that map errors take the
// record back with recordAs<R>().
class ErrorRecordFailure : public platform::Failure {
public:
    explicit ErrorRecordFailure(std::shared_ptr<const ProtocolModel> record);

    [[nodiscard]] const std::shared_ptr<const ProtocolModel>& record() const { return record_; }
    template <class R>
    [[nodiscard]] std::shared_ptr<const R> recordAs() const {
        return std::dynamic_pointer_cast<const R>(record_);
    }

    // The record's class name as it carries it.
    [[nodiscard]] QString kind() const override;
    // The record's log form, which is its text form without secrets.
    [[nodiscard]] QString toString() const override { return message(); }

private:
    std::shared_ptr<const ProtocolModel> record_;
};

// The error record of type R that `error` carries, whether it was raised
// inside an ErrorRecordFailure (a failed call) or thrown as itself (as the
// client's own code raises one); null for any other failure.
template <class R>
[[nodiscard]] std::shared_ptr<const R> errorRecordOf(const std::exception_ptr& error) {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ErrorRecordFailure& failure) {
        return failure.recordAs<R>();
    } catch (const R& record) {
        return std::make_shared<const R>(record);
    } catch (...) {
    }
    return nullptr;
}

}  // namespace protocol
