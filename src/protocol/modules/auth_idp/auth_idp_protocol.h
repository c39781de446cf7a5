#pragma once

#include "protocol/modules/module_protocol.h"

namespace protocol::auth_idp {

// The protocol of the server framework's identity-provider module. It has
// no records of its own and only passes names and types on to the auth core
// module.
class AuthIdpProtocol final : public modules::ModuleProtocol {
public:
    [[nodiscard]] static const AuthIdpProtocol& instance();

private:
    AuthIdpProtocol();
};

}  // namespace protocol::auth_idp
