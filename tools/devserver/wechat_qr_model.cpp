/*
 * Plays the server's part in a QR sign-in, with a browser page in place of the phone. Creating a
 * session makes it the newest, subscribing gives it a connection, and confirm() or expire() sends
 * one event over that connection and ends it. A confirmed session holds a ticket, which the client
 * then trades once for a sign-in. Confirming and expiring act on the newest session alone.
 * install() must run first, since it sets the server pointer that push() uses.
 */
#include "wechat_qr_model.h"

#include "support/server/recorded_request.h"
#include "support/server/sms_model.h"
#include "support/server/stream_records.h"
#include "support/server/test_server.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cstdio>

namespace {

using testing_support::Json;
using testing_support::Response;

constexpr char kModule[] = "vazidozez_idud_adoroz_odoz.";

// Two 64-bit numbers in hex without padding, so the length varies up to 32 digits. A colon never
// occurs in it, which keeps the one in the pushed ticket a clear divider.
QString randomHex() {
    return QString::number(QRandomGenerator::system()->generate64(), 16) +
           QString::number(QRandomGenerator::system()->generate64(), 16);
}

// The body is inserted as markup and not escaped; the callers here pass fixed text.
Response html(const QString& body) {
    const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>微信登录（开发版）</title>"
                                        "</head><body style=\"font-family:sans-serif;text-align:center;margin-top:4em\">") +
                         body + QStringLiteral("</body></html>");
    return Response::raw(page.toUtf8(), 200, QByteArrayLiteral("text/html; charset=utf-8"));
}

}  // namespace

void WechatQrModel::push(const Session& session, const char* status, std::optional<QString> ticket,
                         std::optional<QString> message) {
    Json data = Json::object();
    // The class name goes out twice, in the data and in the envelope, and the two must be the
    // same.
    data["__className__"] = std::string(kModule) + "WechatWebLoginEvent";
    data["status"] = status;
    // An absent value is sent as null, so the key is present in each event.
    data["ticketId"] = ticket ? Json(ticket->toStdString()) : Json(nullptr);
    data["message"] = message ? Json(message->toStdString()) : Json(nullptr);
    data["expiresAt"] = nullptr;
    server_->pushStreamMessage(session.connectionId,
                               testing_support::classNameEnvelope(QString::fromLatin1(kModule) +
                                                                      QStringLiteral("WechatWebLoginEvent"),
                                                                  data));
}

Response WechatQrModel::confirm() {
    // One answer covers three cases: no session yet, one already ended, and one nobody has
    // subscribed to, for which there is no connection to send the event over.
    const auto found = sessions_.find(newest_);
    if (found == sessions_.end() || found->second.ended || found->second.connectionId.isEmpty())
        return html(QStringLiteral("<p>没有等待确认的登录会话。</p>"));
    auto& session = found->second;
    // Each confirmation makes a new account. The first gets the token "dev-wechat-1" and ids
    // ending in 000000000001, padded to twelve digits to keep the shape of a UUID.
    const int number = ++accounts_;
    const QString token = QStringLiteral("dev-wechat-%1").arg(number);
    // Must come before the recordOf() calls below, whose result is used without a check.
    sms_.addPhonelessUser(token, QStringLiteral("3f2504e0-4f89-41d3-9a0c-%1").arg(number, 12, 10, QChar(u'0')));
    // A user record without a role, as a new account has.
    sms_.recordOf(token)->userId = QStringLiteral("3f2504e0-4f89-41d3-9b0c-%1").arg(number, 12, 10, QChar(u'0'));
    sms_.recordOf(token)->userName = QStringLiteral("微信用户%1").arg(number);
    session.ticket = token;  // the ticket names the account it signs in
    session.ended = true;
    // The client receives random digits, a colon and the token, such as "5c1e:dev-wechat-1"; the
    // session keeps just the token.
    push(session, "success", randomHex() + u':' + token, std::nullopt);
    std::printf("WeChat QR confirmed: a WeChat-only account without a phone\n");
    std::fflush(stdout);
    return html(QStringLiteral("<p>已确认，请回到应用。</p>"));
}

Response WechatQrModel::expire() {
    const auto found = sessions_.find(newest_);
    if (found == sessions_.end() || found->second.ended || found->second.connectionId.isEmpty())
        return html(QStringLiteral("<p>没有等待确认的登录会话。</p>"));
    // No ticket is set, so a later attempt to trade one for this session is refused.
    found->second.ended = true;
    push(found->second, "expired", std::nullopt, QStringLiteral("二维码已过期，请重新发起微信登录"));
    return html(QStringLiteral("<p>已让二维码过期。</p>"));
}

void WechatQrModel::install(testing_support::TestServer& server) {
    // The server is kept as a pointer and the handlers capture this, so the server and the model
    // must both stay alive while requests can come in.
    server_ = &server;
    auto& endpoints = server.endpoints();
    endpoints.wechatIdp.createWechatWebLoginSession = [this](const testing_support::RecordedRequest&) {
        const QString secret = randomHex();
        // Starts without a connection, so it cannot be confirmed until the client subscribes.
        // Earlier sessions stay in the map and can still be looked up by their secret.
        sessions_[secret] = {};
        newest_ = secret;
        const QString url = server_->url().toString() + QStringLiteral("wechat/qr");
        Json init = Json::object();
        init["__className__"] = std::string(kModule) + "WechatWebLoginSessionInit";
        init["state"] = randomHex().toStdString();
        init["sessionSecret"] = secret.toStdString();
        init["qrConnectUrl"] = url.toStdString();
        // Five minutes ahead, for the client to read; no timer here acts on it.
        init["expiresAt"] = QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODateWithMs).toStdString();
        std::printf("WeChat QR page: %s\n", qUtf8Printable(url));
        std::fflush(stdout);
        return Response::json(init);
    };
    endpoints.wechatIdp.subscribeWechatWebLogin = [this](const testing_support::StreamOpen& open,
                                                         const QString& sessionSecret) {
        const auto found = sessions_.find(sessionSecret);
        if (found == sessions_.end()) return QStringLiteral("failed");
        // A second subscription replaces the first, and the event goes to the latest connection.
        found->second.connectionId = open.connectionId;
        return QStringLiteral("success");
    };
    endpoints.wechatIdp.consumeWechatWebLoginTicket = [this](const testing_support::RecordedRequest&,
                                                             const QString& sessionSecret, const QString& ticket) {
        const auto found = sessions_.find(sessionSecret);
        // Good once, for its own session.
        if (found == sessions_.end() || !found->second.ticket || !ticket.endsWith(u':' + *found->second.ticket))
            return Response::error(400, QStringLiteral("ServerException"), {{"message", "无效的登录票据"}});
        // Copied before the reset below, which destroys the session's string.
        const QString token = *found->second.ticket;
        // Cleared before the account is looked up, so the ticket is used up even if that fails; a
        // second try gets the 400 above.
        found->second.ticket.reset();
        // The account may have been deleted since the page confirmed it.
        if (!sms_.recordOf(token))
            return Response::error(400, QStringLiteral("ServerException"), {{"message", "无效的登录票据"}});
        return Response::json(sms_.grantForToken(token));
    };
    // The address is the same for each session and names none, which is why its two links go by
    // newest_.
    server.on(QStringLiteral("wechat/qr"), QString(), [](const testing_support::RecordedRequest&) {
        return html(QStringLiteral("<h2>微信扫码登录（开发版）</h2><p>在真实环境中这里是微信的二维码。</p>"
                                   "<p><a href=\"/wechat/confirm\">确认登录</a>　<a href=\"/wechat/expire\">让二维码过期</a></p>"));
    });
    server.on(QStringLiteral("wechat/confirm"), QString(), [this](const testing_support::RecordedRequest&) { return confirm(); });
    server.on(QStringLiteral("wechat/expire"), QString(), [this](const testing_support::RecordedRequest&) { return expire(); });
}
