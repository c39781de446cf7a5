#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace testing_support {

using Json = platform::json::Json;

// The content type the server framework sends with every JSON reply.
inline constexpr char kJsonContentType[] = "application/json; charset=utf-8";

// The value of an open type as it travels on the wire: {"className", "data"}.
// Failed calls, stream objects and stream exceptions all use it.
[[nodiscard]] Json classNameEnvelope(const QString& className, Json data);

// Gives a body piece by piece; an empty piece ends the body.
using BodyPieces = std::function<QByteArray()>;

// What the server does with one call: answer with a status and body bytes
// (possibly after a delay), or drop the connection without answering.
struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = kJsonContentType;
    std::chrono::milliseconds delay{0};
    bool dropConnection = false;
    // Set for a body written as the client reads it, rather than at once:
    // made fresh for each request, so that each gets the whole body.
    std::function<BodyPieces()> pieces;
    // The Content-Length sent with streamed pieces; none sends the body
    // until the connection closes.
    std::optional<qint64> declaredLength;
    // Above zero, one piece is written per interval instead of as fast as
    // the client reads: a body that keeps trickling in.
    std::chrono::milliseconds pieceInterval{0};
    // Set for an answer the handler gives later (a server that waits for
    // something else first): called once with the function that sends it;
    // an answer after the client went is dropped. The rest is then unused.
    std::function<void(std::function<void(Response)>)> later;

    [[nodiscard]] static Response json(const Json& body, int status = 200);
    // Bytes sent as they are, so a test can hand the client a malformed body.
    [[nodiscard]] static Response raw(QByteArray body, int status = 200,
                                      QByteArray contentType = kJsonContentType);
    [[nodiscard]] static Response empty(int status = 200);
    // A failed call: `status` with the error's class-name envelope as body.
    [[nodiscard]] static Response error(int status, const QString& className, Json data = Json::object());
    // Closes the connection without a byte of answer.
    [[nodiscard]] static Response drop();
    // A body without a length that never ends (it stops after 16 GiB, or
    // when the client goes): `piece` repeated.
    [[nodiscard]] static Response endless(QByteArray piece, int status = 200);
    // A body of `length` bytes made by the pieces as the client reads them,
    // so that a large answer costs the test server no more than a piece.
    [[nodiscard]] static Response streamed(qint64 length, std::function<BodyPieces()> pieces, int status = 200);
    // A body without a length, one piece every `interval` while the client
    // stays connected, until the pieces end.
    [[nodiscard]] static Response trickling(std::chrono::milliseconds interval, std::function<BodyPieces()> pieces);

    // An answer `start` sends through the function it is given, when it decides.
    [[nodiscard]] static Response deferred(std::function<void(std::function<void(Response)>)> start);

    // The same answer (or drop), `delay` after the request arrived.
    [[nodiscard]] Response after(std::chrono::milliseconds wait) const;
};

}  // namespace testing_support
