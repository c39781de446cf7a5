#pragma once

#include <QAbstractHttpServer>

#include <functional>

namespace testing_support {

// Hands every request to one function. Returning true for a websocket upgrade
// without writing a byte is what makes Qt 6.4 pass the connection on to
// newWebSocketConnection; returning false refuses the upgrade.
class LoopbackHttpServer : public QAbstractHttpServer {
public:
    using RequestHandler = std::function<bool(const QHttpServerRequest&, QTcpSocket*)>;

    explicit LoopbackHttpServer(RequestHandler handler) : handler_(std::move(handler)) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        return handler_(request, socket);
    }
    // Unreachable for plain requests, which the handler always takes; it runs
    // for a refused upgrade, whose socket Qt closes right after.
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    RequestHandler handler_;
};

}  // namespace testing_support
