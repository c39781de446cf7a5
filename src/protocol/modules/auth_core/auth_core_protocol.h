#pragma once

#include "protocol/modules/module_protocol.h"

namespace protocol::auth_core {

// The protocol of the server framework's auth core module: its three
// records (protocol/models/auth_core_module.h), nobody else to ask, then the
// built-in value rules. It stands first in every fallback chain, so the base
// kinds of typed decoding are decoded here.
class AuthCoreProtocol final : public modules::ModuleProtocol {
public:
    [[nodiscard]] static const AuthCoreProtocol& instance();

private:
    AuthCoreProtocol();
};

}  // namespace protocol::auth_core
