/*
 * Checks where the router sends a user, given the version gate, the sign-in state, the phone check
 * and the role. Most tests set these through the fixture and its status object, then compare the
 * location that remains after all redirects. The answers are consulted in a fixed order: a hard
 * block wins over everything, then come sign-in, phone binding and role, while the wanted location
 * travels along as returnTo. Some tests move the router itself and fire notices to see it react to
 * changed answers. The last two call single redirect steps directly, without the fixture.
 */
#include "app/router/app_redirect.h"

#include "app/router/sign_in_status.h"
#include "router_fixture.h"

#include <gtest/gtest.h>

namespace router_test {
namespace {

using app::version::VersionGateMode;
using platform::router::Location;

// Where the router ends for a location after every redirect, the routes'
// own included; the text of the error page's location is marked.
class RouterRedirectTest : public RouterFixture {
protected:
    QString ends(const char* location) {
        // The prefix is needed because an unknown location can come out unchanged: /nope?x=1 would
        // otherwise look like a page that was found.
        const auto resolution = router().resolve(QString::fromUtf8(location));
        return resolution.isError() ? QStringLiteral("error:") + resolution.location : resolution.location;
    }
};

// Both sides are written in their percent-encoded form and compared as text, so parameter order
// and escapes count.
struct Case {
    const char* from;
    const char* to;
};

// Takes the resolver as a function because ends is a protected member of the fixture, which this
// free function cannot call. The starting location is printed on failure to identify the row.
void expectAll(const std::vector<Case>& cases, const std::function<QString(const char*)>& ends) {
    for (const auto& c : cases) EXPECT_EQ(ends(c.from), QString::fromUtf8(c.to)) << c.from;
}

// The whole location is encoded into returnTo, query included, so that its own ? and = do not mix
// with the outer query. Even the bare ? of "/search?" is kept, as %3F. The binding page and /auth
// are stages of signing in and not destinations: they are not carried, and here the returnTo they
// held is dropped too.
TEST_F(RouterRedirectTest, SignedOutLocationsGoToSignInCarryingTheirReturnPath) {
    expectAll(
        {
            {"/mindmap/12?x=1", "/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1"},
            {"/search?", "/phone-auth?step=sms&returnTo=%2Fsearch%3F"},
            {"/", "/phone-auth?step=sms&returnTo=%2F"},
            {"/bind-phone?returnTo=%2Fsearch", "/phone-auth?step=sms"},
            {"/auth?returnTo=%2Fsearch", "/phone-auth?step=sms"},
            {"/phone-auth?step=sms", "/phone-auth?step=sms"},
            {"/phone-auth?step=password&returnTo=%2Fsearch", "/phone-auth?step=password&returnTo=%2Fsearch"},
            {"/unsupported-mobile-browser", "/phone-auth?step=sms&returnTo=%2Funsupported-mobile-browser"},
            {"/nope?x=1", "/phone-auth?step=sms&returnTo=%2Fnope%3Fx%3D1"},
            {"/update-required", "/update-required"},
        },
        [this](const char* l) { return ends(l); });
}

// A missing step is added at the end, while an empty or upper-case one is replaced where it
// stands, so a=1&step=&b=2 keeps its order. Steps such as reset and setup pass through unchanged.
TEST_F(RouterRedirectTest, PhoneSignInStepIsCompletedInPlaceOrAppended) {
    expectAll(
        {
            {"/phone-auth?returnTo=%2Fx", "/phone-auth?returnTo=%2Fx&step=sms"},
            {"/phone-auth?step=SMS", "/phone-auth?step=sms"},
            {"/phone-auth?a=1&step=&b=2", "/phone-auth?a=1&step=sms&b=2"},
            {"/phone-auth", "/phone-auth?step=sms"},
            {"/phone-auth?step=reset", "/phone-auth?step=reset"},
            {"/phone-auth?step=setup", "/phone-auth?step=setup"},
        },
        [this](const char* l) { return ends(l); });
}

// A return path is kept only if it is a usable local one. %2F%2Fevil decodes to //evil, which a
// URL reader takes for a host, and %2Fa%25zz decodes to /a%zz, where the percent sign is not
// followed by two hex digits. Both are dropped and the step alone remains.
TEST_F(RouterRedirectTest, LegacySignInPathsGoToTheirSteps) {
    expectAll(
        {
            {"/phone-login?returnTo=%2Fsearch", "/phone-auth?step=password&returnTo=%2Fsearch"},
            {"/phone-password-login", "/phone-auth?step=password"},
            {"/phone-password-setup?returnTo=%2F%2Fevil", "/phone-auth?step=setup"},
            {"/phone-password-setup?returnTo=%2Fa%25zz", "/phone-auth?step=setup"},
        },
        [this](const char* l) { return ends(l); });
}

TEST_F(RouterRedirectTest, HardBlockSendsEveryLocationToTheUpdatePage) {
    setGate(gateOf(VersionGateMode::hardBlock));
    for (const char* location : {"/", "/mindmap/12?x=1", "/phone-auth?step=sms", "/auth", "/nope", "/update-required"}) {
        EXPECT_EQ(ends(location), "/update-required") << location;
    }
    // The same answer is expected after admit, which shows that the gate is decided ahead of the
    // user's state.
    admit();
    for (const char* location : {"/", "/search", "/bind-phone", "/admin/crash/7", "/update-required"}) {
        EXPECT_EQ(ends(location), "/update-required") << location;
    }
    // A soft prompt does not redirect, so the page asked for is reached.
    setGate(gateOf(VersionGateMode::softPrompt));
    EXPECT_EQ(ends("/search"), "/search");
}

// Being signed in is not enough while the phone check has no answer: the user stays at sign-in and
// the destination is remembered. Unlike the signed-out case, /bind-phone hands on its returnTo
// here, unless that is unusable, as //x is.
TEST_F(RouterRedirectTest, SignedInWithThePhoneCheckOpenWaitsOnSignIn) {
    signIn();
    expectAll(
        {
            {"/learning/3", "/phone-auth?step=sms&returnTo=%2Flearning%2F3"},
            {"/phone-auth?step=sms&returnTo=%2Fsearch", "/phone-auth?step=sms&returnTo=%2Fsearch"},
            {"/bind-phone?returnTo=%2Fsearch", "/phone-auth?step=sms&returnTo=%2Fsearch"},
            {"/bind-phone?returnTo=%2F%2Fx", "/phone-auth?step=sms"},
        },
        [this](const char* l) { return ends(l); });
}

// From sign-in, the inner returnTo is moved over to the binding page, so /search does not end up
// nested inside a sign-in path. From another page, the full location becomes the return path. The
// binding page itself stays put, which ends the chain of redirects.
TEST_F(RouterRedirectTest, PhoneNotBoundGoesToBindingWithTheReturnPath) {
    signIn();
    status->phoneBoundValue = false;
    expectAll(
        {
            {"/phone-auth?step=sms&returnTo=%2Fsearch", "/bind-phone?returnTo=%2Fsearch"},
            {"/search?q=1", "/bind-phone?returnTo=%2Fsearch%3Fq%3D1"},
            {"/phone-auth?step=sms", "/bind-phone"},
            {"/bind-phone?returnTo=%2Fsearch", "/bind-phone?returnTo=%2Fsearch"},
        },
        [this](const char* l) { return ends(l); });
}

TEST_F(RouterRedirectTest, BoundUsersLeaveBindingAndRolePagesForTheirReturnPath) {
    signIn();
    status->phoneBoundValue = true;
    // The role has three states. No value means that it is not known yet, so even a user with a
    // bound phone waits at sign-in and is not sent to pick a role that may already exist.
    status->hasRoleValue = std::nullopt;
    expectAll(
        {
            {"/phone-auth?step=sms&returnTo=%2Fsearch", "/phone-auth?step=sms&returnTo=%2Fsearch"},
            {"/search", "/phone-auth?step=sms&returnTo=%2Fsearch"},
        },
        [this](const char* l) { return ends(l); });
    // Now the role is known to be missing, so every location leads to the choice of user type,
    // with the return path still attached.
    status->hasRoleValue = false;
    expectAll(
        {
            {"/bind-phone?returnTo=%2Fsearch", "/pick-user-type?returnTo=%2Fsearch"},
            {"/search", "/pick-user-type?returnTo=%2Fsearch"},
            {"/phone-auth?step=sms", "/pick-user-type"},
            {"/pick-user-type?returnTo=%2Fsearch", "/pick-user-type?returnTo=%2Fsearch"},
        },
        [this](const char* l) { return ends(l); });
    // With all answers in place, the sign-in, binding and role pages give way to the return path,
    // or to / when it is missing or refused. Refused are paths back to /phone-auth or /auth,
    // //host/x and the cut-off escape in /a%. The match on /auth is exact: /auth/other is accepted
    // as a return path and then ends as an error, because no route takes it.
    status->hasRoleValue = true;
    expectAll(
        {
            {"/pick-user-type?returnTo=%2Fsearch", "/search"},
            {"/pick-user-type", "/"},
            {"/bind-phone", "/"},
            {"/phone-auth?step=sms&returnTo=%2Fsearch", "/search"},
            {"/phone-auth?step=sms&returnTo=%2Fphone-auth%3Fstep%3Dpassword", "/"},
            {"/phone-auth?step=sms&returnTo=%2F%2Fhost%2Fx", "/"},
            {"/phone-auth?step=sms&returnTo=%2Fauth", "/"},
            {"/phone-auth?step=sms&returnTo=%2Fa%25", "/"},
            {"/phone-auth?step=sms&returnTo=%2Fauth%2Fother", "error:/auth/other"},
            {"/auth", "/"},
            {"/unsupported-mobile-browser", "/"},
            {"/nope?x=1", "error:/nope?x=1"},
            {"/search", "/search"},
        },
        [this](const char* l) { return ends(l); });
}

// The whole road of a return path, driven by the notices of the account core.
TEST_F(RouterRedirectTest, ReturnPathTravelsThroughBindingAndRoleAsTheGateAnswers) {
    signIn();
    status->phoneBoundValue = false;
    // Uses go, because this test follows the router's own position from stage to stage and does
    // not resolve separate locations.
    router().go(QStringLiteral("/phone-auth?step=sms&returnTo=%2Fsearch"));
    EXPECT_EQ(router().currentLocation(), "/bind-phone?returnTo=%2Fsearch");

    // The new values are set before the notice fires, so a redirect that runs because of it reads
    // the current answers.
    status->phoneBoundValue = true;
    status->hasRoleValue = false;
    status->fireAuthGate();
    settle();
    EXPECT_EQ(router().currentLocation(), "/pick-user-type?returnTo=%2Fsearch");

    status->hasRoleValue = true;
    // The role arrives through the other notice, which must move the router just as the auth
    // gate's does.
    status->fireUserState();
    settle();
    EXPECT_EQ(router().currentLocation(), "/search");
}

TEST_F(RouterRedirectTest, TheGatesAnswerMovesAWaitingUserOn) {
    signIn();
    router().go(QStringLiteral("/learning/3"));
    EXPECT_EQ(router().currentLocation(), "/phone-auth?step=sms&returnTo=%2Flearning%2F3");
    // Both answers arrive with a single notice, so the user goes from sign-in straight to
    // /learning/3 without stopping at binding or the role choice.
    status->phoneBoundValue = true;
    status->hasRoleValue = true;
    status->fireAuthGate();
    settle();
    EXPECT_EQ(router().currentLocation(), "/learning/3");
}

// Neither check follows a go or a settle, so both read a location that the test did not ask for.
TEST_F(RouterRedirectTest, InitialLocationIsTheSmsSignInPage) {
    EXPECT_EQ(router().currentLocation(), "/phone-auth?step=sms");
    admit();
    EXPECT_EQ(appRouter()->router().currentLocation(), "/phone-auth?step=sms");
}

TEST_F(RouterRedirectTest, WithoutARegisteredStatusSignedInUsersStayOnSignIn) {
    // With no status registered, nothing can answer for the phone or the role. That counts as not
    // yet known, and the user waits at sign-in as in the open phone check.
    app::router::registerSignInStatus(nullptr);
    signIn();
    EXPECT_EQ(ends("/search"), "/phone-auth?step=sms&returnTo=%2Fsearch");
    EXPECT_EQ(ends("/phone-auth?step=sms"), "/phone-auth?step=sms");
}

TEST(RouterRedirectStepsTest, WithReturnToSetsTheValueInPlaceAndKeepsAnEmptyQuery) {
    using app::router::withReturnTo;
    // The bare ? is part of the location and comes back as %3F.
    EXPECT_EQ(withReturnTo(QStringLiteral("/phone-auth?step=sms"), Location::parse(u"/a?")),
              "/phone-auth?step=sms&returnTo=%2Fa%3F");
    // The old value is replaced where it stands, ahead of step. The %2F already in the query
    // becomes %252F, so decoding once gives back /a?b=%2F exactly.
    EXPECT_EQ(withReturnTo(QStringLiteral("/phone-auth?returnTo=%2Fold&step=sms"), Location::parse(u"/a?b=%2F")),
              "/phone-auth?returnTo=%2Fa%3Fb%3D%252F&step=sms");
    // Sign-in pages are never attached as a return path, since following one would lead back to
    // where the user already is.
    EXPECT_EQ(withReturnTo(QStringLiteral("/phone-auth?step=sms"), Location::parse(u"/auth?x=1")),
              "/phone-auth?step=sms");
    EXPECT_EQ(withReturnTo(QStringLiteral("/phone-auth?step=sms"), Location::parse(u"/phone-auth?x=1")),
              "/phone-auth?step=sms");
}

TEST(RouterRedirectStepsTest, StepsAnswerOnlyForTheirOwnLocations) {
    using namespace app::router;
    // No value means that a step has nothing to say about a location. Paths must match whole and
    // in the same case, so neither a longer path nor a capital letter triggers the legacy
    // redirect.
    EXPECT_EQ(redirectLegacyLoginPaths(Location::parse(u"/phone-login/x")), std::nullopt);
    EXPECT_EQ(redirectLegacyLoginPaths(Location::parse(u"/Phone-login")), std::nullopt);
    EXPECT_EQ(normalizePhoneAuthStep(Location::parse(u"/phone-auth/x")), std::nullopt);
    EXPECT_EQ(redirectForVersionGate(gateOf(VersionGateMode::softPrompt), u"/"), std::nullopt);
    // The update page must be exempt from its own redirect, or a hard block would send it to
    // itself again and again.
    EXPECT_EQ(redirectForVersionGate(gateOf(VersionGateMode::hardBlock), u"/update-required"), std::nullopt);
    // Signed out, the role is never consulted.
    EXPECT_EQ(appRouterRedirect(Location::parse(u"/search"), u"/search", gateOf(VersionGateMode::allow),
                                SignInSnapshot{.signedIn = false, .phoneBound = true, .hasRole = true}),
              "/phone-auth?step=sms&returnTo=%2Fsearch");
}

}  // namespace
}  // namespace router_test
