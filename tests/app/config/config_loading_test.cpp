/*
 * Checks how the app's settings are read, merged and loaded. The AppConfigTest cases work on maps
 * and bytes in memory. The ConfigLoadingTest cases write a local file into a temporary folder,
 * point it at a test server and load both, to show when the server's copy is taken and when the
 * local values stand. The asset root and the server address override are settings that outlast a
 * test, so the fixture sets them up each time, and the tests of the shipped file depend on the
 * root having been put back.
 */
#include "app/config/config_loading.h"
#include "platform/async/clock.h"

#include "support/server/await_task.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/json/json_text.h"

#include <QElapsedTimer>
#include <QTest>
#include <QFile>
#include <QRegularExpression>

using namespace std::chrono_literals;
using app::config::AppConfig;
using app::config::Json;
using testing_support::Response;
using testing_support::TestServer;

namespace {

// Counted from the server's root and written without a leading slash, in the form in which the
// server records an endpoint.
constexpr char kCopyPath[] = "app/assets/assets/config.json";

class ConfigLoadingTest : public testing_support::TempDirTest {
protected:
    // The base comes first because path() is its temporary folder. Clearing the override keeps an
    // address left by an earlier test from standing in for the one in the local file.
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(server.listen());
        app::config::setAssetRootForTesting(path());
        app::config::setServerUrlOverride(std::nullopt);
    }
    // An empty root leads back to the shipped assets, which the BundledConfigTest cases read.
    void TearDown() override { app::config::setAssetRootForTesting({}); }

    // Takes raw bytes so that a test can also write a file that is not a JSON object. The file is
    // closed on return, before any load reads it.
    void writeLocal(const QByteArray& bytes) {
        QFile file(filePath("config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeLocal(const Json& json) { writeLocal(platform::json::encodeBytes(json)); }

    TestServer server;
};

TEST(AppConfigTest, ReadsTextKeysStrictlyAndWechatKeysLeniently) {
    // The same kind of odd value is treated differently by key: the number 123 becomes the text
    // "123" and a blank counts as absent for the wechat keys, while " v1 " keeps its spaces.
    const auto config = AppConfig::fromMap(Json{{"apiUrl", "http://a/"},
                                                {"wechatAppId", 123},
                                                {"wechatUniversalLink", "  "},
                                                {"agreementVersion", " v1 "},
                                                {"versionPolicy", Json::object()},
                                                {"unknown", 5}});
    EXPECT_EQ(config.apiUrl, QStringLiteral("http://a/"));
    EXPECT_EQ(config.wechatAppId, QStringLiteral("123"));
    EXPECT_FALSE(config.wechatUniversalLink);
    EXPECT_FALSE(config.versionPolicy);
    // Only an object that carries a policy counts; unknown keys alone do not.
    EXPECT_FALSE(AppConfig::fromMap(Json{{"versionPolicy", {{"minimumVersion", "1.0.0"}}}}).versionPolicy);
    EXPECT_FALSE(AppConfig::fromMap(Json{{"versionPolicy", "1.0.0"}}).versionPolicy);
    const auto withPolicy = AppConfig::fromMap(Json{{"versionPolicy", {{"minSupportedVersion", 2}}}});
    ASSERT_TRUE(withPolicy.versionPolicy);
    EXPECT_EQ(withPolicy.versionPolicy->minSupportedVersion, QStringLiteral("2"));
    EXPECT_EQ(config.agreementVersionOrDefault(), QStringLiteral(" v1 "));
    EXPECT_EQ(AppConfig::fromMap(Json{{"agreementVersion", "   "}}).agreementVersionOrDefault(),
              QStringLiteral("2026-09-04"));
    // For these keys a number is an error, yet null is allowed and means that the key is not set.
    for (const char* key : {"apiUrl", "supportUrl", "alipayUniversalLink", "agreementVersion", "agreementText",
                            "childrenPrivacySectionText", "privacyPolicyUrl"}) {
        EXPECT_THROW((void)AppConfig::fromMap(Json{{key, 1}}), platform::Failure) << key;
        EXPECT_NO_THROW((void)AppConfig::fromMap(Json{{key, nullptr}})) << key;
    }
}

TEST(AppConfigTest, DecodesJsonBodiesAsUtf8UnlessLatinIsNamed) {
    const QByteArray chinese = QStringLiteral("协议").toUtf8();
    EXPECT_EQ(app::config::decodeConfigBody(chinese, "text/plain"), QStringLiteral("协议"));
    EXPECT_EQ(app::config::decodeConfigBody(chinese, "application/octet-stream"), QStringLiteral("协议"));
    // The single byte E9 is "é" in Latin-1 and no valid UTF-8, so the result shows that the named
    // charset was used.
    EXPECT_EQ(app::config::decodeConfigBody("\xe9", "text/plain; charset=ISO-8859-1"), QStringLiteral("é"));
}

TEST(AppConfigTest, MergeIsShallowInTheCopysOrderAndGuardsTheAddress) {
    // The copy's versionPolicy replaces the local one whole, so "macos" is gone and not joined
    // with "ios". A null in the copy also overrides. Keys known locally keep their local place,
    // though the copy lists versionPolicy first, and the new "extra" goes to the end.
    const Json local{{"apiUrl", "https://api.example.com/"},
                     {"supportUrl", "s"},
                     {"versionPolicy", {{"macos", {{"minimumVersion", "1.0.0"}}}}}};
    const Json copy{{"versionPolicy", {{"ios", Json::object()}}}, {"supportUrl", nullptr}, {"extra", 1}};
    const Json merged = app::config::mergeConfigMaps(local, copy);
    EXPECT_EQ(platform::json::encode(merged),
              R"({"apiUrl":"https://api.example.com/","supportUrl":null,"versionPolicy":{"ios":{}},"extra":1})");

    // Once the local address is https, only another https address may replace it; otherwise the
    // local one stays.
    struct Case {
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"https://other.example.com/", "https://other.example.com/"},
        {"http://other.example.com/", "https://api.example.com/"},  // no downgrade
        {"file:///etc/passwd", "https://api.example.com/"},
        {"not a url", "https://api.example.com/"},
    };
    for (const auto& c : cases) {
        const Json out = app::config::mergeConfigMaps(local, Json{{"apiUrl", c.replacement}});
        EXPECT_EQ(out["apiUrl"], c.expected) << c.replacement;
    }
    // The guard is about other addresses: an explicit null does clear the address.
    EXPECT_TRUE(app::config::mergeConfigMaps(local, Json{{"apiUrl", nullptr}})["apiUrl"].is_null());
}

TEST_F(ConfigLoadingTest, MergedLoadTakesTheServerCopyFromTheRootPath) {
    // The address carries a path, a query and a fragment, and the request asserted below shows
    // none of them: the copy is fetched from the root.
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString() + "api/?q=1#f")},
                    {"agreementText", "local"}});
    server.on(kCopyPath, QString(),
              Response::raw(QStringLiteral(R"({"agreementText":"协议"})").toUtf8(), 200, "text/plain"));
    const auto config = testing_support::awaitTask(app::config::loadMergedAppConfig());
    EXPECT_EQ(config.agreementText, QStringLiteral("协议"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].httpMethod, "GET");
    EXPECT_EQ(server.requests()[0].endpoint, kCopyPath);
}

TEST_F(ConfigLoadingTest, ServerCopyThatIsNotAnOkObjectLeavesTheLocalValues) {
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}, {"agreementText", "local"}});
    // An array, a missing file, broken JSON and a server error. The last one has a number as
    // agreementText, which would make fromMap throw, so its body must not be used at all.
    const Response answers[] = {Response::json(Json::array({1})), Response::empty(404),
                                Response::raw("{not json", 200), Response::json(Json{{"agreementText", 5}}, 500)};
    for (const auto& answer : answers) {
        server.on(kCopyPath, QString(), answer);
        const auto config = testing_support::awaitTask(app::config::loadMergedAppConfig());
        EXPECT_EQ(config.agreementText, QStringLiteral("local"));
    }
}

// Sets the flag as the load ends, so a test can see whether it is still running without awaiting
// it. The flag is held by reference and must outlive the task.
static QCoro::Task<AppConfig> loadNoting(bool& done) {
    auto config = co_await app::config::loadMergedAppConfig();
    done = true;
    co_return config;
}

TEST_F(ConfigLoadingTest, SlowServerIsGivenUpAfterTwoSeconds) {
    // In force before the load starts, so that its limit is measured on this clock and the test
    // does not wait two real seconds.
    platform::async::VirtualClock clock;
    const platform::async::ClockOverride useClock(clock);
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}, {"agreementText", "local"}});
    server.on(kCopyPath, QString(), Response::json(Json{{"agreementText", "late"}}).after(4000ms));
    bool done = false;
    auto loading = loadNoting(done);
    // Time is moved only after the request has arrived, when the load is known to be waiting for
    // the server.
    ASSERT_TRUE(server.waitForRequests(1));
    clock.advance(1999ms);
    // Runs the event loop for a moment, so that a load which ended too early would have set the
    // flag.
    QTest::qWait(20);
    EXPECT_FALSE(done);
    // 1999 ms and 1 ms make the full two seconds, and the load now falls back to the local value.
    // The 2 s added at the end bring the clock to 4000 ms, when the late answer is due.
    clock.advance(1ms);
    const auto config = testing_support::awaitTask(std::move(loading));
    EXPECT_EQ(config.agreementText, QStringLiteral("local"));
    clock.advance(2s);  // the late answer finds no one waiting
}

// A copy that keeps trickling in never trips the transfer time-out; before
// the limit stopped it, the download went on streaming after the load had
// given up on it.
TEST_F(ConfigLoadingTest, ACopyStillArrivingAtTheLimitIsAborted) {
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}, {"agreementText", "local"}});
    // Counts the chunks as the server produces them, and so shows whether the server is still
    // sending.
    auto written = std::make_shared<int>(0);
    server.on(kCopyPath, QString(), Response::trickling(100ms, [written] {
                  return [written] {
                      ++*written;
                      return QByteArray(" ");
                  };
              }));
    const auto config = testing_support::awaitTask(app::config::loadMergedAppConfig());
    EXPECT_EQ(config.agreementText, QStringLiteral("local"));
    const int atTheLimit = *written;
    // At one chunk per 100 ms, two seconds allow about 20; ten are enough to show that the copy
    // really was streaming.
    EXPECT_GE(atTheLimit, 10);
    // Long enough for about six more chunks. One is allowed for, as it may have been on its way
    // when the download stopped.
    QTest::qWait(600);
    EXPECT_LE(*written, atTheLimit + 1) << "the download kept streaming";
}

TEST_F(ConfigLoadingTest, ACopyPastItsCapIsNotTaken) {
    writeLocal(Json{{"apiUrl", platform::json::toStdString(server.url().toString())}, {"agreementText", "local"}});
    // The padding alone fills the cap, so the object in front of it takes the body over. Spaces
    // after an object are valid JSON, so size is the only reason to refuse it. The second answer
    // never ends.
    const QByteArray padding(app::config::kServerConfigCap, ' ');
    const Response answers[] = {Response::raw(R"({"agreementText":"served"})" + padding),
                                Response::endless(QByteArray(64 * 1024, ' '))};
    for (const auto& answer : answers) {
        server.on(kCopyPath, QString(), answer);
        QElapsedTimer timer;
        timer.start();
        const auto config = testing_support::awaitTask(app::config::loadMergedAppConfig());
        EXPECT_EQ(config.agreementText, QStringLiteral("local"));
        // Below the two-second limit, so it was the cap that ended the download and not the time.
        EXPECT_LT(timer.elapsed(), 1500);
    }
}

// A bad local file is an error, first when it is missing and then when it holds an array, whereas
// a bad server copy is just left out.
TEST_F(ConfigLoadingTest, MissingOrNonObjectLocalFileFailsTheLoad) {
    EXPECT_THROW((void)app::config::loadBundledConfigMap(), platform::Failure);
    writeLocal(QByteArray("[1,2]"));
    EXPECT_THROW((void)app::config::loadBundledConfigMap(), platform::Failure);
    EXPECT_THROW((void)testing_support::awaitTask(app::config::loadMergedAppConfig()), platform::Failure);
}

TEST_F(ConfigLoadingTest, ServerUrlOverrideStandsInForTheLocalAddress) {
    writeLocal(Json{{"agreementText", "local"}});
    server.on(kCopyPath, QString(), Response::json(Json{{"agreementText", "served"}}));
    // A blank override counts as none, and the local file names no address either.
    app::config::setServerUrlOverride(QStringLiteral("  "));
    EXPECT_FALSE(testing_support::awaitTask(app::config::loadLocalAppConfig()).apiUrl);
    app::config::setServerUrlOverride(server.url().toString());
    const auto config = testing_support::awaitTask(app::config::loadMergedAppConfig());
    EXPECT_EQ(config.apiUrl, server.url().toString());
    EXPECT_EQ(config.agreementText, QStringLiteral("served"));
    // TearDown puts back only the asset root, so the override is cleared here.
    app::config::setServerUrlOverride(std::nullopt);
}

// Runs without the fixture, and so reads from the default asset root.
TEST(BundledConfigTest, TheShippedFileHasNoServerAddress) {
    const auto config = AppConfig::fromMap(app::config::loadBundledConfigMap());
    EXPECT_FALSE(config.apiUrl);
}

}  // namespace

namespace {

// Needs at least two words: "AB_C" matches, while "AB", "AB_" and "A1_B" do not.
bool isUpperWordsJoinedByUnderscores(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]+(_[A-Z]+)+$"));
    return pattern.match(text).hasMatch();
}

// The console's confirmations ship as settings: no review phone of its own,
// and the two phrases in the project's form, which the server must hear
// back exactly.
TEST(BundledConfigTest, TheShippedFileHasTheConsolesPhrasesAndNoReviewPhone) {
    const auto config = AppConfig::fromMap(app::config::loadBundledConfigMap());
    EXPECT_EQ(config.reviewDemoDefaultPhone, QString());
    // Both must be present before the lines below look inside them.
    ASSERT_TRUE(config.reviewDemoConfirmPhrase && config.balanceCreditConfirmPhrase);
    // The lengths are pinned as well as the form, so a phrase that is reworded to another length
    // fails here.
    EXPECT_EQ(config.reviewDemoConfirmPhrase->size(), 27);
    EXPECT_EQ(config.balanceCreditConfirmPhrase->size(), 31);
    EXPECT_TRUE(isUpperWordsJoinedByUnderscores(*config.reviewDemoConfirmPhrase));
    EXPECT_TRUE(isUpperWordsJoinedByUnderscores(*config.balanceCreditConfirmPhrase));
}

}  // namespace
