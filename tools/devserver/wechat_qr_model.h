#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <map>
#include <optional>

namespace testing_support {
class SmsModel;
class TestServer;
}

// The WeChat QR sign-in of the stand-in server: a session's qrConnectUrl is
// a page on the server's own loopback address whose "confirm" and "expire"
// push the session's outcome on its stream. Confirming creates a WeChat-only
// account without a phone, so that binding can be tried.
class WechatQrModel {
public:
    explicit WechatQrModel(testing_support::SmsModel& sms) : sms_(sms) {}

    void install(testing_support::TestServer& server);

private:
    struct Session {
        QString connectionId;  // of its stream, once subscribed
        std::optional<QString> ticket;
        bool ended = false;
    };

    testing_support::Response confirm();
    testing_support::Response expire();
    void push(const Session& session, const char* status, std::optional<QString> ticket,
              std::optional<QString> message);

    testing_support::SmsModel& sms_;
    testing_support::TestServer* server_ = nullptr;
    std::map<QString, Session> sessions_;  // by session secret
    QString newest_;
    int accounts_ = 0;
};
