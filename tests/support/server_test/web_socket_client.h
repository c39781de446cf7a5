#pragma once

#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorowebsocket.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support::client {

// The client end of a method-stream websocket: keeps every message the
// server sent, in order, so that a test can look at them after the fact.
class WebSocketClient {
public:
    using Json = nlohmann::ordered_json;

    WebSocketClient() {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& text) {
                             texts.push_back(text);
                             received.push_back(Json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false));
                         });
    }

    bool open(const QUrl& url) { return QCoro::waitFor(qCoro(socket).open(url, std::chrono::seconds(5))); }

    void send(const std::string& type, Json data) {
        socket.sendTextMessage(QString::fromStdString(Json{{"type", type}, {"data", std::move(data)}}.dump()));
    }

    bool waitForMessages(std::size_t count) {
        return QTest::qWaitFor([&] { return received.size() >= count; }, 5000);
    }

    QWebSocket socket;
    std::vector<QString> texts;
    std::vector<Json> received;  // discarded where a text was not JSON
};

}  // namespace testing_support::client
