/*
 * Checks the account rules with tables of inputs and expected results: password strength,
 * half-width clean-up, policy and video addresses, font lists, report queries and where sign-in
 * leads next. Each test builds its own values and calls the functions directly, so no test relies
 * on another having run. Loops use EXPECT, so one failing row does not hide the rows after it,
 * while ASSERT stands where later lines need the value just tested. An empty optional stands for
 * "none" in results, and for "not known yet" in the sign-in inputs.
 */
#include "account/auth_navigation.h"
#include "account/help_video_links.h"
#include "account/password_input_formatter.h"
#include "account/password_rule_evaluation.h"
#include "account/platform_font_config.h"
#include "account/privacy_policy_url.h"
#include "account/ugc_report_query.h"
#include "app/router/report_target.h"
#include "protocol/models/reports_crashes.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace account {
namespace {

using platform::router::Location;

// --- Password rules ---

TEST(AccountPasswordRulesTest, EachRuleByTable) {
    // The expected flags are positional: the first is the minimum length, the second an upper-case
    // letter, the fifth a symbol and the last half-width only. "Ab1!" fails just the first and
    // "abcdef1!" just the second. The flags are filled by position, so reordering the members of
    // PasswordRuleChecks would change what these rows mean and still compile.
    struct Case {
        const char16_t* password;
        PasswordRuleChecks expected;
    };
    // A full-width mark fails two rules at once: "Abcdef1！" has neither a symbol that counts nor
    // half-width text throughout. Adding "题" to a good password costs only the last flag. Eight
    // spaces are long enough and half-width but meet nothing else.
    const Case cases[] = {
        {u"Abcdef1!", {true, true, true, true, true, true}},
        {u"Abcdefg1", {true, true, true, true, false, true}},
        {u"abcdef1!", {true, false, true, true, true, true}},
        {u"Abc def1!", {true, true, true, true, true, true}},  // a space is half-width, not a symbol
        {u"Ab1!", {false, true, true, true, true, true}},
        {u"Abcdef1！", {true, true, true, true, false, false}},  // full-width "！" is not half-width
        {u"Abcdef1!题", {true, true, true, true, true, false}},
        {u"        ", {true, false, false, false, false, true}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordRuleEvaluation::evaluate(QString::fromUtf16(c.password)), c.expected)
            << QString::fromUtf16(c.password).toStdString();
    }
    // The state before any input is fixed separately from the table, since initial() is a function
    // of its own and not a result of evaluate().
    EXPECT_EQ(PasswordRuleChecks::initial(), (PasswordRuleChecks{.halfWidthOnly = true}));
    EXPECT_FALSE(PasswordRuleChecks::initial().allMet());
}

TEST(AccountPasswordRulesTest, LengthCountsUtf16CodeUnits) {
    // Seven characters, one of them outside the BMP: eight code units.
    const QString text = QStringLiteral("Ab1!xy") + QString::fromUcs4(U"\U0001F600");
    // The checks below mean something only at this length: six plain characters plus a surrogate
    // pair of two units. ASSERT ends the test if the literal was built otherwise.
    ASSERT_EQ(text.size(), 8);
    const auto checks = PasswordRuleEvaluation::evaluate(text);
    EXPECT_TRUE(checks.minimumLength);
    // Both halves of the pair lie outside the half-width range, so a character may help to reach
    // the length and still break this rule.
    EXPECT_FALSE(checks.halfWidthOnly);
}

TEST(AccountPasswordRulesTest, NormalizeHalfWidthMapsFullWidthFormsAndDropsTheRest) {
    // The full-width forms U+FF01 to U+FF5E lie 0xFEE0 above their ASCII partners, so "Ａ" (U+FF21)
    // becomes U+0041, "A". "！" and "～" are the two ends of that range; the "b" is already
    // half-width and stays.
    EXPECT_EQ(normalizeHalfWidth(u"ＡｂＣ１！～"), "AbC1!~");
    EXPECT_EQ(normalizeHalfWidth(u"a题b"), "ab");
    // The space is kept, but tab and line feed are removed, not turned into spaces, so "b" and "c"
    // end up side by side.
    EXPECT_EQ(normalizeHalfWidth(u"a b\tc\n"), "a bc");
    // Both surrogates have to go together; one left behind would make the string invalid UTF-16.
    EXPECT_EQ(normalizeHalfWidth(QStringLiteral("x") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("y")), "xy");
    // U+3000 (ideographic space) is outside the mapped range and goes.
    EXPECT_EQ(normalizeHalfWidth(u"a\u3000b"), "ab");
    EXPECT_EQ(normalizeHalfWidth(u""), "");
}

TEST(AccountPasswordRulesTest, FormatterKeepsTheCursorAfterTheLastKeptCharacter) {
    // A value is the text and the two ends of its selection; equal ends are a plain cursor.
    // Offsets count UTF-16 units, as QString does.
    struct Case {
        TextEditValue next;
        TextEditValue expected;
    };
    const TextEditValue old{QStringLiteral("ab"), 2, 2};
    // A new offset equals the number of characters kept before the old one. In "题a题b" the
    // selection 1 to 4 has nothing kept before its start and "ab" before its end, giving 0 to 2.
    // In "a题" the offsets -3 and 9 are first clamped to 0 and 2, then become 0 and 1. With the
    // surrogate pair, offset 3 has only "a" kept before it, hence 1.
    const Case cases[] = {
        // Already half-width: passes as it is, selection and all.
        {{QStringLiteral("abc"), 1, 3}, {QStringLiteral("abc"), 1, 3}},
        // A full-width letter typed at the end.
        {{QStringLiteral("abＣ"), 3, 3}, {QStringLiteral("abC"), 3, 3}},
        // A pasted Chinese word in the middle: the cursor stays after "ab".
        {{QStringLiteral("ab题目cd"), 4, 4}, {QStringLiteral("abcd"), 2, 2}},
        // A selection over dropped and kept characters.
        {{QStringLiteral("题a题b"), 1, 4}, {QStringLiteral("ab"), 0, 2}},
        // Offsets out of range are clamped first.
        {{QStringLiteral("a题"), -3, 9}, {QStringLiteral("a"), 0, 1}},
        // A surrogate pair goes as one code point.
        {{QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b"), 3, 3},
         {QStringLiteral("ab"), 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordInputFormatter::formatEditUpdate(old, c.next), c.expected) << c.next.text.toStdString();
    }
}

// --- Privacy policy address ---

TEST(AccountPrivacyPolicyUrlTest, OnlyWebAddressesWithAHost) {
    // The policy address is trimmed and, when relative, resolved against the support address, so
    // each of the two can make the result unusable.
    struct Case {
        std::optional<QString> policy;
        std::optional<QString> support;
        std::optional<QString> expected;
    };
    // A relative name replaces what follows the last slash of the base path: "privacy.html" on
    // "/help/" gives "/help/privacy.html", while "/legal/privacy" replaces the whole path. An
    // empty policy must be refused before resolving, because an empty reference would resolve to
    // the support page itself. A relative policy on a file or mail address gives none, as does a
    // web scheme without a host.
    const Case cases[] = {
        {QStringLiteral(" https://example.com/privacy "), std::nullopt, QStringLiteral("https://example.com/privacy")},
        {QStringLiteral("http://example.com/p"), QStringLiteral("https://s.example.com/"),
         QStringLiteral("http://example.com/p")},
        {QStringLiteral("privacy.html"), QStringLiteral("https://s.example.com/help/"),
         QStringLiteral("https://s.example.com/help/privacy.html")},
        {QStringLiteral("/legal/privacy"), QStringLiteral(" https://s.example.com/help/ "),
         QStringLiteral("https://s.example.com/legal/privacy")},
        {QStringLiteral("privacy.html"), std::nullopt, std::nullopt},
        {QStringLiteral("privacy.html"), QStringLiteral("   "), std::nullopt},
        {QStringLiteral(""), QStringLiteral("https://s.example.com/"), std::nullopt},
        {std::nullopt, QStringLiteral("https://s.example.com/"), std::nullopt},
        // What the server's part of the configuration must not open.
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("https://s.example.com/"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("https://s.example.com/"), std::nullopt},
        {QStringLiteral("//evil.example/p"), QStringLiteral("file:///srv/"), std::nullopt},
        {QStringLiteral("privacy.html"), QStringLiteral("file:///srv/docs/"), std::nullopt},
        {QStringLiteral("privacy.html"), QStringLiteral("mailto:help@example.com"), std::nullopt},
        {QStringLiteral("https:///nohost"), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        app::config::AppConfig config;
        config.privacyPolicyUrl = c.policy;
        config.supportUrl = c.support;
        // The "(none)" text keeps a missing address apart from an empty one in the failure
        // message.
        EXPECT_EQ(resolvePrivacyPolicyUrl(config), c.expected)
            << c.policy.value_or("(none)").toStdString() << " / " << c.support.value_or("(none)").toStdString();
    }
}

// --- Help-topic video links ---

TEST(AccountHelpVideoLinksTest, PlayableAddressesByTable) {
    struct Case {
        const char* url;
        bool playable;
    };
    // The ending is looked for in the path alone and in either case: ".MP4" before a query and
    // fragment counts, "watch?file=a.mp4" does not. The two rows with "full_v" and digits are
    // refused although scheme, host and ending fit, whether the mark is in a folder or in the file
    // name, and in either case.
    const Case cases[] = {
        {"https://cdn.example.com/v/intro.MP4?sig=abc#t=3", true},
        {" http://cdn.example.com/a.m4v ", true},
        {"https://cdn.example.com/a.mp4.html", false},
        {"https://cdn.example.com/watch?file=a.mp4", false},
        {"ftp://cdn.example.com/a.mp4", false},
        {"https:///a.mp4", false},
        {"/local/a.mp4", false},
        {"https://cdn.example.com/FULL_V20260807/a.mp4", false},
        {"https://cdn.example.com/a_full_v20260713.mp4", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlayableHelpVideoUrl(QString::fromUtf8(c.url)), c.playable) << c.url;
}

TEST(AccountHelpVideoLinksTest, FirstPlayableBrowserLinkInListOrder) {
    using namespace protocol::models;
    // Label and sort order are the same for all links, so only channel, address and position in
    // the list can decide the choice.
    const auto link = [](HelpLinkChannel channel, const char* url) {
        return HelpTopicPublicLink::create(
            {.channel = channel, .label = QStringLiteral("l"), .url = QString::fromUtf8(url), .sortOrder = 0});
    };
    // The first link has a playable ending but the wrong channel, the second the right channel but
    // a page address. The third is the first to meet both conditions, and the fourth must not
    // replace it.
    const auto topic = HelpTopicPublicConfig::create(
        {.topicKey = QStringLiteral("home.user_type"),
         .title = QStringLiteral("t"),
         .sortOrder = 0,
         .updatedAt = protocol::Timestamp(),
         .links = std::vector<Ptr<HelpTopicPublicLink>>{
             link(HelpLinkChannel::bilibili, "https://b.example.com/a.mp4"),
             link(HelpLinkChannel::browser, "https://cdn.example.com/page.html"),
             link(HelpLinkChannel::browser, "  https://cdn.example.com/one.mp4  "),
             link(HelpLinkChannel::browser, "https://cdn.example.com/two.mp4")}});
    const auto first = firstPlayableBrowserLink(*topic);
    // The next line dereferences the link, so a missing one has to end the test here.
    ASSERT_TRUE(first);
    // The link comes back unchanged, with its outer spaces; only the address made from it below is
    // trimmed.
    EXPECT_EQ(first->url(), "  https://cdn.example.com/one.mp4  ");
    EXPECT_EQ(playableHelpVideoUrl(*topic), QStringLiteral("https://cdn.example.com/one.mp4"));

    // The address would be playable, so the channel alone accounts for the empty results.
    const auto none = HelpTopicPublicConfig::create(
        {.topicKey = QStringLiteral("k"), .title = QStringLiteral("t"), .sortOrder = 0,
         .updatedAt = protocol::Timestamp(),
         .links = std::vector<Ptr<HelpTopicPublicLink>>{link(HelpLinkChannel::douyin, "https://d.example.com/a.mp4")}});
    EXPECT_FALSE(firstPlayableBrowserLink(*none));
    EXPECT_EQ(playableHelpVideoUrl(*none), std::nullopt);
}

// --- Font step ---

TEST(AccountFontStepTest, SpecificBeforeGenericStyleBeforeConfiguration) {
    const auto config = PlatformFontConfig::current();
    struct Case {
        FontFamilies style;
        FontFamilies expected;
    };
    // Written out here instead of being read from the configuration, so that a change to the
    // configured list shows up as a failure.
    const QStringList configured{"PingFang SC", "Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans SC"};
    // In the first row the trimmed "sans-serif" moves behind the configured families, since a
    // generic family placed earlier would be used before them. In the second, "pingfang sc" keeps
    // its spelling and place and suppresses the configured entry that differs only in case, while
    // "Monospace" goes behind the specific names. Blank entries disappear.
    const Case cases[] = {
        {{QStringLiteral("Inter"), QStringList{"Roboto", "  sans-serif "}},
         {QStringLiteral("Inter"), QStringList{"Roboto"} + configured + QStringList{"sans-serif"}}},
        {{std::nullopt, QStringList{"pingfang sc", "Monospace"}},
         {std::nullopt, QStringList{"pingfang sc", "Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans SC", "Monospace",
                                    "sans-serif"}}},
        {{QStringLiteral("Inter"), std::nullopt}, {QStringLiteral("Inter"), configured + QStringList{"sans-serif"}}},
        {{std::nullopt, QStringList{"", "  ", "serif"}},
         {std::nullopt, configured + QStringList{"serif", "sans-serif"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(mergeFontFallbacks(c.style, config), c.expected);

    // A configuration with a family of its own wins over the style's, and an
    // empty result is stored as none.
    const PlatformFontConfig own{QStringLiteral("Noto Sans SC"), {}};
    // The blank fallback is dropped and the configuration adds none, so the list is empty. No
    // "sans-serif" is added in this case.
    EXPECT_EQ(mergeFontFallbacks({QStringLiteral("Inter"), QStringList{" "}}, own),
              (FontFamilies{QStringLiteral("Noto Sans SC"), std::nullopt}));
    // Names are trimmed before they are compared without regard to case, and the first spelling
    // wins: "a" and "b " fall to "A" and "B".
    EXPECT_EQ(dedupeFontFamilies({" A ", "a", "B", "", "b "}), (QStringList{"A", "B"}));

    // A kit theme keeps its own family first and takes the fallbacks after.
    platform::ui::Theme theme;
    theme.fontFamilies = QStringList{"Inter", "Noto Sans CJK SC", "sans-serif"};
    // The configured family the theme already names stays in second place and is not added again;
    // "sans-serif" moves to the end.
    EXPECT_EQ(withPlatformFonts(theme).fontFamilies,
              (QStringList{"Inter", "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", "Noto Sans SC", "sans-serif"}));
}

// --- Report target query ---

TEST(AccountReportTargetQueryTest, QueryByTableAndReadBackByTheRouter) {
    using app::router::UgcReportTarget;
    using protocol::models::UgcReportTargetType;
    const auto node = protocol::Uuid::parse(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    struct Case {
        UgcReportTarget target;
        const char* query;
    };
    // Missing and blank fields are left out and the rest are trimmed. Form encoding writes the
    // inner space as "+", and "&" and "=" in a title must be escaped, or "t&x=1" would be read
    // back as a title "t" and a separate parameter "x".
    const Case cases[] = {
        {UgcReportTarget::general(), "type=general"},
        {{UgcReportTargetType::spectrum, 12, std::nullopt, QStringLiteral(" /library/12 "), QStringLiteral("   ")},
         "type=spectrum&intId=12&path=%2Flibrary%2F12"},
        {{UgcReportTargetType::node, std::nullopt, node, std::nullopt, QStringLiteral(" 题 目 ")},
         "type=node&nodeId=0f8fad5b-d9cb-469f-a165-70867728950e&title=%E9%A2%98+%E7%9B%AE"},
        {{UgcReportTargetType::spectrumProduct, -3, std::nullopt, QString(), QStringLiteral("t&x=1")},
         "type=spectrumProduct&intId=-3&title=t%26x%3D1"},
    };
    for (const auto& c : cases) {
        const auto query = toQuery(c.target);
        EXPECT_EQ(platform::router::buildLocation(u"/report/submit", query),
                  QStringLiteral("/report/submit?") + QString::fromUtf8(c.query));
        // Writing the query loses outer spaces and blank texts, so reading it back cannot give the
        // original target. This copy makes the same changes to path and title first.
        auto trimmed = c.target;
        const auto blankToNone = [](std::optional<QString>& text) {
            if (text && text->trimmed().isEmpty()) text.reset();
            if (text) text = text->trimmed();
        };
        blankToNone(trimmed.path);
        blankToNone(trimmed.title);
        EXPECT_EQ(app::router::parseReportTarget(platform::router::QueryValues::parse(query.toQueryString())), trimmed)
            << c.query;
    }
}

// --- Return paths and next locations ---

TEST(AccountReturnPathTest, ReturnToValuesOfTheGate) {
    struct Case {
        const char* returnTo;  // as it stands in the location
        std::optional<QString> expected;
    };
    // The value is decoded once and then judged. "//elsewhere" starts with a slash but would name
    // another host, and "mindmap/12" has no leading slash. "/auth" must match as a whole, so
    // "/authors" and "/auth?x=1" are accepted.
    const Case cases[] = {
        {"%2Fmindmap%2F12", QStringLiteral("/mindmap/12")},
        {"%2F%2Felsewhere", std::nullopt},
        {"%2Fphone-auth%3Fstep%3Dsms", std::nullopt},
        {"%2Fauth", std::nullopt},
        {"mindmap%2F12", std::nullopt},
        {"%2Fauthors", QStringLiteral("/authors")},
        {"%2Fauth%3Fx%3D1", QStringLiteral("/auth?x=1")},
    };
    for (const auto& c : cases) {
        const auto uri = Location::parse(QStringLiteral("/phone-auth?step=sms&returnTo=") + QString::fromUtf8(c.returnTo));
        EXPECT_EQ(app::router::sanitizeReturnTo(uri), c.expected) << c.returnTo;
    }
    // A huge value is read, not refused for its size, and costs no more than
    // its length.
    const QString huge = QStringLiteral("/search?q=") + QString(200'000, u'x');
    // The query writer does the escaping; mid(2) cuts off its "v=" and leaves just the encoded
    // value to put behind "returnTo=".
    const auto uri = Location::parse(QStringLiteral("/x?returnTo=") +
                                     platform::router::QueryValues{{QStringLiteral("v"), huge}}.toQueryString().mid(2));
    EXPECT_EQ(app::router::sanitizeReturnTo(uri), huge);
    // "/bind-phone" without a return path: binding ends at "/".
    EXPECT_EQ(app::router::resolveReturnTo(u"/bind-phone", Location::parse(u"/bind-phone")), std::nullopt);
    // A page outside the sign-in flow is its own return path, query included.
    EXPECT_EQ(app::router::resolveReturnTo(u"/mindmap/12", Location::parse(u"/mindmap/12?tab=2")),
              QStringLiteral("/mindmap/12?tab=2"));
}

TEST(AccountReturnPathTest, NextLocationAfterAuthTestsTheBindingBeforeTheRole) {
    struct Case {
        std::optional<bool> hasRole;
        std::optional<bool> phoneBound;
        const char* path;
        const char* location;
        std::optional<QString> expected;
    };
    // An unbound phone decides first. After that, an unknown role or binding gives no location, so
    // the user is not moved on a guess. A known missing role leads to the choice of user type,
    // with the return path encoded again. With both settled the return path itself is the target,
    // or "/" when it is missing or not acceptable.
    const Case cases[] = {
        {true, false, "/phone-auth", "/phone-auth?step=sms&returnTo=%2Fsearch",
         QStringLiteral("/bind-phone?returnTo=%2Fsearch")},
        // An unbound phone goes to binding even while the role is unknown.
        {std::nullopt, false, "/phone-auth", "/phone-auth?step=sms", QStringLiteral("/bind-phone")},
        {true, std::nullopt, "/phone-auth", "/phone-auth?step=sms&returnTo=%2Fsearch", std::nullopt},
        {std::nullopt, true, "/phone-auth", "/phone-auth?step=sms&returnTo=%2Fsearch", std::nullopt},
        {false, true, "/phone-auth", "/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1",
         QStringLiteral("/pick-user-type?returnTo=%2Fmindmap%2F12%3Fx%3D1")},
        {true, true, "/phone-auth", "/phone-auth?step=password&returnTo=%2Fsearch", QStringLiteral("/search")},
        {true, true, "/phone-auth", "/phone-auth?step=password", QStringLiteral("/")},
        {true, true, "/bind-phone", "/bind-phone", QStringLiteral("/")},
        {true, true, "/phone-auth", "/phone-auth?returnTo=%2F%2Fevil.example", QStringLiteral("/")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextLocationAfterAuth(c.hasRole, c.phoneBound, QString::fromUtf8(c.path),
                                        Location::parse(QString::fromUtf8(c.location))),
                  c.expected)
            << c.location;
    }
}

TEST(AccountReturnPathTest, StepLinksKeepOnlyAnAcceptableReturnPath) {
    using app::router::PhoneFlowScreen;
    // Only the step is exchanged; the return path keeps its own query because "?" and "=" stay
    // encoded.
    EXPECT_EQ(phoneFlowLocationKeepingReturnTo(Location::parse(u"/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1"),
                                               PhoneFlowScreen::passwordLogin),
              "/phone-auth?step=password&returnTo=%2Fmindmap%2F12%3Fx%3D1");
    // A refused return path is dropped without blocking the change of step.
    EXPECT_EQ(phoneFlowLocationKeepingReturnTo(Location::parse(u"/phone-auth?step=sms&returnTo=%2F%2Fevil"),
                                               PhoneFlowScreen::passwordReset),
              "/phone-auth?step=reset");
    // "%25" decodes to "%", leaving "/a%zz", in which "%zz" is not a valid escape, so this path is
    // dropped too.
    EXPECT_EQ(phoneFlowLocationKeepingReturnTo(Location::parse(u"/phone-auth?step=password&returnTo=%2Fa%25zz"),
                                               PhoneFlowScreen::smsLogin),
              "/phone-auth?step=sms");
    EXPECT_EQ(phoneFlowLocationKeepingReturnTo(Location::parse(u"/phone-auth"), PhoneFlowScreen::passwordSetup),
              "/phone-auth?step=setup");
}

TEST(AccountReturnPathTest, ThePageChoosesItsStepExactly) {
    using app::router::PhoneFlowScreen;
    struct Case {
        const char* location;
        PhoneFlowScreen step;
    };
    // The position of the step among the parameters does not matter, but its spelling does:
    // "Password" with a capital, an empty value and a missing one all fall back to the SMS step.
    const Case cases[] = {
        {"/phone-auth?step=password", PhoneFlowScreen::passwordLogin},
        {"/phone-auth?step=reset&returnTo=%2Fx", PhoneFlowScreen::passwordReset},
        {"/phone-auth?returnTo=%2Fx&step=setup", PhoneFlowScreen::passwordSetup},
        {"/phone-auth?step=sms", PhoneFlowScreen::smsLogin},
        {"/phone-auth?step=Password", PhoneFlowScreen::smsLogin},
        {"/phone-auth?step=", PhoneFlowScreen::smsLogin},
        {"/phone-auth", PhoneFlowScreen::smsLogin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phoneFlowScreenOf(Location::parse(QString::fromUtf8(c.location))), c.step) << c.location;
    }
}

}  // namespace
}  // namespace account
