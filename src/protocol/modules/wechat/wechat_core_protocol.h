#pragma once

#include "protocol/modules/module_protocol.h"

namespace protocol::wechat {

// The WeChat core module: two records under "vazidozez_idud_adoroz_odoz.";
// it asks the auth core module, then the identity-provider module.
class WechatCoreProtocol final : public modules::ModuleProtocol {
public:
    [[nodiscard]] static const WechatCoreProtocol& instance();

private:
    WechatCoreProtocol();
};

void registerWechatCoreGroup(ClassRegistry& registry);

}  // namespace protocol::wechat
