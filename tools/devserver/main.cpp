// A local stand-in for the server: the same loopback server the tests use,
// answering with seeded development data.
#include "platform/json/json.h"
#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"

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
    // The sign-in side: one author with a bound phone, reached with the
    // access token "dev-access-token"; any other token is not signed in.
    testing_support::AccountModel accounts;
    auto& author = accounts.addAuthUser(QStringLiteral("dev-access-token"),
                                        QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    author.phone = QStringLiteral("13800000000");
    author.userId = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
    author.authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
    accounts.install(server);
    server.on(QStringLiteral("telemetry"), QStringLiteral("reportCrashBatch"), [](const RecordedRequest& request) {
        std::printf("telemetry.reportCrashBatch: %d crash log(s)\n", crashLogCount(request));
        std::fflush(stdout);
        return Response::json(true);
    });
    std::printf("listening on %s\n", qUtf8Printable(server.url().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
