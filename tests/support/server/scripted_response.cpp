/*
 * Builds the answers a test scripts for the server. The factories fill in a Response and send
 * nothing themselves: plain ones set the status and body, while the others store functions that
 * are run later to produce pieces or a whole answer. Failed calls go through classNameEnvelope, so
 * they share one body shape.
 */
#include "support/server/scripted_response.h"

#include <memory>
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

Response Response::deferred(std::function<void(std::function<void(Response)>)> start) {
    Response response;
    response.later = std::move(start);
    return response;
}

Response Response::endless(QByteArray piece, int status) {
    Response response{.status = status};
    // The counter is created inside the maker, so one request's progress does not shorten the body
    // of the next.
    response.pieces = [piece = std::move(piece)]() -> BodyPieces {
        constexpr qint64 kStopAfter = 16LL * 1024 * 1024 * 1024;
        auto sent = std::make_shared<qint64>(0);
        return [piece, sent]() {
            // The limit is tested before a piece is counted, so the total can pass 16 GiB by less
            // than one piece. An empty piece would end the body at once.
            if (*sent >= kStopAfter) return QByteArray();
            *sent += piece.size();
            return piece;
        };
    };
    return response;
}

Response Response::trickling(std::chrono::milliseconds interval, std::function<BodyPieces()> pieces) {
    Response response;
    response.pieces = std::move(pieces);
    response.pieceInterval = interval;
    return response;
}

Response Response::streamed(qint64 length, std::function<BodyPieces()> pieces, int status) {
    Response response{.status = status};
    response.pieces = std::move(pieces);
    // The length is announced as given and not compared with the pieces here, so the caller has to
    // make the two agree.
    response.declaredLength = length;
    return response;
}

Response Response::after(std::chrono::milliseconds wait) const {
    // Works on a copy, so one scripted answer can be reused with different delays.
    auto delayed = *this;
    delayed.delay = wait;
    return delayed;
}

}  // namespace testing_support
