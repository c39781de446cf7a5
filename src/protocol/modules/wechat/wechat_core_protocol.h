#pragma once

#include "protocol/modules/module_protocol.h"

namespace protocol::wechat {

// The WeChat core module: two records under "vazidozez_idud_adoroz_odoz."
// (protocol/models/wechat_core_module.h); it asks the auth core module, then
// the identity-provider module.
class WechatCoreProtocol final : public modules::ModuleProtocol {
public:
    [[nodiscard]] static const WechatCoreProtocol& instance();

private:
    WechatCoreProtocol();
};

}  // namespace protocol::wechat
