/*
 * Sets up the identity-provider module's one protocol object. Calling AuthCoreProtocol::instance()
 * in the constructor finishes auth core first, so it also outlives this one.
 */
#include "protocol/modules/auth_idp/auth_idp_protocol.h"

#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/module_names.h"

namespace protocol::auth_idp {

AuthIdpProtocol::AuthIdpProtocol()
    : ModuleProtocol(modules::kAuthIdpPrefix, {&auth_core::AuthCoreProtocol::instance()}) {}

const AuthIdpProtocol& AuthIdpProtocol::instance() {
    static AuthIdpProtocol protocol;
    return protocol;
}

}  // namespace protocol::auth_idp
