#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::native {

// One answer of WeChat to an authorisation request.
struct WechatAuthResponse {
    int errorCode = 0;  // 0 when the user agreed
    std::optional<QString> code;
    std::optional<QString> state;
};

// The WeChat app SDK as sign-in uses it: register the app, ask whether
// WeChat is installed, send an authorisation request and hear its answers.
// Registration and requests give false when they were not done.
class WechatSdk : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual QCoro::Task<bool> registerApp(QString appId, QString universalLink) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> isInstalled() = 0;
    [[nodiscard]] virtual QCoro::Task<bool> sendAuthRequest(QString scope, QString state) = 0;

signals:
    void authResponse(const platform::native::WechatAuthResponse& response);
};

// This desktop has no WeChat SDK: nothing registers, WeChat counts as not
// installed and no request is sent, so sign-in takes the QR path.
class UnavailableWechatSdk final : public WechatSdk {
public:
    using WechatSdk::WechatSdk;
    [[nodiscard]] QCoro::Task<bool> registerApp(QString, QString) override { co_return false; }
    [[nodiscard]] QCoro::Task<bool> isInstalled() override { co_return false; }
    [[nodiscard]] QCoro::Task<bool> sendAuthRequest(QString, QString) override { co_return false; }
};

// The process-wide SDK: the unavailable one unless another is installed
// (tests install scripted ones). The caller keeps ownership of what it sets;
// nullptr restores the default.
[[nodiscard]] WechatSdk& wechatSdk();
void setWechatSdk(WechatSdk* sdk);

}  // namespace platform::native
