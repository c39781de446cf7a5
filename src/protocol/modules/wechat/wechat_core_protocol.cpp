#include "protocol/modules/wechat/wechat_core_protocol.h"

#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/module_names.h"

namespace protocol::wechat {

WechatCoreProtocol::WechatCoreProtocol()
    : ModuleProtocol(modules::kWechatCorePrefix,
                     {&auth_core::AuthCoreProtocol::instance(), &auth_idp::AuthIdpProtocol::instance()}) {}

const WechatCoreProtocol& WechatCoreProtocol::instance() {
    static WechatCoreProtocol protocol;
    return protocol;
}

}  // namespace protocol::wechat
