/*
 * Answers every request for the Alipay SDK with the installed one, or with a stand-by that refuses
 * to pay.
 */
#include "platform/native/alipay_sdk.h"

#include "platform/native/platform_exception.h"

namespace platform::native {

namespace {

AlipaySdk*& installed() {
    static AlipaySdk* sdk = nullptr;
    return sdk;
}

}  // namespace

QCoro::Task<platform::json::Json> UnavailableAlipaySdk::pay(QString, QString) {
    throw PlatformException(QStringLiteral("alipay_unavailable"), QStringLiteral("未检测到支付宝客户端"));
    // Never reached, but it makes this a coroutine, so the exception rises at co_await.
    co_return platform::json::Json();
}

AlipaySdk& alipaySdk() {
    static UnavailableAlipaySdk unavailable;
    return installed() ? *installed() : unavailable;
}

void setAlipaySdk(AlipaySdk* sdk) { installed() = sdk; }

}  // namespace platform::native
