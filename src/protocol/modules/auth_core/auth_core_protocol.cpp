/*
 * Builds the auth core module's one shared protocol object, with its own wire prefix and an empty
 * fallback list.
 */
#include "protocol/modules/auth_core/auth_core_protocol.h"

#include "protocol/modules/module_names.h"

namespace protocol::auth_core {

AuthCoreProtocol::AuthCoreProtocol() : ModuleProtocol(modules::kAuthCorePrefix, {}) {}

const AuthCoreProtocol& AuthCoreProtocol::instance() {
    static AuthCoreProtocol protocol;
    return protocol;
}

}  // namespace protocol::auth_core
