#pragma once

#include "protocol/modules/module_protocol.h"

namespace protocol::sms {

// The SMS core module: eight records and seven enums under
// "zoruviruv_oroz_adu_zuru." (protocol/models/sms_core_module.h); it asks
// the auth core module, then the identity-provider module.
class SmsCoreProtocol final : public modules::ModuleProtocol {
public:
    [[nodiscard]] static const SmsCoreProtocol& instance();

private:
    SmsCoreProtocol();
};

}  // namespace protocol::sms
