#pragma once

#include "protocol/protocol_model.h"
#include "protocol/timestamp.h"

#include <QString>

#include <memory>
#include <optional>
#include <string_view>

// The WeChat core module's records: a web sign-in session and its events.
namespace protocol::wechat {

// A new web sign-in session. `sessionSecret` is a secret.
class WechatWebLoginSessionInit final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "WechatWebLoginSessionInit";
    static constexpr std::string_view kClassName = "vazidozez_idud_adoroz_odoz.WechatWebLoginSessionInit";

    WechatWebLoginSessionInit(QString state, QString sessionSecret, QString qrConnectUrl, Timestamp expiresAt);

    [[nodiscard]] static std::shared_ptr<const WechatWebLoginSessionInit> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString state;
    QString sessionSecret;
    QString qrConnectUrl;
    Timestamp expiresAt;
};

// One event of a web sign-in session. `ticketId` is a secret.
class WechatWebLoginEvent final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "WechatWebLoginEvent";
    static constexpr std::string_view kClassName = "vazidozez_idud_adoroz_odoz.WechatWebLoginEvent";

    WechatWebLoginEvent(QString status, std::optional<QString> ticketId, std::optional<QString> message,
                        std::optional<Timestamp> expiresAt);

    [[nodiscard]] static std::shared_ptr<const WechatWebLoginEvent> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString status;
    std::optional<QString> ticketId;
    std::optional<QString> message;
    std::optional<Timestamp> expiresAt;
};

}  // namespace protocol::wechat
