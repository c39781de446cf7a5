/*
 * Checks the callers of a client made by createServerClient: which endpoints and modules it lists,
 * how they are found by name or by kind, and what their calls and streams send to the server. Most
 * tests script replies on the fixture's server, run a call to its end with awaitTask, and then
 * read what the server recorded. Authorization is compared in both directions, so a header where
 * none belongs fails as surely as a missing one. The last two tests build a client or a session
 * manager of their own, because they check construction and attachment rather than calls.
 */
#include "server_fixture.h"

#include "app/errors/to_app_error.h"
#include "app/server/module_callers.h"
#include "platform/rpc/rpc_transport.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "protocol/modules/module_names.h"
#include "protocol/models/sms_core_module.h"

#include <QTest>

using platform::rpc::CallArguments;
using server_testing::ServerClientTest;
using testing_support::Response;

namespace {

using Registry = ServerClientTest;

// The list is compared whole with the iteration order of the lookup, so an endpoint added, dropped
// or moved in the client needs the same change at the same position here. Its 47 entries are also
// the count that FindsEndpointsByKind expects.
const QStringList kEndpoints = {
    "jwtRefresh",     "phoneBind",       "profile",         "smsAuthUi",          "smsIdp",
    "wechatIdp",      "adminAiDebug",    "adminAiPromptContext", "adminGrowthDashboard", "adminReviewDemoSeed",
    "adminSpectrumExport", "adminSpectrumLock", "adminStatus", "adminUserBalanceCredit", "aiSpectrum",
    "problem",        "feedbackAdmin",   "adminFeedbackOps", "feedbackDev",       "feedback",
    "userGuide",      "health",          "adminHelpTopicVideo", "helpTopicVideo", "docImport",
    "viewerAccess",   "viewerLearning",  "viewerMedia",     "viewerProblem",      "viewerReview",
    "moderationProbe", "moderationQuery", "payment",        "notification",       "socialize",
    "authorAnalytics", "node",           "lectureBookmark", "spectrumAccess",     "spectrum",
    "spectrumProduct", "cos",            "telemetryAdmin",  "telemetry",          "ugcReport",
    "todoType",       "user",
};

TEST_F(Registry, HoldsTheFortySevenAppEndpointsInTableOrderAndNoModuleEndpoint) {
    QStringList names;
    for (const auto& [name, caller] : client->endpointLookup()) {
        names << name;
        // The key in the table and the name held by the caller are separate values and must agree.
        // A null module marks an endpoint that belongs to the client itself, and the address check
        // shows that the caller points back to this very client.
        EXPECT_EQ(caller->name(), name);
        EXPECT_EQ(caller->module(), nullptr);
        EXPECT_EQ(&caller->client(), client.get());
    }
    EXPECT_EQ(names, kEndpoints);
    // Addresses are compared, so the lookup by name must give the same object as the typed
    // accessor, not an equal one.
    EXPECT_EQ(client->endpoint(QStringLiteral("spectrum")), &client->spectrum());
    // Both names exist as endpoints of the auth_core module. Asked for without the module prefix
    // they are not found, and the answer is null rather than an exception.
    EXPECT_EQ(client->endpoint(QStringLiteral("status")), nullptr);
    EXPECT_EQ(client->endpoint(QStringLiteral("userProfileInfo")), nullptr);
}

TEST_F(Registry, HoldsTheSixModulesInOrderWithTheirKeys) {
    QStringList keys;
    for (const auto& [key, module] : client->moduleLookup()) keys << key;
    EXPECT_EQ(keys, (QStringList{"auth_core", "auth_idp", "zoruviruv_oroz_adu_zuru_server",
                                 "zezevuzor_iviv_uru_vara_server", "revuravaz_udav_era_vadove_server",
                                 "vazidozez_idud_adoroz_odoz_server"}));
    const auto& authCore = client->modules().authCore();
    EXPECT_EQ(client->module(QStringLiteral("auth_core")), &authCore);
    // The lines below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(authCore.endpointCallers().size(), 2u);
    // A wire name is the module key and the endpoint name joined by a dot: "auth_core" and
    // "status" give "auth_core.status". Tests that script a module endpoint on the server must use
    // this joined form.
    EXPECT_EQ(authCore.endpointCallers()[0]->wireName(), QStringLiteral("auth_core.status"));
    EXPECT_EQ(authCore.endpointCallers()[1]->wireName(), QStringLiteral("auth_core.userProfileInfo"));
    // These two lines check the wiring in both directions: the session manager makes its calls
    // through the auth_core module, and the client takes its authorization from that same manager.
    EXPECT_EQ(&session().caller(), &authCore);
    EXPECT_EQ(client->authKeyProvider(), &session());
}

TEST_F(Registry, FindsEndpointsByKind) {
    EXPECT_EQ(&client->endpointOfKind<platform::rpc::JwtRefreshEndpointKind>(), &client->jwtRefresh());
    EXPECT_EQ(&client->endpointOfKind<app::server::PhoneBindEndpoint>(), &client->phoneBind());
    EXPECT_EQ(&client->endpointOfKind<app::server::SmsAuthUiEndpoint>(), &client->smsAuthUi());
    EXPECT_EQ(&client->endpointOfKind<app::server::SmsIdpEndpoint>(), &client->smsIdp());
    EXPECT_EQ(&client->endpointOfKind<app::server::WechatIdpEndpoint>(), &client->wechatIdp());
    // The base class fits each of the 47 endpoints of the client. The two endpoints of auth_core
    // are not counted, so this search does not reach into modules.
    EXPECT_EQ(client->endpointsOfKind<platform::rpc::EndpointCaller>().size(), 47u);
    // The singular lookup has to settle on one caller. With 47 matches it throws StateError
    // instead of picking the first.
    EXPECT_THROW((void)client->endpointOfKind<platform::rpc::EndpointCaller>(), platform::StateError);
}

TEST_F(Registry, CallsCarryTheAuthorizationExactlyAsTheRegistrySays) {
    // Without an expiry the token does not run out during the test, so each authorized row can
    // expect the fixed text "Bearer access-1".
    signIn(server_testing::makeGrant(QStringLiteral("access-1"), QStringLiteral("refresh-1"), std::nullopt));
    struct Call {
        // This is a reference to a caller owned by the client. The fixture's client outlives the
        // table, so the reference stays valid.
        const platform::rpc::EndpointCaller& endpoint;
        const char* method;
        bool authorized;
    };
    // Being signed in is not enough to get the header: the rows marked false run with the same
    // grant present and must still go out without it. When a call changes sides in the client, its
    // flag here has to change too.
    const std::vector<Call> calls = {
        {client->jwtRefresh(), "refreshAccessToken", false},
        {client->smsAuthUi(), "getSamePasswordBanner", false},
        {client->smsIdp(), "startLogin", false},
        {client->smsIdp(), "verifyLoginCode", false},
        {client->smsIdp(), "finishLogin", false},
        {client->smsIdp(), "loginWithPassword", false},
        {client->smsIdp(), "startPasswordReset", false},
        {client->smsIdp(), "verifyPasswordResetCode", false},
        {client->smsIdp(), "finishPasswordReset", false},
        {client->wechatIdp(), "createWechatWebLoginSession", false},
        {client->wechatIdp(), "consumeWechatWebLoginTicket", false},
        {client->phoneBind(), "verifyBindCodeV2", true},
        {client->phoneBind(), "finishBindPhoneV2", true},
        {client->user(), "findSelf", true},
        {client->telemetry(), "reportCrashBatch", true},
        {client->modules().authCore().status(), "isSignedIn", true},
    };
    // An empty reply is enough because the calls below expect no value. A method without a
    // scripted reply would leave its row without the answer it relies on.
    for (const auto& call : calls) server.on(call.endpoint.wireName(), call.method, Response::empty());
    for (const auto& call : calls) {
        // A failure inside the loop is reported with its row, for example "smsIdp.startLogin".
        SCOPED_TRACE((call.endpoint.wireName() + u'.' + QLatin1String(call.method)).toStdString());
        testing_support::awaitTask(call.endpoint.call<void>(QString::fromLatin1(call.method)));
        const auto sent = server.requests().back();
        EXPECT_EQ(sent.endpoint, call.endpoint.wireName());
        // A call without arguments still has a body, which holds the method alone:
        // {"method":"startLogin"}. The comparison is byte for byte, so added spaces or keys would
        // fail it.
        EXPECT_EQ(sent.body, QByteArray(R"({"method":")") + call.method + "\"}");
        EXPECT_EQ(sent.authorization(), call.authorized ? QByteArray("Bearer access-1") : QByteArray());
    }
}

TEST_F(Registry, StreamsCarryTheAuthorizationExactlyAsTheRegistrySays) {
    signIn(server_testing::makeGrant(QStringLiteral("access-1"), QStringLiteral("refresh-1"), std::nullopt));
    struct Stream {
        const platform::rpc::EndpointCaller& endpoint;
        const char* method;
        bool authorized;
    };
    const std::vector<Stream> streams = {
        {client->wechatIdp(), "subscribeWechatWebLogin", false},
        {client->spectrum(), "subscribeEditLockProbe", true},
        {client->socialize(), "subscribe", true},
        {client->payment(), "subscribePaymentNotification", true},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.method);
        server.onStream(stream.endpoint.wireName(), QString::fromLatin1(stream.method));
        auto opened = stream.endpoint.stream<protocol::AnyValue>(
            QString::fromLatin1(stream.method), CallArguments().add("sessionSecret", QStringLiteral("s")));
        // The server's record is read only after the stream has opened, so that back() is the
        // entry of this row and not of the one before.
        testing_support::awaitTask(opened.opened());
        const auto open = server.streamOpens().back();
        EXPECT_EQ(open.args.dump(), R"({"sessionSecret":"s"})");
        // An unauthorized stream is expected to have no authorization value at all (nullopt),
        // which differs from an empty string.
        EXPECT_EQ(open.authorization, stream.authorized ? std::optional(QStringLiteral("Bearer access-1")) : std::nullopt);
    }
}

TEST_F(Registry, TheTypedMethodsOfTheClientsOwnCalls) {
    const auto fresh = server_testing::makeGrant(QStringLiteral("access-2"), QStringLiteral("refresh-2"), std::nullopt);
    server.on("jwtRefresh", "refreshAccessToken", testing_support::recordReply(fresh));
    server.on("auth_core.status", "isSignedIn", Response::json(false));
    server.on("auth_core.status", "signOutDevice", Response::empty());

    // Nobody is signed in here. The refresh token comes from the argument, not from a session.
    const auto grant = testing_support::awaitTask(client->jwtRefresh().refreshAccessToken(QStringLiteral("refresh-1")));
    // The reply is decoded into a new object, so the two grants are compared by their text and not
    // by their pointers.
    EXPECT_EQ(grant->toString(), fresh->toString());
    // The arguments come first and the method last. The text is compared exactly, so a change in
    // key order fails even though the JSON would mean the same.
    EXPECT_EQ(server.requests().back().body, QByteArray(R"({"refreshToken":"refresh-1","method":"refreshAccessToken"})"));
    EXPECT_FALSE(testing_support::awaitTask(client->modules().authCore().status().isSignedIn()));
    testing_support::awaitTask(client->modules().authCore().status().signOutDevice());
    // signOutDevice returns nothing, so the last request the server saw is the evidence that the
    // call went out.
    EXPECT_EQ(server.requests().back().endpoint, QStringLiteral("auth_core.status"));
    EXPECT_EQ(server.requests().back().method, QStringLiteral("signOutDevice"));
}

TEST_F(Registry, ErrorBodiesDecodeToTheServersExceptionAndTheSmsExceptions) {
    using protocol::models::ServerException;
    const auto refused = ServerException::create(
        {.message = QStringLiteral("题谱不存在"), .errorType = protocol::models::ErrorType::NotFoundError});
    server.on("spectrum", "info", testing_support::errorReply(404, refused));
    server.on("smsIdp", "verifyLoginCode",
              testing_support::errorReply(400, protocol::models::SmsLoginException::create(
                                                  {.reason = protocol::models::SmsLoginExceptionReason::invalid})));

    try {
        testing_support::awaitTask(client->spectrum().call<void>(QStringLiteral("info")));
        // FAIL returns from the test, so a call that wrongly succeeds does not go on to the second
        // half.
        FAIL() << "no error";
    } catch (const protocol::ErrorRecordFailure& error) {
        const auto record = error.recordAs<ServerException>();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->errorType(), protocol::models::ErrorType::NotFoundError);
        // toAppError receives the exception in flight, so this has to run inside the handler. The
        // message of the server's record reaches the user unchanged.
        EXPECT_EQ(app::errors::toAppError(std::current_exception())->userMessage(), QStringLiteral("题谱不存在"));
    }
    try {
        testing_support::awaitTask(client->smsIdp().call<void>(QStringLiteral("verifyLoginCode")));
        FAIL() << "no error";
    } catch (const protocol::ErrorRecordFailure& error) {
        EXPECT_TRUE(error.recordAs<protocol::models::SmsLoginException>());
        // The reason inside the record decides the code: an SmsLoginException with reason invalid
        // becomes invalidVerificationCode, although the HTTP status is a plain 400.
        EXPECT_EQ(app::errors::toAppError(std::current_exception())->code(), app::errors::AppErrorCode::invalidVerificationCode);
    }
}

TEST_F(Registry, AnAddressWithoutATrailingSlashGetsOne) {
    QString address = server.url().toString();
    address.chop(1);
    const auto bare = app::server::createServerClient(
        address, {.secureStore = std::make_unique<platform::storage::MemorySecureStore>(),
                  .connectivityMonitor = std::make_unique<server_testing::ScriptedMonitor>()});
    // The address was passed in one character short, and the client has to restore the slash for
    // the two texts to match again. No request is needed for this check.
    EXPECT_EQ(bare->serverAddress(), server.url().toString());
}

TEST_F(Registry, ASessionManagerNeedsAnAuthModule) {
    // Declared before the manager, which is given the store by name, so the store is destroyed
    // after it.
    platform::storage::MemorySecureStore memory;
    platform::rpc::AuthSessionManager orphan({}, memory, QStringLiteral("k"));
    platform::rpc::RpcClient bare(server.url().toString());
    try {
        orphan.attach(bare);
        FAIL() << "attached";
    } catch (const platform::StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("No authentication module found."));
    }
    // The failed attach left the manager without a caller, and asking for one throws too.
    EXPECT_THROW((void)orphan.caller(), platform::StateError);
}

}  // namespace
