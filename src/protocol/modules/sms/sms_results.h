#pragma once

#include "protocol/modules/sms/sms_enums.h"
#include "protocol/protocol_model.h"
#include "protocol/uuid.h"

#include <QString>

#include <memory>
#include <optional>
#include <string_view>

// The answers of the SMS core module's verification calls and banner query.
namespace protocol::sms {

// The answer to a sign-in code. `token` is a secret.
class SmsVerifyLoginResult final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsVerifyLoginResult";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult";

    SmsVerifyLoginResult(QString token, bool needsPassword);

    [[nodiscard]] static std::shared_ptr<const SmsVerifyLoginResult> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString token;
    bool needsPassword;
};

// The answer to a password-reset code. `resetToken` is a secret.
class SmsVerifyPasswordResetResult final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsVerifyPasswordResetResult";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsVerifyPasswordResetResult";

    SmsVerifyPasswordResetResult(std::optional<QString> resetToken,
                                 std::optional<SmsPasswordResetBlockedReason> blockedReason);

    [[nodiscard]] static std::shared_ptr<const SmsVerifyPasswordResetResult> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    std::optional<QString> resetToken;
    std::optional<SmsPasswordResetBlockedReason> blockedReason;
};

// The answer to a phone-binding code. `bindToken` is a secret.
class SmsVerifyBindResultV2 final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsVerifyBindResultV2";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsVerifyBindResultV2";

    SmsVerifyBindResultV2(QString bindToken, bool hasConflict, std::optional<Uuid> expectedConflictOwnerAuthUserId,
                          bool bindAndLoginEnabled,
                          std::optional<SmsBindAndLoginDisabledReason> bindAndLoginDisabledReason);

    [[nodiscard]] static std::shared_ptr<const SmsVerifyBindResultV2> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    QString bindToken;
    bool hasConflict;
    std::optional<Uuid> expectedConflictOwnerAuthUserId;
    bool bindAndLoginEnabled;
    std::optional<SmsBindAndLoginDisabledReason> bindAndLoginDisabledReason;
};

// A notice for a new password equal to the old one.
class SmsSamePasswordBanner final : public ProtocolModel {
public:
    static constexpr std::string_view kTypeName = "SmsSamePasswordBanner";
    static constexpr std::string_view kClassName = "zoruviruv_oroz_adu_zuru.SmsSamePasswordBanner";

    SmsSamePasswordBanner(bool enabled, std::optional<QString> title, std::optional<QString> body);

    [[nodiscard]] static std::shared_ptr<const SmsSamePasswordBanner> fromJson(const Json& json);
    [[nodiscard]] Json toJson() const override;

    bool enabled;
    std::optional<QString> title;
    std::optional<QString> body;
};

}  // namespace protocol::sms
