/*
 * Feeds random and hand-picked broken locations to the parser, the return path functions, the
 * report target reader and the router, and checks rules that must hold for whatever comes in. The
 * free check functions take a parsed Location and test the pure functions; the fixture then
 * resolves the same text through the real routes under changing session states. Expected values
 * are mostly properties, such as a leading "/", because the input is not known in advance. The
 * random test stops at its first failing location and reports it.
 */
#include "app/router/app_redirect.h"
#include "app/router/auth_locations.h"
#include "app/router/report_target.h"
#include "platform/router/location.h"
#include "protocol/models/reports_crashes.h"
#include "router_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace router_test {
namespace {

using namespace app::router;
using platform::router::Location;

// Texts a location is made of: structure, escapes good and bad, non-ASCII.
const char* const kPieces[] = {
    "/", "/", "?", "&", "=", "+", "#", "%", "%2", "%2F", "%25", "%zz", "%FF", "%C3%28", "%E9%A2%98", "%ED%A0%80",
    "%00", "returnTo", "step", "sms", "type", "node", "intId", "nodeId", "path", "title", "-", "1", "12", " ",
    "phone-auth", "auth", "bind-phone", "pick-user-type", "admin", "crash", "learning", "data", "author", "students",
    "feedback", "report", "submit", "mindmap", "errata", "题", "é", "\t", "//", "..", "aabbccdd-1122-4334-8556-778899aabbcc",
};

// Draws one location from the generator it is given, so the text depends on how far that generator
// has advanced. Adding or removing a draw here changes each later location of the run.
QString randomLocation(std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> length(0, 24);
    QString text;
    // One draw in ten gives raw bytes, one in ten a deep path, and the other eight a chain of up
    // to 24 pieces from kPieces.
    switch (kind(random)) {
        case 0: {  // raw bytes, read as UTF-8 (broken sequences become replacement characters)
            QByteArray bytes;
            const int n = length(random);
            std::uniform_int_distribution<int> byte(0, 255);
            for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(byte(random)));
            text = QString::fromUtf8(bytes);
            break;
        }
        case 1: {  // a deep path
            std::uniform_int_distribution<int> depth(100, 3000);
            const int n = depth(random);
            // Each seventh segment is a lone "%", a malformed escape. With n = 100 that makes 15
            // of them, at i = 0, 7 and so on to 98, in a text of 200 characters; the longest path
            // has 6000.
            for (int i = 0; i < n; ++i) text += (i % 7 == 0) ? QStringLiteral("/%") : QStringLiteral("/a");
            break;
        }
        default: {
            // The bounds of this distribution are inclusive, hence the minus one: without it an
            // index one past the end of kPieces could be drawn.
            std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
            const int n = length(random);
            for (int i = 0; i < n; ++i) text += QString::fromUtf8(kPieces[piece(random)]);
            break;
        }
    }
    // A second, independent draw: in seven cases of ten a text without a leading "/" gets one, and
    // in the rest it stays relative or empty, so both forms are tried.
    if (kind(random) < 7 && !text.startsWith(u'/')) text.prepend(u'/');
    return text;
}

// Checks the rules for reading a return path, then writes the location into a sign-in location and
// parses that again. Both directions are covered for the same input.
void checkReturnPathRules(const Location& uri) {
    if (const auto path = sanitizeReturnTo(uri)) {
        EXPECT_TRUE(path->startsWith(u'/'));
        EXPECT_FALSE(path->startsWith(u"//"));
        EXPECT_FALSE(path->startsWith(u"/phone-auth"));
        EXPECT_NE(*path, u"/auth");
    }
    if (const auto resolved = resolveReturnTo(uri.path, uri)) EXPECT_TRUE(resolved->startsWith(u'/'));

    const QString target = withReturnTo(smsSignInLocation(), uri);
    const Location built = Location::parse(target);
    EXPECT_EQ(built.path, u"/phone-auth");
    EXPECT_EQ(built.values.value(u"step"), QStringLiteral("sms"));
    // These are the locations for which a signed-out session is sent to sign-in with a return
    // path. The excluded ones get another answer from the redirect, so comparing them with target
    // would fail.
    const bool guarded = !isAuthLocation(uri.path) && uri.path != u"/bind-phone" && uri.path != u"/update-required" &&
                         !redirectLegacyLoginPaths(uri);
    if (guarded) {
        // The redirect's own way of writing the signed-out answer is withReturnTo's.
        app::version::VersionGateResult allow;
        EXPECT_EQ(appRouterRedirect(uri, uri.path, allow, SignInSnapshot{}), target);
    }
    if (!isAuthLocation(uri.path)) {
        // The return path survives the encoder and the decoder unchanged.
        const QString expected = uri.hasQuery() ? uri.path + u'?' + *uri.rawQuery : uri.path;
        // A lone surrogate has no UTF-8 form and cannot come back from percent encoding unchanged,
        // so equality is asked for valid UTF-16 alone.
        if (expected.isValidUtf16()) EXPECT_EQ(built.values.value(u"returnTo"), expected);
    }
}

// A report target must be complete: the type node comes with a nodeId and spectrum with an intId.
// A nodeId must also print in lower case, whatever case the location used.
void checkReportTarget(const Location& uri) {
    const UgcReportTarget target = parseReportTarget(uri.values);
    using protocol::models::UgcReportTargetType;
    if (target.type == UgcReportTargetType::node) EXPECT_TRUE(target.nodeId.has_value());
    if (target.type == UgcReportTargetType::spectrum) EXPECT_TRUE(target.intId.has_value());
    if (target.nodeId) EXPECT_EQ(target.nodeId->toString(), target.nodeId->toString().toLower());
}

class BadLocationTest : public RouterFixture {
protected:
    // Every way the redirect can see the session, in turn.
    void setState(int state) {
        // States 0 to 5 cover the cases. The phone binding runs unknown, bound, not bound and
        // repeats. The role is known in states 0 to 2, as true, false, true, and unknown in 3 to
        // 5.
        status->phoneBoundValue = state % 3 == 0 ? std::nullopt : std::optional<bool>(state % 3 == 1);
        status->hasRoleValue = (state / 3) % 2 == 0 ? std::optional<bool>(state % 2 == 0) : std::nullopt;
    }
    // Resolves the location without navigating to it and, when build is set, also creates the last
    // page. The ASSERT leaves this method alone, so the caller goes on and has to look at
    // HasFailure itself.
    void checkRouting(const QString& location, bool build) {
        const auto resolution = router().resolve(location);
        ASSERT_FALSE(resolution.pages.empty());
        // A limit on the redirect chain: two rules that send a location back and forth would
        // exceed it.
        EXPECT_LE(resolution.redirects.size(), 6);
        const auto& entry = resolution.pages.back();
        if (!build) return;
        appRouter()->setScreenContainer(container.get());
        // A location that matches no route has no entry.route and gets the error page instead. The
        // pointer owns the page, so it is deleted before the next location is tried.
        std::unique_ptr<QWidget> page(entry.route ? entry.route->builder(entry.state)
                                                  : router().config().errorBuilder(entry.state));
        EXPECT_NE(page, nullptr) << location.left(200).toStdString();
    }
};

TEST_F(BadLocationTest, RandomBytesDeepPathsAndOddEscapesNeverBreakTheRoutes) {
    // A fixed seed makes a failure repeatable. The engine's numbers are set by the standard, but
    // the distributions are not, so another standard library may produce other texts.
    std::mt19937 random(20261221);
    signIn();
    for (int i = 0; i < 800; ++i) {
        const QString location = randomLocation(random);
        const Location uri = Location::parse(location);
        checkReturnPathRules(uri);
        checkReportTarget(uri);
        setState(i % 6);
        // Building pages is limited to each tenth location. Since i is then a multiple of 10, i %
        // 6 is 0, 4 or 2; the hand-picked test builds pages in all six states.
        checkRouting(location, i % 10 == 0);
        // The checks above do not name the location themselves, so it is added here, cut to 300
        // characters because a deep path can be far longer.
        if (HasFailure()) {
            ADD_FAILURE() << "at " << location.left(300).toStdString();
            return;
        }
    }
}

TEST_F(BadLocationTest, HandPickedOddLocationsEndSomewhereSound) {
    // A high surrogate followed by "/" instead of its low half: a QString can hold it, but it is
    // not valid UTF-16. The list below also has a low surrogate standing alone.
    const QString lone = QStringLiteral("/x?returnTo=") + QChar(0xD800) + QStringLiteral("/y");
    const std::vector<QString> locations = {
        QString(), QStringLiteral("?"), QStringLiteral("?returnTo=%2Fsearch"), QStringLiteral("#"),
        QStringLiteral("/#frag?returnTo=%2Fx"), QStringLiteral("/%"), QStringLiteral("/%%%"),
        QStringLiteral("/phone-auth?step=%"), QStringLiteral("/phone-auth?step=sms&step=%FF"),
        QStringLiteral("/learning/%"), QStringLiteral("/feedback/%zz"), QStringLiteral("/report/submit?type=node&nodeId=%"),
        QStringLiteral("/report/submit?") + QString(3000, u'&'), QStringLiteral("/") + QString(5000, u'/'),
        QStringLiteral("/admin/crash/%2F%2F"), lone, QString(1, QChar(0xDC00)),
        QStringLiteral("/data/author/1/students/1?displayName=%ED%A0%80"),
    };
    for (int state = 0; state < 6; ++state) {
        setState(state);
        for (const QString& location : locations) {
            checkReturnPathRules(Location::parse(location));
            checkReportTarget(Location::parse(location));
            checkRouting(location, true);
        }
    }
}

}  // namespace
}  // namespace router_test
