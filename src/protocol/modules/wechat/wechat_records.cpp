#include "protocol/modules/wechat/wechat_records.h"

#include "protocol/record_io.h"

namespace protocol::wechat {

WechatWebLoginSessionInit::WechatWebLoginSessionInit(QString state, QString sessionSecret, QString qrConnectUrl,
                                                     Timestamp expiresAt)
    : state(std::move(state)),
      sessionSecret(std::move(sessionSecret)),
      qrConnectUrl(std::move(qrConnectUrl)),
      expiresAt(expiresAt) {}

std::shared_ptr<const WechatWebLoginSessionInit> WechatWebLoginSessionInit::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const WechatWebLoginSessionInit>(WechatWebLoginSessionInit{
        in.required<QString>("state"),
        in.required<QString>("sessionSecret"),
        in.required<QString>("qrConnectUrl"),
        in.required<Timestamp>("expiresAt"),
    });
}

Json WechatWebLoginSessionInit::toJson() const {
    RecordWriter out(kClassName);
    out.put("state", state);
    out.put("sessionSecret", sessionSecret);
    out.put("qrConnectUrl", qrConnectUrl);
    out.put("expiresAt", expiresAt);
    return out.take();
}

WechatWebLoginEvent::WechatWebLoginEvent(QString status, std::optional<QString> ticketId,
                                         std::optional<QString> message, std::optional<Timestamp> expiresAt)
    : status(std::move(status)), ticketId(std::move(ticketId)), message(std::move(message)), expiresAt(expiresAt) {}

std::shared_ptr<const WechatWebLoginEvent> WechatWebLoginEvent::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const WechatWebLoginEvent>(WechatWebLoginEvent{
        in.required<QString>("status"),
        in.optional<QString>("ticketId"),
        in.optional<QString>("message"),
        in.optional<Timestamp>("expiresAt"),
    });
}

Json WechatWebLoginEvent::toJson() const {
    RecordWriter out(kClassName);
    out.put("status", status);
    out.put("ticketId", ticketId);
    out.put("message", message);
    out.put("expiresAt", expiresAt);
    return out.take();
}

}  // namespace protocol::wechat
