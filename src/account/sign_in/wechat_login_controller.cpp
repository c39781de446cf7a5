/*
 * Runs one WeChat sign-in at a time and, while the page is shown, turns its failures into messages
 * there. signIn picks the path: signInBySdk gets a code from the app SDK and hands it to the
 * server, while signInByQr opens a browser page and waits on a server stream for a ticket. Both
 * end alike: the grant goes to the session manager, the method is saved as the last one used, and
 * lastLoginMethodProvider is invalidated. The page and the notifier can both go away during an
 * await, so both are checked again before navigation.
 */
#include "account/sign_in/wechat_login_controller.h"

#include "account/auth_gate.h"
#include "account/last_login_method_store.h"
#include "app/dialogs/page_context.h"
#include "account/sign_in/phone_login_controller.h"
#include "account/sign_in/sign_in_completion.h"
#include "app/server/server_client.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"
#include "platform/native/url_launcher.h"
#include "platform/native/wechat_sdk.h"
#include "platform/rpc/auth_session_manager.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/wechat_core_module.h"

#include <QRandomGenerator>
#include <QUrl>

#include <variant>

namespace account::sign_in {

using protocol::models::WechatWebLoginEvent;

const platform::state::NotifierProvider<WechatLoginController> wechatLoginControllerProvider(
    QStringLiteral("wechatLoginControllerProvider"));

namespace {

const QString kLabel = QStringLiteral("WechatLoginController.signIn");

// On any other status finalEvent keeps reading. signInByQr relies on this set: it treats what is
// neither success nor expired as failed.
bool isFinal(const QString& status) {
    return status == QStringLiteral("success") || status == QStringLiteral("expired") ||
           status == QStringLiteral("failed");
}

// The first event that ends the session; a stream that ends before one
// is a failure.
QCoro::Task<std::shared_ptr<const WechatWebLoginEvent>> finalEvent(
    std::shared_ptr<platform::rpc::MethodStream<WechatWebLoginEvent>> events) {
    // The loop ends when next() gives an empty optional. An event that is present but null is
    // skipped, so signInByQr can read the result without a null check.
    while (auto event = co_await events->next()) {
        if (*event && isFinal((*event)->status())) co_return *event;
    }
    throw platform::StateError(QStringLiteral("The WeChat sign-in stream ended without an outcome."));
}

// A state no one can guess, from the system's random source, so that an
// answer can be told from a forged one.
QString freshOAuthState() {
    // 16 bytes are filled as four 32-bit words (16 / 4) and become 32 hexadecimal characters.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// Decides by the type of the SDK object alone, without calling it; signIn uses the answer to
// choose between the SDK and the QR path.
bool isSdkAvailable() {
    return dynamic_cast<platform::native::UnavailableWechatSdk*>(&platform::native::wechatSdk()) == nullptr;
}

}  // namespace

QString wechatSignInErrorCodeName(WechatSignInErrorCode code) {
    switch (code) {
    case WechatSignInErrorCode::userCancelled: return QStringLiteral("userCancelled");
    case WechatSignInErrorCode::notInstalled: return QStringLiteral("notInstalled");
    case WechatSignInErrorCode::authDenied: return QStringLiteral("authDenied");
    case WechatSignInErrorCode::noAuthCode: return QStringLiteral("noAuthCode");
    case WechatSignInErrorCode::authTimeout: return QStringLiteral("authTimeout");
    case WechatSignInErrorCode::backendFailed: return QStringLiteral("backendFailed");
    case WechatSignInErrorCode::sessionUpdateFailed: return QStringLiteral("sessionUpdateFailed");
    case WechatSignInErrorCode::unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

WechatSignInException::WechatSignInException(WechatSignInErrorCode code, QString message, std::exception_ptr cause)
    : platform::Failure(std::move(message)), code_(code), cause_(std::move(cause)) {}

// An exception_ptr cannot be inspected directly, so the cause is rethrown and caught by type.
// Failure comes first to keep its own toString() text, and the catch-all stops other types from
// escaping.
QString WechatSignInException::toString() const {
    QString cause = QStringLiteral("null");
    if (cause_) {
        try {
            std::rethrow_exception(cause_);
        } catch (const platform::Failure& failure) {
            cause = failure.toString();
        } catch (const std::exception& other) {
            cause = QString::fromUtf8(other.what());
        } catch (...) {
            cause = QStringLiteral("unknown");
        }
    }
    // The three-argument arg() replaces all markers in one pass, so a "%1" inside the message or
    // the cause stays as it is.
    return QStringLiteral("WechatSignInException(code: %1, message: %2, cause: %3)")
        .arg(wechatSignInErrorCodeName(code_), message(), cause);
}

bool isOpenableLoginPage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !url.host().isEmpty();
}

// The check is needed because signIn calls this after its awaits, when the notifier may already be
// unmounted.
void WechatLoginController::setSigningIn(bool signingIn) {
    if (isMounted()) setState({.signingIn = signingIn});
}

QCoro::Task<> WechatLoginController::signIn(bool agreementAccepted, std::shared_ptr<app::dialogs::PageContext> page) {
    // signingIn is read here and set below with no co_await between, so a second click during a
    // running attempt returns at once.
    if (state().signingIn) co_return;
    if (!agreementAccepted) {
        page->toast(QString::fromUtf8(kConsentRequiredTitle), QString::fromUtf8(kConsentRequiredDescription));
        co_return;
    }
    auto self = selfGuard();
    setSigningIn(true);
    std::exception_ptr failure;
    try {
        if (isSdkAvailable()) co_await signInBySdk(page);
        else co_await signInByQr(page);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the page gone the failure is dropped without a message, and signingIn is still reset
    // below.
    if (failure && page->isShown()) {
        try {
            std::rethrow_exception(failure);
        } catch (const platform::TimeoutError&) {
            page->toast(QStringLiteral("微信登录超时，请重试"));
        } catch (const WechatSignInException& error) {
            // The first five codes get fixed texts here, not the exception's own message. A
            // backend or session failure reports its cause, which says more than the wrapper.
            switch (error.code()) {
            case WechatSignInErrorCode::userCancelled: page->toast(QStringLiteral("已取消微信授权")); break;
            case WechatSignInErrorCode::notInstalled: page->toast(QStringLiteral("未安装微信或微信不可用")); break;
            case WechatSignInErrorCode::authDenied: page->toast(QStringLiteral("微信授权被拒绝")); break;
            case WechatSignInErrorCode::noAuthCode: page->toast(QStringLiteral("微信未返回有效授权码，请重试")); break;
            case WechatSignInErrorCode::authTimeout: page->toast(QStringLiteral("微信授权超时，请重试")); break;
            case WechatSignInErrorCode::backendFailed:
            case WechatSignInErrorCode::sessionUpdateFailed:
                if (error.cause()) app::dialogs::reportPageError(*page, error.cause(), kLabel);
                else page->toast(error.message());
                break;
            case WechatSignInErrorCode::unknown: page->toast(error.message()); break;
            }
        } catch (...) {
            app::dialogs::reportPageError(*page, failure, kLabel);
        }
    }
    setSigningIn(false);
}

QCoro::Task<> WechatLoginController::signInByQr(std::shared_ptr<app::dialogs::PageContext> page) {
    auto* client = ref().read(app::state::clientProvider);
    const auto session = co_await client->wechatIdp().createWechatWebLoginSession();
    if (!page->isShown()) co_return;
    // The address comes from the server and is opened outside the program:
    // only a web page with a host.
    const QUrl url(session->qrConnectUrl());
    // A refused address never reaches launchUrl. opened is therefore false for two reasons, which
    // the branch below tells apart.
    const bool opened = isOpenableLoginPage(url) && platform::native::launchUrl(url);
    if (!page->isShown()) co_return;
    if (!opened) {
        // Where no browser opens, the user can still open the page by hand.
        if (isOpenableLoginPage(url))
            page->showUnopenedLink(QStringLiteral("无法打开微信登录页面，请手动重试"), url.toString());
        else
            page->toast(QStringLiteral("无法打开微信登录页面，请手动重试"));
        co_return;
    }
    page->toast(QStringLiteral("已打开微信登录页面，请完成扫码确认"));

    // Shared between finalEvent, which reads the stream, and the whenGone callback. The callback
    // holds it weakly, so a page that lives on does not keep a finished stream alive.
    auto events = std::make_shared<platform::rpc::MethodStream<WechatWebLoginEvent>>(
        client->wechatIdp().subscribeWechatWebLogin(session->sessionSecret()));
    // Closed on every way out: the outcome, the time limit, a failure, or
    // the page going away.
    page->whenGone([weak = std::weak_ptr(events)] {
        if (const auto alive = weak.lock()) alive->close();
    });
    const auto nowMs = platform::async::clock().currentDateTime().toMSecsSinceEpoch();
    // The time left by the local clock: an expiry at 120000 ms with now at 90000 gives 30000. If
    // the clock runs ahead, the result can be zero or negative, and one second is waited instead.
    auto wait = std::chrono::milliseconds(session->expiresAt().millisecondsSinceEpoch() - nowMs);
    if (wait <= std::chrono::milliseconds::zero()) wait = std::chrono::milliseconds(1000);
    std::shared_ptr<const WechatWebLoginEvent> event;
    std::exception_ptr failure;
    // The exception is held so that close() runs before it travels on to signIn, which has its own
    // text for TimeoutError.
    try {
        event = co_await platform::async::withTimeout(finalEvent(events), wait);
    } catch (...) {
        failure = std::current_exception();
    }
    events->close();
    if (failure) std::rethrow_exception(failure);
    // Leaving here means the ticket is not consumed, so a user who left the page is not signed in
    // afterwards.
    if (!page->isShown()) co_return;

    if (event->status() == QStringLiteral("success")) {
        const QString ticket = event->ticketId().value_or(QString()).trimmed();
        if (ticket.isEmpty()) {
            page->toast(QStringLiteral("微信登录失败：缺少登录票据，请重试"));
            co_return;
        }
        // The order matters: the ticket is exchanged with the secret of the same session, the
        // method is saved only once the session manager has taken the grant, and the provider is
        // invalidated after the save so that its next read can find the new value.
        const auto grant = co_await client->wechatIdp().consumeWechatWebLoginTicket(session->sessionSecret(), ticket);
        co_await client->authSessionManager().updateSignedInUser(grant);
        co_await saveLastLoginMethod(LastLoginMethod::wechat);
        if (isMounted()) ref().invalidate(lastLoginMethodProvider);
        if (page->isShown()) co_await continueAfterSignIn(page);
        co_return;
    }
    // Only expired and failed get this far, since isFinal lets no other status through. The
    // server's own text wins unless it is blank.
    const QString message = event->message().value_or(QString()).trimmed();
    if (!message.isEmpty()) page->toast(message);
    else if (event->status() == QStringLiteral("expired")) page->toast(QStringLiteral("登录会话已过期，请重试"));
    else page->toast(QStringLiteral("微信登录失败，请重试"));
}

// The callers check that the page is shown; this checks that the notifier is mounted, because
// navigation needs ref().
QCoro::Task<> WechatLoginController::continueAfterSignIn(std::shared_ptr<app::dialogs::PageContext> page) {
    if (isMounted()) co_await navigateAfterSignIn(*page, ref());
}

QCoro::Task<> WechatLoginController::signInBySdk(std::shared_ptr<app::dialogs::PageContext> page) {
    const auto config = ref().read(app::config::appConfigProvider);
    auto* client = ref().read(app::state::clientProvider);
    auto& sdk = platform::native::wechatSdk();
    const QString appId = config.wechatAppId.value_or(QString()).trimmed();
    if (appId.isEmpty()) {
        page->toast(QStringLiteral("缺少微信登录配置，请检查 WECHAT_APP_ID 或 config.json"));
        co_return;
    }
    // Remembered only after success, so a failed registration is tried again on the next sign-in
    // and a successful one is not repeated.
    if (!sdkRegistered_) {
        const QString link = config.wechatUniversalLink.value_or(QString()).trimmed();
        if (!co_await sdk.registerApp(appId, link))
            throw WechatSignInException(WechatSignInErrorCode::unknown,
                                        QStringLiteral("微信注册失败，请检查 WECHAT_APP_ID 与 Universal Link 配置"));
        sdkRegistered_ = true;
    }
    if (!co_await sdk.isInstalled())
        throw WechatSignInException(WechatSignInErrorCode::notInstalled, QStringLiteral("未检测到微信客户端"));

    // The first outcome wins: an answer carrying our state, or the timer.
    const QString expectedState = freshOAuthState();
    // Empty until settled, then either the code or the exception to throw. It is shared because
    // the listener and the timer each hold a copy of settle.
    auto outcome = std::make_shared<std::optional<std::variant<QString, WechatSignInException>>>();
    auto done = std::make_shared<platform::async::Completion>();
    const auto settle = [outcome, done](std::variant<QString, WechatSignInException> result) {
        // If the user cancels after 3 seconds, userCancelled is kept, and a timer call at 20
        // seconds would change nothing.
        if (*outcome) return;
        outcome->emplace(std::move(result));
        done->complete();
    };
    // Connected before the request is sent, so that an early answer is not missed.
    const auto listener = QObject::connect(
        &sdk, &platform::native::WechatSdk::authResponse, &sdk,
        [settle, expectedState](const platform::native::WechatAuthResponse& response) {
            using enum WechatSignInErrorCode;
            if (response.errorCode == -2) return settle(WechatSignInException(userCancelled, QStringLiteral("用户取消了微信授权")));
            if (response.errorCode == -4) return settle(WechatSignInException(authDenied, QStringLiteral("微信授权被拒绝")));
            if (response.errorCode == -6) return settle(WechatSignInException(notInstalled, QStringLiteral("微信客户端不可用")));
            if (response.errorCode != 0)
                return settle(WechatSignInException(
                    unknown, QStringLiteral("微信授权失败: errCode=%1 errStr=").arg(response.errorCode)));
            // An answer for another request, or a forged one, is no sign-in.
            if (response.state != expectedState)
                return settle(WechatSignInException(unknown, QStringLiteral("微信授权状态不匹配，请重试")));
            const QString code = response.code.value_or(QString()).trimmed();
            if (code.isEmpty()) return settle(WechatSignInException(noAuthCode, QStringLiteral("微信授权成功但未返回 code")));
            settle(code);
        });
    auto timer = platform::async::clock().callAfter(kSdkAuthLimit, [settle] {
        settle(WechatSignInException(WechatSignInErrorCode::authTimeout, QStringLiteral("微信授权超时，请重试")));
    });
    // A request that could not be sent is settled too, so the wait below ends without running to
    // the 20-second limit.
    if (!co_await sdk.sendAuthRequest(QStringLiteral("snsapi_userinfo"), expectedState))
        settle(WechatSignInException(WechatSignInErrorCode::unknown, QStringLiteral("无法发起微信授权，请确认配置是否正确")));
    co_await done->wait();
    // Both are released before the outcome is examined, so a thrown outcome leaves neither
    // listener nor timer behind.
    QObject::disconnect(listener);
    timer.cancel();
    if (auto* error = std::get_if<WechatSignInException>(&**outcome)) throw *error;
    const QString code = std::get<QString>(**outcome);

    std::shared_ptr<const protocol::models::AuthGrant> grant;
    try {
        grant = co_await client->wechatIdp().loginByCode(code);
    } catch (const WechatSignInException&) {
        // Passed on unchanged, so a failure that already has a code is not wrapped again.
        throw;
    } catch (...) {
        throw WechatSignInException(WechatSignInErrorCode::backendFailed, QStringLiteral("服务端微信登录失败"),
                                    std::current_exception());
    }
    try {
        co_await client->authSessionManager().updateSignedInUser(grant);
    } catch (...) {
        // Kept apart from backendFailed because the server has already answered with a grant at
        // this point.
        throw WechatSignInException(WechatSignInErrorCode::sessionUpdateFailed,
                                    QStringLiteral("登录成功，但写入本地会话失败"), std::current_exception());
    }
    co_await saveLastLoginMethod(LastLoginMethod::wechat);
    if (isMounted()) ref().invalidate(lastLoginMethodProvider);
    if (page->isShown()) co_await continueAfterSignIn(page);
}

}  // namespace account::sign_in
