/*
 * Gives out the installed WeChat SDK, or a shared unavailable one while the installed pointer is
 * null.
 */
#include "platform/native/wechat_sdk.h"

namespace platform::native {

namespace {

WechatSdk*& installed() {
    static WechatSdk* sdk = nullptr;
    return sdk;
}

}  // namespace

WechatSdk& wechatSdk() {
    static UnavailableWechatSdk unavailable;
    return installed() ? *installed() : unavailable;
}

void setWechatSdk(WechatSdk* sdk) { installed() = sdk; }

}  // namespace platform::native
