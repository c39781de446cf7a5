#include "protocol/modules/wechat/wechat_core_protocol.h"

#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/module_names.h"
#include "protocol/modules/wechat/wechat_records.h"

namespace protocol::wechat {

void registerWechatCoreGroup(ClassRegistry& registry) {
    registry.addRecord<WechatWebLoginEvent>({.secretFields = {"ticketId"}});
    registry.addRecord<WechatWebLoginSessionInit>({.secretFields = {"sessionSecret"}});
}

WechatCoreProtocol::WechatCoreProtocol()
    : ModuleProtocol(modules::kWechatCorePrefix,
                     {&auth_core::AuthCoreProtocol::instance(), &auth_idp::AuthIdpProtocol::instance()}) {
    registry_.apply(&registerWechatCoreGroup);
}

const WechatCoreProtocol& WechatCoreProtocol::instance() {
    static const WechatCoreProtocol protocol;
    return protocol;
}

}  // namespace protocol::wechat
