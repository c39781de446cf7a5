#include "protocol/modules/sms/sms_results.h"

#include "protocol/record_io.h"

namespace protocol::sms {

SmsVerifyLoginResult::SmsVerifyLoginResult(QString token, bool needsPassword)
    : token(std::move(token)), needsPassword(needsPassword) {}

std::shared_ptr<const SmsVerifyLoginResult> SmsVerifyLoginResult::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsVerifyLoginResult>(SmsVerifyLoginResult{
        in.required<QString>("token"),
        in.required<bool>("needsPassword"),
    });
}

Json SmsVerifyLoginResult::toJson() const {
    RecordWriter out(kClassName);
    out.put("token", token);
    out.put("needsPassword", needsPassword);
    return out.take();
}

SmsVerifyPasswordResetResult::SmsVerifyPasswordResetResult(
    std::optional<QString> resetToken, std::optional<SmsPasswordResetBlockedReason> blockedReason)
    : resetToken(std::move(resetToken)), blockedReason(blockedReason) {}

std::shared_ptr<const SmsVerifyPasswordResetResult> SmsVerifyPasswordResetResult::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsVerifyPasswordResetResult>(SmsVerifyPasswordResetResult{
        in.optional<QString>("resetToken"),
        in.optional<SmsPasswordResetBlockedReason>("blockedReason"),
    });
}

Json SmsVerifyPasswordResetResult::toJson() const {
    RecordWriter out(kClassName);
    out.put("resetToken", resetToken);
    out.put("blockedReason", blockedReason);
    return out.take();
}

SmsVerifyBindResultV2::SmsVerifyBindResultV2(QString bindToken, bool hasConflict,
                                             std::optional<Uuid> expectedConflictOwnerAuthUserId,
                                             bool bindAndLoginEnabled,
                                             std::optional<SmsBindAndLoginDisabledReason> bindAndLoginDisabledReason)
    : bindToken(std::move(bindToken)),
      hasConflict(hasConflict),
      expectedConflictOwnerAuthUserId(expectedConflictOwnerAuthUserId),
      bindAndLoginEnabled(bindAndLoginEnabled),
      bindAndLoginDisabledReason(bindAndLoginDisabledReason) {}

std::shared_ptr<const SmsVerifyBindResultV2> SmsVerifyBindResultV2::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsVerifyBindResultV2>(SmsVerifyBindResultV2{
        in.required<QString>("bindToken"),
        in.required<bool>("hasConflict"),
        in.optional<Uuid>("expectedConflictOwnerAuthUserId"),
        in.required<bool>("bindAndLoginEnabled"),
        in.optional<SmsBindAndLoginDisabledReason>("bindAndLoginDisabledReason"),
    });
}

Json SmsVerifyBindResultV2::toJson() const {
    RecordWriter out(kClassName);
    out.put("bindToken", bindToken);
    out.put("hasConflict", hasConflict);
    out.put("expectedConflictOwnerAuthUserId", expectedConflictOwnerAuthUserId);
    out.put("bindAndLoginEnabled", bindAndLoginEnabled);
    out.put("bindAndLoginDisabledReason", bindAndLoginDisabledReason);
    return out.take();
}

SmsSamePasswordBanner::SmsSamePasswordBanner(bool enabled, std::optional<QString> title,
                                             std::optional<QString> body)
    : enabled(enabled), title(std::move(title)), body(std::move(body)) {}

std::shared_ptr<const SmsSamePasswordBanner> SmsSamePasswordBanner::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsSamePasswordBanner>(SmsSamePasswordBanner{
        in.required<bool>("enabled"),
        in.optional<QString>("title"),
        in.optional<QString>("body"),
    });
}

Json SmsSamePasswordBanner::toJson() const {
    RecordWriter out(kClassName);
    out.put("enabled", enabled);
    out.put("title", title);
    out.put("body", body);
    return out.take();
}

}  // namespace protocol::sms
