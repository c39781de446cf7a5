#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace testing_support {

using Json = platform::json::Json;

// The content type the server framework sends with every JSON reply.
inline constexpr char kJsonContentType[] = "application/json; charset=utf-8";

// The value of an open type as it travels on the wire: {"className", "data"}.
// Failed calls, stream objects and stream exceptions all use it.
[[nodiscard]] Json classNameEnvelope(const QString& className, Json data);

// What the server does with one call: answer with a status and body bytes
// (possibly after a delay), or drop the connection without answering.
struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = kJsonContentType;
    std::chrono::milliseconds delay{0};
    bool dropConnection = false;

    [[nodiscard]] static Response json(const Json& body, int status = 200);
    // Bytes sent as they are, so a test can hand the client a malformed body.
    [[nodiscard]] static Response raw(QByteArray body, int status = 200,
                                      QByteArray contentType = kJsonContentType);
    [[nodiscard]] static Response empty(int status = 200);
    // A failed call: `status` with the error's class-name envelope as body.
    [[nodiscard]] static Response error(int status, const QString& className, Json data = Json::object());
    // Closes the connection without a byte of answer.
    [[nodiscard]] static Response drop();

    // The same answer (or drop), `delay` after the request arrived.
    [[nodiscard]] Response after(std::chrono::milliseconds wait) const;
};

}  // namespace testing_support
