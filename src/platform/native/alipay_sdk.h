#pragma once

#include "platform/json/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace platform::native {

// The Alipay app SDK as the app payment channel uses it: whether Alipay is
// installed, and a pay call with the server's signed order string and the
// universal link, answering a map whose "resultStatus" is "9000" for a
// payment made and "6001" for a cancelled one.
class AlipaySdk {
public:
    virtual ~AlipaySdk() = default;
    [[nodiscard]] virtual QCoro::Task<bool> isInstalled() = 0;
    [[nodiscard]] virtual QCoro::Task<platform::json::Json> pay(QString orderString, QString universalLink) = 0;
};

// This desktop has no Alipay SDK: Alipay counts as not installed and a pay
// call fails with a PlatformException "alipay_unavailable".
class UnavailableAlipaySdk final : public AlipaySdk {
public:
    [[nodiscard]] QCoro::Task<bool> isInstalled() override { co_return false; }
    [[nodiscard]] QCoro::Task<platform::json::Json> pay(QString orderString, QString universalLink) override;
};

// The process-wide SDK: the unavailable one unless another is installed
// (tests install scripted ones). The caller keeps ownership; nullptr
// restores the default.
[[nodiscard]] AlipaySdk& alipaySdk();
void setAlipaySdk(AlipaySdk* sdk);

}  // namespace platform::native
