#pragma once

#include "platform/core/failure.h"
#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"

#include <QString>

// What the stand-in's endpoint table answers for a call it cannot hand to a
// model, as the server framework answers it: the protocol's error record in
// the class-name envelope of a failed call.
namespace testing_support {

// A described endpoint's method that no model answers: 404 with a
// ServerException of kind NotFoundError, "Method not found: user.findSelf".
[[nodiscard]] Response methodNotFound(const RecordedRequest& request);
// Arguments that do not decode as their declared kinds: 400 with a
// ServerException of kind InvalidOperationError naming the call and the
// decoding failure.
[[nodiscard]] Response invalidArguments(const RecordedRequest& request, const platform::Failure& failure);

// The open statuses of the same two cases for a method stream.
[[nodiscard]] QString methodNotFoundStatus();
[[nodiscard]] QString invalidArgumentsStatus();

}  // namespace testing_support
