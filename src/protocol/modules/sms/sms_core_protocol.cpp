/*
 * Sets up the one SMS core protocol object. The order of the list is the order of asking, so auth
 * core answers before the identity provider does.
 */
#include "protocol/modules/sms/sms_core_protocol.h"

#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/module_names.h"

namespace protocol::sms {

SmsCoreProtocol::SmsCoreProtocol()
    : ModuleProtocol(modules::kSmsCorePrefix,
                     {&auth_core::AuthCoreProtocol::instance(), &auth_idp::AuthIdpProtocol::instance()}) {}

const SmsCoreProtocol& SmsCoreProtocol::instance() {
    static SmsCoreProtocol protocol;
    return protocol;
}

}  // namespace protocol::sms
