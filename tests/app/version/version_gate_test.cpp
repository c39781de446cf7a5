/*
 * Fixes the rules that lead from policy JSON and a version text to a verdict.
 * VersionPolicy::tryParse reads the fields, isVersionBelow compares two versions, and
 * evaluateVersionGate combines them with the rule for the platform, which these tests expect to be
 * macos. Most of this is plain input and output; only the provider test changes shared state, the
 * application version, and restores it. The recurring principle is that a version or policy that
 * cannot be read never blocks the user.
 */
#include "app/version/app_version.h"
#include "app/version/app_version_provider.h"
#include "platform/async/microtask.h"
#include "platform/state/container.h"

#include <QCoreApplication>
#include "app/version/config_version_gate.h"
#include "app/version/resume_watcher.h"
#include "app/version/sem_ver.h"
#include "app/version/version_gate.h"

#include <gtest/gtest.h>

namespace app::version {
namespace {

Json json(const char* text) { return platform::json::parse(std::string_view(text)); }

// Text that holds no policy reaches the gate as an empty optional, the same way a configuration
// without one does.
VersionGateResult gate(const char* policyJson, const char* current) {
    return evaluateVersionGate(VersionPolicy::tryParse(json(policyJson)), QString::fromUtf8(current));
}

TEST(VersionBelowTest, FollowsSemVerPrecedence) {
    struct Case {
        const char* a;
        const char* b;
        // False has three causes: equal, higher, or unreadable on either side.
        bool below;
    };
    // Build metadata is ignored, so "1.4.2+37" equals "1.4.2", while a pre-release ranks under its
    // release. Numeric parts compare as numbers (alpha.2 under alpha.10) and rank under textual
    // ones; text goes by ASCII, so "Z" precedes "a". The 20-digit part exceeds 64 bits and must
    // still compare correctly. "1.3.0" against "1.4" is false because "1.4" lacks its third number
    // and is unreadable, as are leading zeros and an empty pre-release.
    const Case cases[] = {
        {"1.9.9", "2.0.0", true},
        {"2.0.0", "2.0.0", false},
        {"1.10.0", "1.9.0", false},
        {"1.4.2+37", "1.4.2", false},
        {"1.4.2-beta", "1.4.2", true},
        {"1.4.2", "1.4.2-beta", false},
        {"1.0.0-alpha.2", "1.0.0-alpha.10", true},
        {"1.0.0-alpha", "1.0.0-alpha.1", true},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta", true},
        {"1.0.0-beta.11", "1.0.0-rc.1", true},
        {"1.0.0-Z", "1.0.0-a", true},
        {"1.0.0-99999999999999999999", "1.0.0-100000000000000000000", true},
        {" 1.0.0 ", "1.0.1", true},
        {"1.3.0", "1.4", false},
        {"", "1.0.0", false},
        {"abc", "1.0.0", false},
        {"01.0.0", "2.0.0", false},
        {"1.0.0-01", "2.0.0", false},
        {"1.0.0-", "2.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isVersionBelow(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.below) << c.a << " < " << c.b;
}

TEST(VersionPolicyTest, ReadsFieldsByTheTextRule) {
    // Blank text and null count as absent, numbers are taken as their text, and surrounding spaces
    // are trimmed from values and platform keys alike.
    const auto policy = VersionPolicy::tryParse(json(R"({
        "message": "   ", "minSupportedVersion": 2, "recommendedVersion": null,
        "platforms": {
            "  macos ": {"downloadPageUrl": " https://a/ ", "reloadRequired": "true", "sha256": 1.5},
            "": {"minSupportedVersion": "9.0.0"},
            "ios": "not a rule",
            "windows_zip": {"reloadRequired": false},
            "windows_zip ": {"reloadRequired": true}
        }})"));
    ASSERT_TRUE(policy);
    EXPECT_FALSE(policy->message);
    EXPECT_EQ(policy->minSupportedVersion, QStringLiteral("2"));
    EXPECT_FALSE(policy->recommendedVersion);
    // Five entries leave two: the empty key and the rule that is no object are dropped, and the
    // two spellings of windows_zip become one key after trimming.
    ASSERT_EQ(policy->platforms.size(), 2u);
    const auto& mac = policy->platforms.at(QStringLiteral("macos"));
    EXPECT_EQ(mac.downloadPageUrl, QStringLiteral("https://a/"));
    EXPECT_EQ(mac.sha256, QStringLiteral("1.5"));
    // The text "true" is not accepted as a boolean.
    EXPECT_FALSE(mac.reloadRequired);
    // Of two keys that trim to the same name, the later one holds.
    EXPECT_EQ(policy->platforms.at(QStringLiteral("windows_zip")).reloadRequired, true);
}

TEST(VersionPolicyTest, NothingToParseIsNoPolicy) {
    for (const char* value : {"{}", "[]", "\"1.0.0\"", "null", R"({"platforms": []})", R"({"message": ""})"})
        EXPECT_FALSE(VersionPolicy::tryParse(json(value))) << value;
    // A platform entry is enough to make a policy, even when its rule is empty; an object whose
    // fields all turn out absent is not.
    EXPECT_TRUE(VersionPolicy::tryParse(json(R"({"platforms": {"macos": {}}})")));
}

TEST(VersionGateTest, GivesEachVerdict) {
    struct Case {
        const char* policy;
        const char* current;
        VersionGateMode mode;
    };
    // A platform's own field goes before the general one: with 2.0.0 installed, the general 1.0.0
    // would pass but 3.0.0 for macos blocks, while the same rule under ios is ignored. A
    // recommended version without any minimum gives no prompt. An unreadable minimum ("1.4") or an
    // empty current version allows, but "0.0.0" is readable and is blocked.
    const Case cases[] = {
        {R"({"minSupportedVersion": "2.0.0"})", "1.9.9", VersionGateMode::hardBlock},
        {R"({"recommendedVersion": "2.0.0"})", "1.0.0", VersionGateMode::allow},
        {R"({"minSupportedVersion": "1.0.0", "platforms": {"macos": {"recommendedVersion": "1.5.0"}}})", "1.2.0",
         VersionGateMode::softPrompt},
        {R"({"minSupportedVersion": "1.0.0", "platforms": {"macos": {"minSupportedVersion": "3.0.0"}}})", "2.0.0",
         VersionGateMode::hardBlock},
        {R"({"minSupportedVersion": "1.0.0", "platforms": {"ios": {"minSupportedVersion": "3.0.0"}}})", "2.0.0",
         VersionGateMode::allow},
        {R"({"minSupportedVersion": "1.4.2"})", "1.4.2+37", VersionGateMode::allow},
        {R"({"minSupportedVersion": "1.4.2"})", "1.4.2-beta", VersionGateMode::hardBlock},
        {R"({"minSupportedVersion": "1.4"})", "0.0.1", VersionGateMode::allow},
        {R"({"minSupportedVersion": "2.0.0"})", "", VersionGateMode::allow},
        {R"({"minSupportedVersion": "2.0.0"})", "0.0.0", VersionGateMode::hardBlock},
        {R"({"platforms": {"macos": {}}})", "0.0.1", VersionGateMode::allow},
    };
    for (const auto& c : cases) {
        const auto result = gate(c.policy, c.current);
        EXPECT_EQ(result.mode, c.mode) << c.policy << " @ " << c.current;
        // The policy is present exactly when the verdict is not allow, so code handling a prompt
        // or a block can rely on it.
        EXPECT_EQ(result.policy.has_value(), c.mode != VersionGateMode::allow) << c.policy;
        // The version comes back as it was given, "+37" included; the comparison does not rewrite
        // it.
        EXPECT_EQ(result.currentVersion, QString::fromUtf8(c.current));
    }
}

TEST(VersionGateTest, ResolvedPolicyCarriesDefaultsAndTheRule) {
    const auto blocked = gate(R"({"minSupportedVersion": "2.0.0", "message": " "})", "1.9.9");
    ASSERT_TRUE(blocked.policy);
    EXPECT_EQ(blocked.policy->message, QString::fromUtf8(kDefaultBlockedMessage));
    // No recommended version was given, so the minimum stands in for it.
    EXPECT_EQ(blocked.policy->recommendedVersion, QStringLiteral("2.0.0"));
    EXPECT_EQ(blocked.policy->platformKey, QStringLiteral("macos"));

    const auto prompted = gate(R"({"minSupportedVersion": "1.0.0", "message": "请更新",
        "platforms": {"macos": {"recommendedVersion": "1.5.0", "sparkleFeedUrl": "https://feed/"}}})",
                               "1.2.0");
    ASSERT_TRUE(prompted.policy);
    EXPECT_EQ(prompted.policy->message, QStringLiteral("请更新"));
    // The platform's rule travels with the verdict, which is how the code starting an update gets
    // its addresses.
    EXPECT_EQ(prompted.policy->rule.sparkleFeedUrl, QStringLiteral("https://feed/"));
}

TEST(VersionGateTest, ReadsThePolicyTheConfigurationCarries) {
    app::config::AppConfig config;
    // Without a policy even 0.0.1 is allowed.
    EXPECT_EQ(evaluateVersionGate(config, QStringLiteral("0.0.1")).mode, VersionGateMode::allow);
    config.versionPolicy = VersionPolicy::tryParse(json(R"({"minSupportedVersion": "1.0.0"})"));
    EXPECT_EQ(evaluateVersionGate(config, QStringLiteral("0.0.1")).mode, VersionGateMode::hardBlock);
}

TEST(AppVersionTest, CutsBuildMetadataAndFallsBack) {
    EXPECT_EQ(appVersionText(QStringLiteral(" 2.1.0+15 ")), QStringLiteral("2.1.0"));
    EXPECT_EQ(appVersionText(QStringLiteral("")), QStringLiteral("0.0.0"));
    // Nothing is left once the metadata is cut, so the fallback applies as it does for empty text.
    EXPECT_EQ(appVersionText(QStringLiteral("+15")), QStringLiteral("0.0.0"));
}

TEST(AppVersionTest, TheProviderReadsTheApplicationVersionAgainAfterAnInvalidation) {
    // The application version belongs to the whole process, so it is kept here and restored at the
    // end.
    const QString original = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0+15"));
    platform::state::Container container;
    auto subscription = container.listen(appVersionProvider, [](const platform::state::AsyncValue<QString>&) {});
    // The provider computes its value asynchronously. Microtasks and pending events both get a
    // turn, because value() below reads without waiting.
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(container.read(appVersionProvider).value(), QStringLiteral("2.1.0"));
    QCoreApplication::setApplicationVersion(QString());
    // Setting the application version does not notify the provider, so its cached value has to be
    // invalidated by hand.
    container.invalidate(appVersionProvider);
    platform::async::drainMicrotasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(container.read(appVersionProvider).value(), QStringLiteral("0.0.0"));
    QCoreApplication::setApplicationVersion(original);
}

// Counts changes into Active from another state. Of the four Active calls the third directly
// follows another Active and is skipped, which leaves 3; Inactive, Hidden and Suspended each make
// the next Active count, and two of them in a row still give one return.
TEST(ResumeWatcherTest, OnlyAReturnToActiveCounts) {
    int resumed = 0;
    ResumeWatcher watcher([&] { ++resumed; });
    watcher.applicationStateChanged(Qt::ApplicationInactive);
    watcher.applicationStateChanged(Qt::ApplicationActive);
    watcher.applicationStateChanged(Qt::ApplicationInactive);
    watcher.applicationStateChanged(Qt::ApplicationHidden);
    watcher.applicationStateChanged(Qt::ApplicationActive);
    watcher.applicationStateChanged(Qt::ApplicationActive);
    watcher.applicationStateChanged(Qt::ApplicationSuspended);
    watcher.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(resumed, 3);
}

}  // namespace
}  // namespace app::version
