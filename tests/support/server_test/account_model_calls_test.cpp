/*
 * Runs the account, SMS sign-in and help-topic models on one loopback server and calls them with
 * real HTTP posts. The SMS and help models share one AccountModel, so an account added through the
 * SMS model can be found by its token in the account model. SetUp makes two accounts, one of them
 * with two tokens, and installs the models before a test sends anything. A test then posts through
 * call() and judges the status and JSON that come back, and sometimes asks a model directly. The
 * session test also starts a second server with models of its own, which share nothing with the
 * first but a session file.
 */
#include "support/server/account_model.h"
#include "support/server/help_topic_model.h"
#include "support/server/sms_model.h"
#include "support/server/test_server.h"
#include "support/server_test/http_call.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::AccountModel;
using testing_support::HelpTopicModel;
using testing_support::Json;
using testing_support::SmsModel;
using testing_support::TestServer;

namespace {

// The two ids differ in their last digit alone. kOtherUser serves the tok-b account and, in the
// session test, the tok-gone account that the next run does not seed.
constexpr char kAuthUser[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
constexpr char kOtherUser[] = "3f2504e0-4f89-41d3-9a0c-0305e82c3302";

// The part of an HttpAnswer these tests look at, with the body already parsed. A status of -1
// means that no HTTP status arrived.
struct Answer {
    int status = -1;
    Json body;
};

// The account side of the stand-in server as the client reaches it: over
// HTTP with a bearer token, so authorization is checked as for the program.
class AccountModelCalls : public ::testing::Test {
protected:
    // The order matters: the account has to be added before userOfToken() can find it, and a
    // second grant can be made for tok-a because that token already belongs to an account.
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        sms.addAccount(QStringLiteral("13800000000"), QStringLiteral("Author-2026!"), QStringLiteral("tok-a"),
                       QString::fromLatin1(kAuthUser));
        auto* user = accounts.userOfToken(QStringLiteral("tok-a"));
        user->userId = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
        user->userName = QStringLiteral("小明");
        user->email = QStringLiteral("a@example.com");
        // A second sign-in of the same account.
        secondToken = QString::fromStdString(sms.grantForToken(QStringLiteral("tok-a"))["token"].get<std::string>());
        // A second account lets the tests show that a rename or a deletion does not reach beyond
        // the account that asked for it.
        auto& other = accounts.addAuthUser(QStringLiteral("tok-b"), QString::fromLatin1(kOtherUser));
        other.userId = QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8");
        other.userName = QStringLiteral("小周");
        accounts.install(server);
        sms.install(server);
        help.install(server);
    }

    // Posts one RPC call and waits for its answer. `args` is a copy, so adding the method name
    // leaves the caller's value alone. Arguments written as {{"newName", "x"}} become a JSON
    // object, and the body sent is {"newName":"x","method":"changeMyName"}.
    Answer call(const QString& endpoint, const char* method, const QString& token, Json args = Json::object()) {
        args["method"] = method;
        QList<QPair<QByteArray, QByteArray>> headers;
        // An empty token sends no Authorization header at all, which is how the tests make a call
        // from someone not signed in. A made-up token such as "forged" does send one.
        if (!token.isEmpty()) headers.append({"Authorization", "Bearer " + token.toUtf8()});
        // waitFor() runs an event loop until the post is done, so a test reads as plain sequential
        // steps.
        const auto answer = QCoro::waitFor(testing_support::client::post(
            &network, QUrl(server.url().toString() + endpoint), QByteArray::fromStdString(args.dump()), headers));
        // Parsing without exceptions turns an empty or malformed body into a discarded value, so a
        // call whose status is all that counts does not throw here.
        return {answer.status, Json::parse(answer.body.toStdString(), nullptr, false)};
    }
    // Asks the server for the name instead of reading the model, so it shows what a client with
    // this token would get. It is meant for tokens that are still signed in; tests of ended tokens
    // check the status of call() instead. A name that is not a string gives an empty QString.
    QString nameSeenBy(const QString& token) {
        const auto self = call(QStringLiteral("user"), "findSelf", token);
        const auto& name = self.body["userProfile"]["userName"];
        return name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString();
    }

    TestServer server;
    // Has to be declared before `sms` and `help`: members are built in declaration order, and both
    // take this one in their initializers.
    AccountModel accounts;
    SmsModel sms{accounts};
    HelpTopicModel help{accounts};
    QNetworkAccessManager network;
    // Set in SetUp: the access token of another sign-in to the account of tok-a.
    QString secondToken;
};

TEST_F(AccountModelCalls, FindSelfCarriesTheProfileThatARenameChangesForEveryTokenOfTheAccountOnly) {
    const auto self = call(QStringLiteral("user"), "findSelf", QStringLiteral("tok-a"));
    ASSERT_EQ(self.status, 200);
    EXPECT_EQ(self.body["userProfile"]["__className__"], "auth_core.UserProfileModel");
    EXPECT_EQ(self.body["userProfile"]["userName"], "小明");
    EXPECT_EQ(self.body["userProfile"]["email"], "a@example.com");

    // The blanks around the new name are there on purpose: "  小红 " has to come back as "小红" below.
    const auto renamed = call(QStringLiteral("profile"), "changeMyName", QStringLiteral("tok-a"), {{"newName", "  小红 "}});
    EXPECT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.body, Json(true));
    EXPECT_EQ(nameSeenBy(QStringLiteral("tok-a")), QStringLiteral("小红"));
    // This token did not ask for the rename. Seeing the new name through it shows that the name
    // belongs to the account and not to one sign-in.
    EXPECT_EQ(nameSeenBy(secondToken), QStringLiteral("小红"));
    EXPECT_EQ(nameSeenBy(QStringLiteral("tok-b")), QStringLiteral("小周"));
}

TEST_F(AccountModelCalls, ARenameToBlankIsRefusedWithAnErrorRecordAndWithoutATokenUnauthorised) {
    // Spaces, an empty string and an explicit null have to end in the same refusal, so a null name
    // is not a separate kind of error for the client.
    for (const Json& blank : {Json("   "), Json(""), Json(nullptr)}) {
        const auto refused = call(QStringLiteral("profile"), "changeMyName", QStringLiteral("tok-a"), {{"newName", blank}});
        EXPECT_EQ(refused.status, 400) << blank.dump();
        EXPECT_EQ(refused.body["className"], "ServerException");
        EXPECT_EQ(refused.body["data"]["message"], "用户名不能为空");
        EXPECT_EQ(refused.body["data"]["errorType"], "InvalidOperationError");
    }
    // The name is valid in these two calls, so the 401 can come from the authorization alone:
    // first no header, then a token that nobody was given.
    EXPECT_EQ(call(QStringLiteral("profile"), "changeMyName", QString(), {{"newName", "别人"}}).status, 401);
    EXPECT_EQ(call(QStringLiteral("profile"), "changeMyName", QStringLiteral("forged"), {{"newName", "别人"}}).status, 401);
    // Still the name from SetUp, so none of the refused calls changed anything.
    EXPECT_EQ(nameSeenBy(QStringLiteral("tok-a")), QStringLiteral("小明"));
}

TEST_F(AccountModelCalls, DeletingTheAccountEndsItsTokensAndFreesItsNumber) {
    // Without a token nothing may be deleted; the call after it still finds the account and
    // succeeds.
    EXPECT_EQ(call(QStringLiteral("user"), "deleteAccount", QString()).status, 401);
    const auto deleted = call(QStringLiteral("user"), "deleteAccount", QStringLiteral("tok-a"));
    ASSERT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.body, Json(true));

    // The deletion was asked for with tok-a, yet secondToken has to end too. Each token is tried
    // on four calls.
    for (const auto& token : {QStringLiteral("tok-a"), secondToken}) {
        EXPECT_EQ(call(QStringLiteral("user"), "findSelf", token).status, 401);
        // isSignedIn answers the question with false, so the body is compared here, while the
        // other three calls are judged by their 401.
        EXPECT_EQ(call(QStringLiteral("auth_core.status"), "isSignedIn", token).body, Json(false));
        EXPECT_EQ(call(QStringLiteral("profile"), "changeMyName", token, {{"newName", "x"}}).status, 401);
        EXPECT_EQ(call(QStringLiteral("user"), "deleteAccount", token).status, 401);
    }
    // The other account stays.
    EXPECT_EQ(nameSeenBy(QStringLiteral("tok-b")), QStringLiteral("小周"));

    // The number and its password went with the account.
    EXPECT_EQ(sms.accountOf(QStringLiteral("13800000000")), nullptr);
    // The password is the one from SetUp and was right until the deletion, so the 400 shows that
    // the old login is gone.
    EXPECT_EQ(call(QStringLiteral("smsIdp"), "loginWithPassword", QString(),
                   {{"phone", "13800000000"}, {"password", "Author-2026!"}})
                  .status,
              400);
    // The number can start a login again. The answer's whole body is the request id, which the
    // next call passes back as loginRequestId.
    const auto started = call(QStringLiteral("smsIdp"), "startLogin", QString(), {{"phone", "13800000000"}});
    ASSERT_EQ(started.status, 200);
    // The code is read from the model, since no real message is sent. The assertion on startLogin
    // comes first because lastCodeFor() is dereferenced here and needs a code to exist.
    const auto verified = call(QStringLiteral("smsIdp"), "verifyLoginCode", QString(),
                               {{"loginRequestId", started.body},
                                {"verificationCode", sms.lastCodeFor(QStringLiteral("13800000000"))->toStdString()}});
    ASSERT_EQ(verified.status, 200);
    // The deleted account had a password. Being asked for one now shows that the number does not
    // lead back to it.
    EXPECT_EQ(verified.body["needsPassword"], Json(true));
}

// What a client started again sends: the stored grant's refresh token gets
// a new grant once; a used token, a device signed out and an unknown token
// are refused with 401, so the client signs out cleanly.
TEST_F(AccountModelCalls, ARefreshTokenGrantsOnceAndNotAfterTheDeviceSignedOut) {
    // The refresh endpoint is installed apart from the rest of the SMS model, so each test that
    // refreshes has to do this itself.
    sms.installTokenRefresh(server);
    // Sends no bearer token: the refresh token in the arguments is all that identifies the caller.
    const auto refresh = [&](const std::string& token) {
        return call(QStringLiteral("jwtRefresh"), "refreshAccessToken", QString(), {{"refreshToken", token}});
    };
    // In this model a refresh token is "refresh-" followed by the access token it was granted
    // with, so the test can build it from secondToken.
    const auto first = refresh("refresh-" + secondToken.toStdString());
    ASSERT_EQ(first.status, 200);
    const auto fresh = QString::fromStdString(first.body["token"].get<std::string>());
    // The new access token works at once and leads to the same account.
    EXPECT_EQ(nameSeenBy(fresh), QStringLiteral("小明"));
    EXPECT_EQ(refresh("refresh-" + secondToken.toStdString()).status, 401) << "each refresh token is good once";
    EXPECT_EQ(refresh("refresh-unknown").status, 401);
    EXPECT_EQ(refresh("tok-a").status, 401) << "an access token is no refresh token";

    // This refresh token has not been used yet, so its 401 below can come from the sign-out and
    // not from a second use.
    const auto next = first.body["refreshToken"].get<std::string>();
    ASSERT_EQ(call(QStringLiteral("auth_core.status"), "signOutDevice", fresh).status, 200);
    EXPECT_EQ(refresh(next).status, 401);
}

// With a session file, a later run of the server (its accounts seeded
// again) accepts the sessions granted before, but never one signed out, a
// refresh token already used or a session of an account it does not know.
TEST_F(AccountModelCalls, KeptSessionsComeBackInTheNextRunButNotSignedOutOrUsedOnes) {
    // The folder and the session file in it are removed when the test ends, after both runs are
    // done with them.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("sessions.json"));
    sms.keepSessionsIn(file);
    sms.installTokenRefresh(server);
    // Each call is one more sign-in to the same account. The three tokens below meet different
    // fates: one is left alone, one is signed out and one is exchanged for a new grant.
    const auto grant = [&] { return QString::fromStdString(sms.grantForToken(QStringLiteral("tok-a"))["token"].get<std::string>()); };
    const QString kept = grant();
    const QString signedOut = grant();
    const QString refreshed = grant();
    ASSERT_EQ(call(QStringLiteral("auth_core.status"), "signOutDevice", signedOut).status, 200);
    // Uses up the refresh token of `refreshed`. The next run has to accept the renewed access
    // token and still refuse the used refresh token.
    const auto renewed = call(QStringLiteral("jwtRefresh"), "refreshAccessToken", QString(),
                              {{"refreshToken", ("refresh-" + refreshed).toStdString()}});
    ASSERT_EQ(renewed.status, 200);
    const QString renewedToken = QString::fromStdString(renewed.body["token"].get<std::string>());
    // This account exists in the first run alone, so its session may be kept but has no owner in
    // the next one.
    auto& stranger = accounts.addAuthUser(QStringLiteral("tok-gone"), QString::fromLatin1(kOtherUser));
    stranger.userName = QStringLiteral("临时");
    const QString strangers = QString::fromStdString(sms.grantForToken(QStringLiteral("tok-gone"))["token"].get<std::string>());

    // The next run: the same seeded account, not the one made at run time.
    TestServer nextServer;
    // The first server is still running; the second has its own port. The run is new because its
    // models are new, not because the process is.
    ASSERT_TRUE(nextServer.listen());
    AccountModel nextAccounts;
    SmsModel nextSms{nextAccounts};
    // Seeded with the same user id as in SetUp, so that the kept sessions find their account
    // again.
    nextSms.addAccount(QStringLiteral("13800000000"), QStringLiteral("Author-2026!"), QStringLiteral("tok-a"),
                       QString::fromLatin1(kAuthUser));
    nextAccounts.userOfToken(QStringLiteral("tok-a"))->userName = QStringLiteral("小明");
    nextAccounts.install(nextServer);
    nextSms.install(nextServer);
    nextSms.installTokenRefresh(nextServer);
    // Names the same file, after the account has been seeded. A session counts only if its account
    // is known, as the check on `strangers` shows.
    nextSms.keepSessionsIn(file);
    // call() posts to the first server, so this one builds its own request to the second. Anything
    // but a plain true, an unreadable body included, counts as not signed in.
    const auto signedIn = [&](const QString& token) {
        const QList<QPair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer " + token.toUtf8()}};
        const auto answer = QCoro::waitFor(testing_support::client::post(
            &network, QUrl(nextServer.url().toString() + "auth_core.status"), R"({"method":"isSignedIn"})", headers));
        return Json::parse(answer.body.toStdString(), nullptr, false) == Json(true);
    };
    EXPECT_TRUE(signedIn(kept));
    EXPECT_TRUE(signedIn(renewedToken));
    EXPECT_FALSE(signedIn(signedOut));
    EXPECT_FALSE(signedIn(strangers)) << "an account only the earlier run knew";
    const auto refreshAgain = QCoro::waitFor(testing_support::client::post(
        &network, QUrl(nextServer.url().toString() + "jwtRefresh"),
        QByteArray::fromStdString(Json{{"method", "refreshAccessToken"}, {"refreshToken", ("refresh-" + refreshed).toStdString()}}.dump()),
        {}));
    EXPECT_EQ(refreshAgain.status, 401) << "a refresh token stays used";
    // A new grant of the next run does not reuse a kept token.
    const QString next = QString::fromStdString(nextSms.grantForToken(QStringLiteral("tok-a"))["token"].get<std::string>());
    // Were a token handed out twice, two sign-ins would share one session, and signing out of one
    // would end the other.
    EXPECT_NE(next, kept);
    EXPECT_NE(next, renewedToken);
}

TEST_F(AccountModelCalls, HelpTopicsGoToSignedInCallersForEnabledKnownKeysOnly) {
    // The first link has no fallback address and neither link has a sort order, so the answer
    // shows what is sent for fields left unset.
    help.addTopic(QStringLiteral("home.user_type"),
                  {.title = QStringLiteral("身份说明"),
                   .links = {{.channel = QStringLiteral("browser"), .label = QStringLiteral("看视频"),
                              .url = QStringLiteral("http://127.0.0.1/a.mp4")},
                             {.channel = QStringLiteral("bilibili"), .label = QStringLiteral("B 站"),
                              .url = QStringLiteral("https://www.bilibili.com/video/1"),
                              .fallbackUrl = QStringLiteral("https://b23.tv/1")}}});
    help.addTopic(QStringLiteral("home.hidden"), {.title = QStringLiteral("下线"), .enabled = false});

    // The key is sent with a blank on each side; the topic is still found, and the answer carries
    // the trimmed key.
    const auto topic = call(QStringLiteral("helpTopicVideo"), "getEnabledHelpTopic", QStringLiteral("tok-a"),
                            {{"topicKey", " home.user_type "}});
    ASSERT_EQ(topic.status, 200);
    EXPECT_EQ(topic.body["__className__"], "HelpTopicPublicConfig");
    EXPECT_EQ(topic.body["topicKey"], "home.user_type");
    // A field without a value is sent as an explicit null, like the first link's fallbackUrl
    // below.
    EXPECT_EQ(topic.body["description"], nullptr);
    ASSERT_EQ(topic.body["links"].size(), 2u);
    EXPECT_EQ(topic.body["links"][0]["url"], "http://127.0.0.1/a.mp4");
    EXPECT_EQ(topic.body["links"][0]["fallbackUrl"], nullptr);
    EXPECT_EQ(topic.body["links"][1]["channel"], "bilibili");
    // No sort order was set. The second link gets 1, its position in the list counted from 0.
    EXPECT_EQ(topic.body["links"][1]["sortOrder"], 1);

    // A disabled topic, an unknown key and an empty key all give 200 with null, so a caller cannot
    // tell a hidden topic from one that does not exist.
    for (const char* key : {"home.hidden", "home.unknown", ""}) {
        const auto none = call(QStringLiteral("helpTopicVideo"), "getEnabledHelpTopic", QStringLiteral("tok-a"),
                               {{"topicKey", key}});
        EXPECT_EQ(none.status, 200) << key;
        EXPECT_EQ(none.body, nullptr) << key;
    }
    // The topic is enabled and the key is right, so what is refused here is the absent token.
    EXPECT_EQ(call(QStringLiteral("helpTopicVideo"), "getEnabledHelpTopic", QString(), {{"topicKey", "home.user_type"}})
                  .status,
              401);
}

}  // namespace
