#include "protocol/modules/sms/sms_core_protocol.h"

#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/module_names.h"
#include "protocol/modules/sms/sms_exceptions.h"
#include "protocol/modules/sms/sms_results.h"

namespace protocol::sms {

void registerSmsCoreGroup(ClassRegistry& registry) {
    registry.addRecord<SmsAccountRequestException>({.isError = true});
    registry.addEnum<SmsAccountRequestExceptionReason>();
    registry.addRecord<SmsLoginException>({.isError = true});
    registry.addEnum<SmsLoginExceptionReason>();
    registry.addRecord<SmsPasswordResetException>({.isError = true});
    registry.addEnum<SmsPasswordResetExceptionReason>();
    registry.addRecord<SmsPhoneBindException>({.isError = true});
    registry.addEnum<SmsPhoneBindExceptionReason>();
    registry.addEnum<SmsBindAndLoginDisabledReason>();
    registry.addEnum<SmsBindFinishDecision>();
    registry.addRecord<SmsVerifyLoginResult>({.secretFields = {"token"}});
    registry.addEnum<SmsPasswordResetBlockedReason>();
    registry.addRecord<SmsSamePasswordBanner>();
    registry.addRecord<SmsVerifyBindResultV2>({.secretFields = {"bindToken"}});
    registry.addRecord<SmsVerifyPasswordResetResult>({.secretFields = {"resetToken"}});
}

SmsCoreProtocol::SmsCoreProtocol()
    : ModuleProtocol(modules::kSmsCorePrefix,
                     {&auth_core::AuthCoreProtocol::instance(), &auth_idp::AuthIdpProtocol::instance()}) {
    registry_.apply(&registerSmsCoreGroup);
}

const SmsCoreProtocol& SmsCoreProtocol::instance() {
    static const SmsCoreProtocol protocol;
    return protocol;
}

}  // namespace protocol::sms
