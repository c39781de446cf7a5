#pragma once

#include "protocol/modules/module_protocol.h"

namespace protocol::sms {

// The SMS core module: eight records and seven enums under
// "zoruviruv_oroz_adu_zuru."; it asks the auth core module, then the
// identity-provider module.
class SmsCoreProtocol final : public modules::ModuleProtocol {
public:
    [[nodiscard]] static const SmsCoreProtocol& instance();

private:
    SmsCoreProtocol();
};

// The module's fifteen types, in the module's own table order.
void registerSmsCoreGroup(ClassRegistry& registry);

}  // namespace protocol::sms
