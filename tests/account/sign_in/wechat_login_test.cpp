/*
 * Runs the WeChat sign-in controller against a scripted server and checks what reaches the page,
 * the server and the session. The web path asks for a session, opens its QR address, subscribes to
 * a stream with the session secret and trades the ticket of a success event for a grant; the SDK
 * path sends a code instead. SetUp scripts a web run that works, and tests change single replies
 * or push other events. Where an answer is needed, a test starts signIn, waits until the stream or
 * SDK request exists, feeds it and then awaits the task.
 */
#include "account/auth_gate.h"
#include "account/last_login_method_store.h"
#include "account/sign_in/wechat_login_controller.h"
#include "account/user_state.h"
#include "platform/async/clock.h"
#include "platform/native/url_launcher.h"
#include "platform/native/wechat_sdk.h"
#include "platform/rpc/auth_session_manager.h"
#include "support/server/test_server.h"

#include "sign_in_fixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace account::sign_in {
namespace {

using namespace std::chrono_literals;
using testing_support::awaitTask;
using testing_support::Json;
using testing_support::Response;

constexpr char kModule[] = "vazidozez_idud_adoroz_odoz.";
const QString kWechatToken = QStringLiteral("wx-access");
const QString kWechatUser = QStringLiteral("9b2f0c4e-1111-4222-8333-444455556666");

// The expiry is computed when the reply is built, not when the server sends it, so the 3s given in
// SetUp are already running when a test starts. A negative value gives a moment in the past: -5s
// is five seconds before now.
Json sessionInit(const QString& url, std::chrono::milliseconds expiresIn) {
    Json init = Json::object();
    init["__className__"] = std::string(kModule) + "WechatWebLoginSessionInit";
    init["state"] = "state-1";
    init["sessionSecret"] = "secret-1";
    init["qrConnectUrl"] = url.toStdString();
    init["expiresAt"] =
        QDateTime::currentDateTimeUtc().addMSecs(expiresIn.count()).toString(Qt::ISODateWithMs).toStdString();
    return init;
}

// A ticket or message that is not given is sent as JSON null, with its key present. That is a
// different case from a message of two spaces, which arrives as text.
Json event(const char* status, std::optional<QString> ticket = std::nullopt, std::optional<QString> message = {}) {
    Json data = Json::object();
    data["__className__"] = std::string(kModule) + "WechatWebLoginEvent";
    data["status"] = status;
    data["ticketId"] = ticket ? Json(ticket->toStdString()) : Json(nullptr);
    data["message"] = message ? Json(message->toStdString()) : Json(nullptr);
    data["expiresAt"] = nullptr;
    return testing_support::classNameEnvelope(QString::fromLatin1(kModule) + QStringLiteral("WechatWebLoginEvent"),
                                              data);
}

class WechatLoginTest : public sign_in_testing::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // The opener records the address and answers with `opens`, read at the time of the call so
        // that a test can change it later. It captures the fixture, which is why TearDown puts an
        // empty opener in its place.
        platform::native::setUrlOpener([this](const QUrl& url) {
            opened.push_back(url.toString());
            return opens;
        });
        // A WeChat-only account: no phone, so the user goes on to binding.
        sms.addPhonelessUser(kWechatToken, kWechatUser);
        model.userOfToken(kWechatToken)->userId = QStringLiteral("77777777-7777-4777-8777-777777777777");
        model.userOfToken(kWechatToken)->viewerId = QStringLiteral("88888888-8888-4888-8888-888888888888");
        server.on("wechatIdp", "createWechatWebLoginSession",
                  Response::json(sessionInit(QStringLiteral("http://127.0.0.1:1/wechat/qr?s=1"), 3s)));
        server.onStream("wechatIdp", "subscribeWechatWebLogin");
        server.on("wechatIdp", "consumeWechatWebLoginTicket", [this](const testing_support::RecordedRequest&) {
            return Response::json(sms.grantForToken(kWechatToken));
        });
        watch(userStateProvider);
        watch(authGateProvider);
    }
    void TearDown() override {
        platform::native::setUrlOpener({});
        SignInTest::TearDown();
    }
    std::shared_ptr<WechatLoginController> controller() {
        // Reads from the current container on each call, so it still gives the right controller
        // after the SDK test has replaced the container.
        return container->read(wechatLoginControllerProvider.notifier());
    }
    bool opens = true;
    std::vector<QString> opened;
};

TEST_F(WechatLoginTest, WithoutTheConsentNothingOpens) {
    auto page = this->page();
    awaitTask(controller()->signIn(false, page));
    EXPECT_EQ(page->toasts, std::vector<QString>{QStringLiteral("请先同意权限协议/需要同意权限与用户协议后才能登录")});
    EXPECT_EQ(callsOf("wechatIdp", "createWechatWebLoginSession"), 0u);
}

TEST_F(WechatLoginTest, AConfirmedQrSessionSignsInAndLeadsAnAccountWithoutPhoneToBinding) {
    auto page = this->page(QStringLiteral("/phone-auth?step=sms&returnTo=%2Flibrary"));
    auto task = controller()->signIn(true, page);
    ASSERT_TRUE(server.waitForStreamOpens(1));
    const auto open = server.streamOpens()[0];
    EXPECT_EQ(open.args["sessionSecret"], "secret-1");
    // Nobody is signed in yet, so the subscription goes out without authorization and carries the
    // session secret instead.
    EXPECT_FALSE(open.authorization);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("http://127.0.0.1:1/wechat/qr?s=1")});
    // A second press while waiting does nothing.
    awaitTask(controller()->signIn(true, page));
    EXPECT_EQ(callsOf("wechatIdp", "createWechatWebLoginSession"), 1u);

    // "scanned" does not end the wait, "success" does. The ticket is padded on purpose and must
    // arrive trimmed: "  ticket-1 " is consumed as "ticket-1".
    server.pushStreamMessage(open.connectionId, event("scanned"));
    server.pushStreamMessage(open.connectionId, event("success", QStringLiteral("  ticket-1 ")));
    awaitTask(std::move(task));
    EXPECT_EQ(server.requestsTo("wechatIdp", "consumeWechatWebLoginTicket")[0].args["ticketId"], "ticket-1");
    EXPECT_TRUE(session().isSignedIn());
    EXPECT_EQ(awaitTask(readLastLoginMethod()), LastLoginMethod::wechat);
    EXPECT_EQ(page->toasts, std::vector<QString>{QStringLiteral("已打开微信登录页面，请完成扫码确认")});
    // The return address is taken from the page's own address and stays encoded, while step=sms is
    // dropped: returnTo=%2Flibrary reappears unchanged behind /bind-phone.
    EXPECT_EQ(page->gone, std::vector<QString>{QStringLiteral("/bind-phone?returnTo=%2Flibrary")});
    EXPECT_TRUE(server.waitForStreamClosed(open.connectionId));
}

// The endings of a session without a ticket, each with its message; the
// stream is closed after each.
TEST_F(WechatLoginTest, TheOtherEndingsShowTheirMessages) {
    struct Row {
        Json event;
        QString toast;
    };
    // A success without a ticket counts as a failure with its own text. A failed event shows the
    // message it carries, unless that is blank, as with the two spaces, when a general text takes
    // its place.
    const std::vector<Row> rows = {
        {event("success"), QStringLiteral("微信登录失败：缺少登录票据，请重试")},
        {event("failed", std::nullopt, QStringLiteral("二维码已失效")), QStringLiteral("二维码已失效")},
        {event("failed", std::nullopt, QStringLiteral("  ")), QStringLiteral("微信登录失败，请重试")},
        {event("expired"), QStringLiteral("登录会话已过期，请重试")},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto page = this->page();
        auto task = controller()->signIn(true, page);
        // Opens add up over the loop: the second row has i = 1, waits for two opens and takes the
        // entry at index 1.
        ASSERT_TRUE(server.waitForStreamOpens(i + 1));
        const auto id = server.streamOpens()[i].connectionId;
        server.pushStreamMessage(id, rows[i].event);
        awaitTask(std::move(task));
        EXPECT_EQ(page->toasts.back(), rows[i].toast);
        EXPECT_TRUE(server.waitForStreamClosed(id));
        EXPECT_FALSE(session().isSignedIn());
    }
}

TEST_F(WechatLoginTest, ASessionAlreadyExpiredWaitsOneSecondAndTimesOut) {
    server.on("wechatIdp", "createWechatWebLoginSession",
              Response::json(sessionInit(QStringLiteral("https://open.example.com/qr"), -5s)));
    auto page = this->page();
    auto task = controller()->signIn(true, page);
    // An expiry in the past does not stop the subscription. No event is pushed, so it is the
    // timeout that ends the task.
    ASSERT_TRUE(server.waitForStreamOpens(1));
    awaitTask(std::move(task));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("微信登录超时，请重试"));
    EXPECT_TRUE(server.waitForStreamClosed(server.streamOpens()[0].connectionId));
    EXPECT_FALSE(container->read(wechatLoginControllerProvider).signingIn);
}

TEST_F(WechatLoginTest, AStreamThatEndsWithoutAnOutcomeIsAFailureAndAClosedPageEndsTheWait) {
    auto page = this->page();
    auto task = controller()->signIn(true, page);
    ASSERT_TRUE(server.waitForStreamOpens(1));
    server.closeStream(server.streamOpens()[0].connectionId, QStringLiteral("done"));
    awaitTask(std::move(task));
    EXPECT_EQ(page->toasts.size(), 2u);

    auto closing = this->page();
    auto second = controller()->signIn(true, closing);
    ASSERT_TRUE(server.waitForStreamOpens(2));
    closing->close();
    // Checked before the task is awaited: closing the page is enough to end the subscription. The
    // single toast below is the notice about the opened page, so no failure is shown on a page
    // that is gone.
    EXPECT_TRUE(server.waitForStreamClosed(server.streamOpens()[1].connectionId));
    awaitTask(std::move(second));
    EXPECT_EQ(closing->toasts.size(), 1u);
}

// Only a web page with a host leaves the program; anything else subscribes
// to nothing.
TEST_F(WechatLoginTest, AnAddressThatIsNoWebPageIsNotOpened) {
    for (const auto& url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                            QStringLiteral("https:///no-host"), QStringLiteral("weixin://dl/login")}) {
        server.on("wechatIdp", "createWechatWebLoginSession", Response::json(sessionInit(url, 3s)));
        auto page = this->page();
        awaitTask(controller()->signIn(true, page));
        EXPECT_EQ(page->toasts, std::vector<QString>{QStringLiteral("无法打开微信登录页面，请手动重试")})
            << url.toStdString();
    }
    // The opener was not called, so these addresses are turned down before they reach it, not by
    // its answer.
    EXPECT_TRUE(opened.empty());
    opens = false;
    auto page = this->page();
    awaitTask(controller()->signIn(true, page));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("无法打开微信登录页面，请手动重试"));
    EXPECT_TRUE(server.streamOpens().empty());
}

// The SDK of platforms that have one, scripted.
class ScriptedSdk final : public platform::native::WechatSdk {
public:
    QCoro::Task<bool> registerApp(QString, QString) override { co_return true; }
    QCoro::Task<bool> isInstalled() override { co_return true; }
    // Returning true means that the request went out. The outcome comes later through the
    // authResponse signal, which the test emits itself, using the recorded state or a wrong one.
    QCoro::Task<bool> sendAuthRequest(QString scope, QString state) override {
        scopes.push_back(scope);
        states.push_back(state);
        co_return true;
    }
    std::vector<QString> scopes;
    std::vector<QString> states;
};

TEST_F(WechatLoginTest, TheSdkAnswerMustCarryTheFreshStateOfItsRequest) {
    ScriptedSdk sdk;
    platform::native::setWechatSdk(&sdk);
    app::config::AppConfig config;
    config.wechatAppId = QStringLiteral(" wx123 ");
    // The app id is part of the configuration, so a new container is built with the overrides.
    // What SetUp watched belonged to the old container, hence the emptied `keep` and the two
    // watches repeated.
    container = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
        app::state::clientProvider.overrideWithValue(client.get()),
        app::config::appConfigProvider.overrideWithValue(config)});
    keep.clear();
    watch(userStateProvider);
    watch(authGateProvider);
    server.on("wechatIdp", "loginByCode", [this](const testing_support::RecordedRequest&) {
        return Response::json(sms.grantForToken(kWechatToken));
    });

    auto page = this->page();
    auto forged = controller()->signIn(true, page);
    ASSERT_TRUE(waitUntil([&] { return sdk.states.size() == 1; }));
    // The answer reports no error and has a code, but its state is not the one that was sent. It
    // is refused before the code is used: loginByCode gets no call.
    emit sdk.authResponse({.errorCode = 0, .code = QStringLiteral("code-1"), .state = QStringLiteral("guessed")});
    awaitTask(std::move(forged));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("微信授权状态不匹配，请重试"));
    EXPECT_EQ(callsOf("wechatIdp", "loginByCode"), 0u);

    auto real = controller()->signIn(true, page);
    ASSERT_TRUE(waitUntil([&] { return sdk.states.size() == 2; }));
    EXPECT_NE(sdk.states[0], sdk.states[1]);
    EXPECT_EQ(sdk.states[1].size(), 32);
    EXPECT_EQ(sdk.scopes[1], QStringLiteral("snsapi_userinfo"));
    emit sdk.authResponse({.errorCode = 0, .code = QStringLiteral(" code-2 "), .state = sdk.states[1]});
    awaitTask(std::move(real));
    EXPECT_EQ(server.requestsTo("wechatIdp", "loginByCode")[0].args["code"], "code-2");
    EXPECT_TRUE(session().isSignedIn());

    auto cancelled = controller()->signIn(true, page);
    ASSERT_TRUE(waitUntil([&] { return sdk.states.size() == 3; }));
    // This answer has an error code and no state, and the toast speaks of cancelling, not of a
    // state mismatch: the error code takes precedence over the state.
    emit sdk.authResponse({.errorCode = -2});
    awaitTask(std::move(cancelled));
    EXPECT_EQ(page->toasts.back(), QStringLiteral("已取消微信授权"));
    platform::native::setWechatSdk(nullptr);
}

}  // namespace
}  // namespace account::sign_in
