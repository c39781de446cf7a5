#pragma once

#include "platform/core/failure.h"
#include "platform/state/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

enum class WechatSignInErrorCode {
    userCancelled,
    notInstalled,
    authDenied,
    noAuthCode,
    authTimeout,
    backendFailed,
    sessionUpdateFailed,
    unknown,
};

[[nodiscard]] QString wechatSignInErrorCodeName(WechatSignInErrorCode code);

// A WeChat sign-in that ended without a session, on this side.
class WechatSignInException : public platform::Failure {
public:
    WechatSignInException(WechatSignInErrorCode code, QString message, std::exception_ptr cause = {});

    [[nodiscard]] WechatSignInErrorCode code() const { return code_; }
    [[nodiscard]] const std::exception_ptr& cause() const { return cause_; }
    [[nodiscard]] QString kind() const override { return QStringLiteral("WechatSignInException"); }
    // "WechatSignInException(code: <code>, message: <message>, cause: <cause>)".
    [[nodiscard]] QString toString() const override;

private:
    WechatSignInErrorCode code_;
    std::exception_ptr cause_;
};

struct WechatLoginState {
    bool signingIn = false;
    friend bool operator==(const WechatLoginState&, const WechatLoginState&) = default;
};

// WeChat sign-in: on the desktop through the server's QR session opened in
// the browser; where the app SDK is available, through it.
class WechatLoginController final : public platform::state::Notifier<WechatLoginState> {
public:
    static constexpr std::chrono::milliseconds kSdkAuthLimit{20'000};

    WechatLoginState build() override { return {}; }

    QCoro::Task<> signIn(bool agreementAccepted, std::shared_ptr<app::dialogs::PageContext> page);

private:
    QCoro::Task<> signInByQr(std::shared_ptr<app::dialogs::PageContext> page);
    QCoro::Task<> signInBySdk(std::shared_ptr<app::dialogs::PageContext> page);
    QCoro::Task<> continueAfterSignIn(std::shared_ptr<app::dialogs::PageContext> page);
    void setSigningIn(bool signingIn);

    bool sdkRegistered_ = false;
};

extern const platform::state::NotifierProvider<WechatLoginController> wechatLoginControllerProvider;

// Whether an address from the server may be opened outside the program:
// http or https, with a host.
[[nodiscard]] bool isOpenableLoginPage(const QUrl& url);

}  // namespace account::sign_in
