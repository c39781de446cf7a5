#pragma once

#include "platform/core/failure.h"
#include "protocol/protocol_model.h"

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

}  // namespace protocol
