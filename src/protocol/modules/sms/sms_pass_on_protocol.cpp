#include "protocol/modules/sms/sms_pass_on_protocol.h"

#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/sms/sms_core_protocol.h"

namespace protocol::sms {

SmsPassOnProtocol::SmsPassOnProtocol(std::string_view prefix)
    : ModuleProtocol(prefix, {&auth_core::AuthCoreProtocol::instance(), &SmsCoreProtocol::instance(),
                              &auth_idp::AuthIdpProtocol::instance()}) {}

}  // namespace protocol::sms
