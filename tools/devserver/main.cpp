// A local stand-in for the server: the same loopback server the tests use,
// answering with seeded development data.
#include "platform/json/json.h"
#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"
#include "support/server/sms_model.h"
#include "support/server/test_server.h"
#include "wechat_qr_model.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using platform::json::Json;
using testing_support::RecordedRequest;
using testing_support::Response;

Json developmentConfig() {
    return Json{
        {"agreementVersion", "2026-09-04"},
        {"agreementText", "题谱用户协议（开发版）：本服务仅用于本地开发与测试。"},
        {"supportUrl", "https://support.example.com/"},
        {"privacyPolicyUrl", "https://support.example.com/privacy"},
        // Allows every version from 0.1.0 on, so the gate of this build says allow.
        {"versionPolicy",
         {{"minSupportedVersion", "0.1.0"},
          {"platforms", {{"macos", {{"minSupportedVersion", "0.1.0"}, {"recommendedVersion", "0.1.0"}}}}}}},
    };
}

int crashLogCount(const RecordedRequest& request) {
    const Json* logs = request.args.contains("logs")
                           ? &request.args["logs"]
                           : nullptr;
    return logs != nullptr && logs->is_array() ? static_cast<int>(logs->size()) : 0;
}

struct Seed {
    const char* phone;
    const char* password;  // nullptr: an account that never set one
    const char* token;
    const char* authUserId;
    const char* userId;
    const char* authorId;
    const char* viewerId;
    const char* what;
};

// The accounts a newcomer can try, printed at start. A number not listed
// registers through the first password setup.
void seedAccounts(testing_support::AccountModel& accounts, testing_support::SmsModel& sms) {
    static constexpr Seed seeds[] = {
        {"13800000000", "Author-2026!", "dev-access-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3301",
         "6ba7b810-9dad-41d1-80b4-00c04fd430c8", "6ba7b811-9dad-41d1-80b4-00c04fd430c8", nullptr,
         "author with a password"},
        {"13800000001", "Reader-2026!", "dev-reader-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3302",
         "6ba7b812-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b813-9dad-41d1-80b4-00c04fd430c8",
         "reader only"},
        {"13800000002", nullptr, "dev-nopass-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3303",
         "6ba7b814-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b815-9dad-41d1-80b4-00c04fd430c8",
         "account without a password (SMS sign-in leads to the password setup)"},
        {"13800000003", "Bound-2026!", "dev-bound-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3304",
         "6ba7b816-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b817-9dad-41d1-80b4-00c04fd430c8",
         "bound to another account: binding it offers 绑定并登录"},
        {"13800000004", "Locked-2026!", "dev-locked-token", "3f2504e0-4f89-41d3-9a0c-0305e82c3305",
         "6ba7b818-9dad-41d1-80b4-00c04fd430c8", nullptr, "6ba7b819-9dad-41d1-80b4-00c04fd430c8",
         "bound to another account, 绑定并登录 disabled (policyRejected)"},
    };
    std::printf("seeded accounts (sign in by SMS; the code is printed below when asked for):\n");
    for (const auto& seed : seeds) {
        const auto optional = [](const char* text) {
            return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
        };
        auto& account = sms.addAccount(QString::fromUtf8(seed.phone), optional(seed.password),
                                       QString::fromUtf8(seed.token), QString::fromUtf8(seed.authUserId));
        auto* user = accounts.userOfToken(account.accessToken);
        user->userId = optional(seed.userId);
        user->authorId = optional(seed.authorId);
        user->viewerId = optional(seed.viewerId);
        if (QString::fromUtf8(seed.phone) == QStringLiteral("13800000004")) {
            account.bindAndLoginEnabled = false;
            account.bindAndLoginDisabledReason = QStringLiteral("policyRejected");
        }
        std::printf("  %s  %s%s%s\n", seed.phone, seed.what, seed.password ? ", password " : "",
                    seed.password ? seed.password : "");
    }
    std::printf("  any other number registers as a new account\n");
    std::printf("WeChat sign-in opens a page of this server with \"确认登录\" and \"让二维码过期\"\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing_support::TestServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "devserver: cannot bind a loopback port\n");
        return 1;
    }
    server.on(QStringLiteral("app/assets/assets/config.json"), QString(),
              Response::raw(platform::json::encodeBytes(developmentConfig()), 200,
                            QByteArrayLiteral("application/json; charset=utf-8")));
    // Nobody is signed in on the stand-in, so a stored session is refused
    // and the client signs out cleanly.
    server.on(QStringLiteral("jwtRefresh"), QStringLiteral("refreshAccessToken"),
              Response::error(401, QStringLiteral("RefreshTokenInvalidException"), {{"message", "no session"}}));
    // The sign-in side. Every SMS code is printed here, so a newcomer reads
    // it off this console.
    testing_support::AccountModel accounts;
    testing_support::SmsModel sms(accounts);
    sms.setConsole([](const QString& line) {
        std::printf("%s\n", qUtf8Printable(line));
        std::fflush(stdout);
    });
    sms.setSamePasswordBanner(testing_support::SmsModel::banner(
        true, QStringLiteral("提示"), QStringLiteral("新密码不能与旧密码相同，请换一个新密码。")));
    seedAccounts(accounts, sms);
    accounts.install(server);
    sms.install(server);
    WechatQrModel wechat(sms);
    wechat.install(server);
    server.on(QStringLiteral("telemetry"), QStringLiteral("reportCrashBatch"), [](const RecordedRequest& request) {
        std::printf("telemetry.reportCrashBatch: %d crash log(s)\n", crashLogCount(request));
        std::fflush(stdout);
        return Response::json(true);
    });
    std::printf("listening on %s\n", qUtf8Printable(server.url().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
