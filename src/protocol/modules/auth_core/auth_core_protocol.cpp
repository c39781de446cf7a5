#include "protocol/modules/auth_core/auth_core_protocol.h"

#include "protocol/modules/auth_core/auth_records.h"
#include "protocol/modules/module_names.h"

namespace protocol::auth_core {

void registerAuthCoreGroup(ClassRegistry& registry) {
    registry.addRecord<AuthGrant>({.secretFields = {"token", "refreshToken"}});
    registry.addRecord<AuthUserModel>();
    registry.addRecord<UserProfileModel>();
}

AuthCoreProtocol::AuthCoreProtocol() : ModuleProtocol(modules::kAuthCorePrefix, {}) {
    registry_.apply(&registerAuthCoreGroup);
}

const AuthCoreProtocol& AuthCoreProtocol::instance() {
    static AuthCoreProtocol protocol;
    return protocol;
}

}  // namespace protocol::auth_core
