/*
 * Checks how sign-in locations are written and how the return path inside them is read back. The
 * writers put a path into the returnTo query value in form encoding; sanitizeReturnTo decodes that
 * value twice and then accepts or refuses it, and resolveReturnTo falls back to the blocked
 * location when there is no accepted value. The last test covers the three-way role answer taken
 * from a user or from its loading state. The tests share no state, so each can run alone.
 */
#include "app/router/auth_locations.h"

#include "protocol/models/people.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace app::router {
namespace {

using platform::router::Location;

TEST(RouterAuthLocationsTest, SignInLocationsCarryTheStepAndAnEncodedReturnPath) {
    EXPECT_EQ(location(PhoneFlowScreen::smsLogin), "/phone-auth?step=sms");
    EXPECT_EQ(smsSignInLocation(), "/phone-auth?step=sms");
    EXPECT_EQ(location(PhoneFlowScreen::passwordLogin, QStringLiteral("/search")),
              "/phone-auth?step=password&returnTo=%2Fsearch");
    // A null QString counts as no return path: the result has no returnTo key at all, not an empty
    // one.
    EXPECT_EQ(location(PhoneFlowScreen::passwordReset, QString()), "/phone-auth?step=reset");
    // Form encoding of the value: the space becomes "+", "~", "-", "." and "_" stay as they are,
    // and "题" is written as its three UTF-8 bytes E9 A2 98.
    EXPECT_EQ(location(PhoneFlowScreen::passwordSetup, QStringLiteral("/a b~-._?x=题")),
              "/phone-auth?step=setup&returnTo=%2Fa+b~-._%3Fx%3D%E9%A2%98");
    EXPECT_EQ(bindPhoneLocation(), "/bind-phone");
    EXPECT_EQ(bindPhoneLocation(QString()), "/bind-phone");
    EXPECT_EQ(bindPhoneLocation(QStringLiteral("/search")), "/bind-phone?returnTo=%2Fsearch");
    // The "?" and "=" of the inner path must be escaped as %3F and %3D. Left bare, an "&" or "="
    // in it would be read as part of the outer query, and the return path would be cut short.
    EXPECT_EQ(pickUserTypeLocation(QStringLiteral("/mindmap/12?x=1")), "/pick-user-type?returnTo=%2Fmindmap%2F12%3Fx%3D1");
    EXPECT_EQ(pickUserTypeLocation(std::nullopt), "/pick-user-type");
}

// stepName and phoneFlowScreenOfStep must stay inverse to each other for these four screens. A
// screen given a new name in one of them and not in the other fails here.
TEST(RouterAuthLocationsTest, StepNamesReadBackExactly) {
    for (const auto screen : {PhoneFlowScreen::smsLogin, PhoneFlowScreen::passwordLogin,
                              PhoneFlowScreen::passwordReset, PhoneFlowScreen::passwordSetup}) {
        EXPECT_EQ(phoneFlowScreenOfStep(stepName(screen)), screen);
    }
    // Reading is exact: no case folding, no trimming, and an unknown or empty step gives nullopt
    // instead of a default screen.
    EXPECT_EQ(phoneFlowScreenOfStep(u"SMS"), std::nullopt);
    EXPECT_EQ(phoneFlowScreenOfStep(u" sms"), std::nullopt);
    EXPECT_EQ(phoneFlowScreenOfStep(u""), std::nullopt);
}

TEST(RouterAuthLocationsTest, OnlyTheTwoSignInPathsAreAuthLocations) {
    EXPECT_TRUE(isAuthLocation(u"/auth"));
    EXPECT_TRUE(isAuthLocation(u"/phone-auth"));
    // The whole path is compared, not its beginning, so a longer path, another case or a trailing
    // slash does not count. sanitizeReturnTo is stricter about "/phone-auth", which it refuses as
    // a prefix.
    EXPECT_FALSE(isAuthLocation(u"/auth/other"));
    EXPECT_FALSE(isAuthLocation(u"/Auth"));
    EXPECT_FALSE(isAuthLocation(u"/bind-phone"));
    EXPECT_FALSE(isAuthLocation(u"/phone-auth/"));
}

// One row: a location as UTF-8 text and the return path it must give, where nullopt means that
// none is accepted.
struct SanitizeCase {
    const char* location;
    std::optional<QString> expected;
};

// Each value goes through two decodings before the rules look at it. For
// "%252Fsearch%253Fq%253D%2525" the query parser gives "%2Fsearch%3Fq%3D%25" and the second step
// "/search?q=%". The result must start with one "/", not two, must not be "/auth" and must not
// start with "/phone-auth", which also rules out "/phone-authority".
TEST(RouterAuthLocationsTest, SanitizeKeepsOnlyPathsOfThisProgramOutsideSignIn) {
    const SanitizeCase cases[] = {
        {"/phone-auth?returnTo=%2Fsearch", QStringLiteral("/search")},
        {"/x?returnTo=%2Fmindmap%2F12%3Fx%3D1", QStringLiteral("/mindmap/12?x=1")},
        // Decoded twice: an escape inside the value is read once more.
        {"/x?returnTo=%252Fsearch%253Fq%253D%2525", QStringLiteral("/search?q=%")},
        {"/x?returnTo=%25252Fsearch", std::nullopt},  // twice decoded it is still "%2Fsearch"
        {"/x?returnTo=%2Fa%2520b", QStringLiteral("/a b")},
        // The second decoding keeps a "+" as it is.
        {"/x?returnTo=%2Fa%2Bb", QStringLiteral("/a+b")},
        {"/x?returnTo=%2Fa+b", QStringLiteral("/a b")},
        {"/x?returnTo=%2Fauth%2Fother", QStringLiteral("/auth/other")},
        {"/x?returnTo=%2F", QStringLiteral("/")},
        {"/x?returnTo=", std::nullopt},
        {"/x", std::nullopt},
        {"/x?returnTo=search", std::nullopt},
        {"/x?returnTo=%2F%2Fhost%2Fx", std::nullopt},
        {"/x?returnTo=%2Fauth", std::nullopt},
        {"/x?returnTo=%2Fphone-auth%3Fstep%3Dpassword", std::nullopt},
        {"/x?returnTo=%2Fphone-authority", std::nullopt},
        {"/x?returnTo=https%3A%2F%2Fevil.example", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sanitizeReturnTo(Location::parse(QString::fromUtf8(c.location))), c.expected) << c.location;
    }
}

// A value whose second decoding meets a malformed escape or bytes that are
// not UTF-8 has no readable form: it is no return path.
TEST(RouterAuthLocationsTest, MalformedEscapesInTheReturnPathGiveNoReturnPath) {
    // In the rows with %25 the first decoding succeeds and yields the text shown beside them; the
    // second one then fails. The last two rows already fail in the query parser, so both stages
    // are covered.
    const char* const malformed[] = {
        "/x?returnTo=%2Fa%25",        // "/a%": a "%" at the end
        "/x?returnTo=%2Fa%25zz",      // "/a%zz": no hex digits
        "/x?returnTo=%2Fa%254",       // "/a%4": one hex digit
        "/x?returnTo=%2Fa%25FF",      // "/a%FF": not UTF-8
        "/x?returnTo=%2Fa%25C3%2528", // "/a%C3%28": a broken sequence
        "/x?returnTo=%2Fa%25ED%25A0%2580",  // a lone surrogate in UTF-8
        "/x?returnTo=/a%zz",          // malformed already at the first decoding
        "/x?returnTo=%FF",            // not UTF-8 at the first decoding
    };
    for (const char* text : malformed) {
        const Location uri = Location::parse(QString::fromUtf8(text));
        // The answer is nullopt for the whole value; no readable part of it, such as "/a", is
        // kept.
        EXPECT_EQ(sanitizeReturnTo(uri), std::nullopt) << text;
        // The same holds where a return path is resolved for a blocked page.
        EXPECT_EQ(resolveReturnTo(u"/phone-auth", uri), std::nullopt) << text;
    }
    // The well-formed counterpart: %25C3%25A9 becomes %C3%A9 and then "é", which shows that the
    // rows above fail for their broken bytes and not for being escaped twice.
    EXPECT_EQ(sanitizeReturnTo(Location::parse(u"/x?returnTo=%2Fa%25C3%25A9")), QStringLiteral("/aé"));
}

// An accepted returnTo wins over everything else. Without one the blocked location itself is used,
// unless its path is a sign-in path, "/bind-phone" or does not start with "/".
TEST(RouterAuthLocationsTest, ResolveFallsBackToTheBlockedLocationAwayFromSignIn) {
    struct Case {
        const char* path;
        const char* location;
        std::optional<QString> expected;
    };
    // The query is kept exactly as written, even a bare "?", but just when the location has the
    // same path as the one passed in: "/mindmap/12" with "/other?x=1" gives "/mindmap/12" alone.
    // In the last row the refused "//evil" is not followed, yet it stays inside the fallback as
    // raw query text.
    const Case cases[] = {
        {"/search", "/search?returnTo=%2Fx", QStringLiteral("/x")},
        {"/mindmap/12", "/mindmap/12?x=1&y=%2F", QStringLiteral("/mindmap/12?x=1&y=%2F")},
        {"/mindmap/12", "/mindmap/12?", QStringLiteral("/mindmap/12?")},
        {"/mindmap/12", "/mindmap/12", QStringLiteral("/mindmap/12")},
        {"/mindmap/12", "/other?x=1", QStringLiteral("/mindmap/12")},
        {"/phone-auth", "/phone-auth?step=sms", std::nullopt},
        {"/auth", "/auth", std::nullopt},
        {"/bind-phone", "/bind-phone?x=1", std::nullopt},
        {"/bind-phone", "/bind-phone?returnTo=%2Fsearch", QStringLiteral("/search")},
        {"relative", "relative", std::nullopt},
        {"/search", "/search?returnTo=%2F%2Fevil", QStringLiteral("/search?returnTo=%2F%2Fevil")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveReturnTo(QString::fromUtf8(c.path), Location::parse(QString::fromUtf8(c.location))), c.expected)
            << c.path << " " << c.location;
    }
}

// The answer has three values: true or false for a known user, and nullopt while no user is known.
// Callers must not treat nullopt as false, because loading and failure give it too.
TEST(RouterAuthLocationsTest, UserHasAnyRoleByTheAuthorAndViewerIds) {
    using protocol::models::User;
    using State = platform::state::AsyncValue<protocol::models::Ptr<User>>;
    // Builds a user with each role id present or absent. Either id alone is enough for a role, and
    // the random Uuid values play no part in the answer.
    const auto userWith = [](bool author, bool viewer) {
        return User::create({.authUserId = protocol::Uuid::v4(),
                             .online = false,
                             .authorId = author ? std::optional(protocol::Uuid::v4()) : std::nullopt,
                             .viewerId = viewer ? std::optional(protocol::Uuid::v4()) : std::nullopt,
                             .contactLastChange = protocol::Timestamp()});
    };
    // The cast gives the null a pointer type, so the call goes to the version that takes a plain
    // User pointer.
    EXPECT_EQ(userHasAnyRole(static_cast<const User*>(nullptr)), std::nullopt);
    EXPECT_EQ(userHasAnyRole(userWith(false, false).get()), false);
    EXPECT_EQ(userHasAnyRole(userWith(true, false).get()), true);
    EXPECT_EQ(userHasAnyRole(userWith(false, true).get()), true);
    EXPECT_EQ(userHasAnyRole(State::loading()), std::nullopt);
    EXPECT_EQ(userHasAnyRole(State::data(nullptr)), std::nullopt);
    EXPECT_EQ(userHasAnyRole(State::fromError(std::make_exception_ptr(platform::StateError(QStringLiteral("x"))))),
              std::nullopt);
    // A failed reload keeps the earlier user, and with it the answer.
    EXPECT_EQ(userHasAnyRole(State::fromError(std::make_exception_ptr(platform::StateError(QStringLiteral("x"))))
                                 .withPrevious(State::data(userWith(true, false)))),
              true);
    using Optional = platform::state::AsyncValue<std::optional<protocol::models::Ptr<User>>>;
    // Here the data itself may be absent: loaded with nullopt inside still means that no user is
    // known, so the answer is nullopt as well.
    EXPECT_EQ(userHasAnyRole(Optional::data(std::nullopt)), std::nullopt);
    EXPECT_EQ(userHasAnyRole(Optional::data(userWith(false, false))), false);
}

}  // namespace
}  // namespace app::router
