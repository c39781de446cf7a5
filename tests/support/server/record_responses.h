#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <memory>

// Answers built from the records themselves, so that what the test server
// sends is written by the same code the client reads it with, and the two
// cannot drift apart. A record here is any type in the records' regular
// shape: a static kClassName (the full wire class name, module prefix
// included) and toJson(). Header only: the test that uses these links the
// records; the server itself does not.
namespace testing_support {

template <class R>
[[nodiscard]] Json recordEnvelope(const R& record) {
    return classNameEnvelope(QString::fromUtf8(R::kClassName.data(), static_cast<qsizetype>(R::kClassName.size())),
                             record.toJson());
}

template <class R>
[[nodiscard]] Json recordEnvelope(const std::shared_ptr<const R>& record) {
    return recordEnvelope(*record);
}

// A successful call answering the record.
template <class R>
[[nodiscard]] Response recordReply(const R& record) {
    return Response::json(record.toJson());
}

template <class R>
[[nodiscard]] Response recordReply(const std::shared_ptr<const R>& record) {
    return recordReply(*record);
}

// A failed call whose body is the error record's class-name envelope.
template <class R>
[[nodiscard]] Response errorReply(int status, const R& record) {
    return Response::json(recordEnvelope(record), status);
}

template <class R>
[[nodiscard]] Response errorReply(int status, const std::shared_ptr<const R>& record) {
    return errorReply(status, *record);
}

}  // namespace testing_support
