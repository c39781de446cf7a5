#include "support/server/scripted_response.h"

#include <utility>

namespace testing_support {

Json classNameEnvelope(const QString& className, Json data) {
    Json envelope = Json::object();
    envelope["className"] = className.toStdString();
    envelope["data"] = std::move(data);
    return envelope;
}

Response Response::json(const Json& body, int status) {
    return Response{.status = status, .body = platform::json::encodeBytes(body)};
}

Response Response::raw(QByteArray body, int status, QByteArray contentType) {
    return Response{.status = status, .body = std::move(body), .contentType = std::move(contentType)};
}

Response Response::empty(int status) { return Response{.status = status}; }

Response Response::error(int status, const QString& className, Json data) {
    return json(classNameEnvelope(className, std::move(data)), status);
}

Response Response::drop() { return Response{.dropConnection = true}; }

Response Response::after(std::chrono::milliseconds wait) const {
    auto delayed = *this;
    delayed.delay = wait;
    return delayed;
}

}  // namespace testing_support
