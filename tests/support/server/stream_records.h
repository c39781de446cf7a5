#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <optional>

namespace testing_support {

// One text message a client sent over its websocket, whatever it was.
struct WebSocketMessage {
    int index = 0;       // arrival order over all websockets, from 0
    int client = 0;      // which websocket it came on, in order of acceptance from 0
    QString text;        // the message as sent
    bool wellFormed = false;  // a JSON object with a text "type"
    QString type;
    Json data;           // null when the message had no "data"
};

// One "open_method_stream" a client sent.
struct StreamOpen {
    int index = 0;       // order among the opens, from 0
    int client = 0;
    QString endpoint;
    QString method;
    QString connectionId;
    Json args = Json::object();
    std::optional<QString> authorization;  // none when the client sent no "authorization"
    QString status;      // what the server answered
};

}  // namespace testing_support
