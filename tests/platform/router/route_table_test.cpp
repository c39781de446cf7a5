/*
 * Checks how a table of routes is validated when it is built and how a path is then matched
 * against it. A match is a chain of levels from the outermost route to the deepest one, together
 * with the decoded path parameters. Most tests share one sample table that has a shell, a nested
 * child and a redirect-only route. The last tests feed random and very long paths, for which the
 * matcher must return normally.
 */
#include "support/qt_printers.h"
#include "platform/core/failure.h"
#include "platform/router/route_table.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

namespace router_testing {
namespace {

using namespace platform::router;

// A builder has to be set for a page route to be accepted. These tests match paths and build no
// pages, so the null widget is not used.
PageBuilder noPage() {
    return [](const RouteState&) -> QWidget* { return nullptr; };
}

std::vector<Route> sampleTable() {
    return {
        Route::page("home", "/", noPage()),
        Route::page("feedbackCenter", "/feedback", noPage()),
        Route::page("feedbackDetail", "/feedback/:caseId", noPage()),
        Route::shell([](const RouteState&, QWidget* child) { return child; },
                     {
                         Route::page("admin", "/admin", noPage()),
                         Route::page("adminCrash", "/admin/crash", noPage(),
                                     {Route::page("adminCrashIssueDetail", ":issueId", noPage())}),
                     }),
        Route::page("authorSpectrumStudentDetail", "/data/author/:spectrumProductId/students/:learningSpectrumId",
                    noPage()),
        Route::redirectOnly("auth", "/auth", [](const RouteState&) { return QString("/phone-auth"); }),
    };
}

// One row of the matching test; when the name is empty the parameters are not compared.
struct MatchCase {
    QString path;
    QString name;  // empty: no match
    PathParameters parameters;
};

TEST(RouterRouteTable, MatchesWholeSegmentsCaseSensitivelyWithDecodedParameters) {
    const RouteTable table(sampleTable());
    const std::vector<MatchCase> cases = {
        {"/", "home", {}},
        {"/feedback", "feedbackCenter", {}},
        {"/feedback/", "feedbackCenter", {}},
        {"/Feedback", "", {}},
        {"/feedbackx", "", {}},
        {"/feedback/%20%20", "feedbackDetail", {{"caseId", "  "}}},
        {"/feedback/a+b", "feedbackDetail", {{"caseId", "a+b"}}},  // "+" is a space only in queries
        {"/feedback/%E9%A2%98", "feedbackDetail", {{"caseId", "题"}}},
        {"/feedback/%zz", "feedbackDetail", {{"caseId", "%zz"}}},  // kept as written
        {"/feedback/a/b", "", {}},
        {"/feedback//", "", {}},
        {"//feedback", "", {}},
        {"feedback", "", {}},
        {"", "", {}},
        {"/admin", "admin", {}},
        {"/admin/crash/7", "adminCrashIssueDetail", {{"issueId", "7"}}},
        {"/data/author/12/students/x", "authorSpectrumStudentDetail",
         {{"spectrumProductId", "12"}, {"learningSpectrumId", "x"}}},
        {"/auth", "auth", {}},
    };
    for (const auto& c : cases) {
        const auto match = table.match(c.path);
        if (c.name.isEmpty()) {
            EXPECT_FALSE(match.has_value()) << c.path.toStdString();
            // A row without a match has no levels to look at, so the checks below must be skipped.
            continue;
        }
        // Ends the test here on a missing match, because the lines below dereference it.
        ASSERT_TRUE(match.has_value()) << c.path.toStdString();
        EXPECT_EQ(match->deepest().route->name, c.name) << c.path.toStdString();
        EXPECT_EQ(match->parameters, c.parameters) << c.path.toStdString();
    }
}

TEST(RouterRouteTable, AChildRouteMatchesWithItsParentsAndItsShell) {
    const RouteTable table(sampleTable());
    const auto match = table.match(u"/admin/crash/7");
    ASSERT_TRUE(match);
    // Two levels, not three: the shell is no level of its own but is pointed to by the levels
    // under it. "/admin" is missing too, since adminCrash is its sibling in the table and not its
    // child.
    ASSERT_EQ(match->levels.size(), 2u);
    EXPECT_EQ(match->levels[0].route->name, "adminCrash");
    EXPECT_EQ(match->levels[0].matchedLocation, "/admin/crash");
    EXPECT_EQ(match->levels[1].matchedLocation, "/admin/crash/7");
    // The full path joins the patterns from the top, so it keeps ":issueId" where the matched
    // location has "7".
    EXPECT_EQ(match->levels[1].fullPath, "/admin/crash/:issueId");
    ASSERT_NE(match->levels[1].shell, nullptr);
    EXPECT_TRUE(match->levels[1].shell->isShell());
    // Both levels point to the same shell object, which shows that parent and child share one
    // frame.
    EXPECT_EQ(match->levels[0].shell, match->levels[1].shell);
    EXPECT_EQ(table.match(u"/feedback")->levels[0].shell, nullptr);
    // Lookup by name gives the route itself, whose path is the relative piece it was declared
    // with.
    EXPECT_EQ(table.findByName(u"adminCrashIssueDetail")->path, ":issueId");
}

TEST(RouterRouteTable, RefusesTablesThatCannotWork) {
    // Each row breaks the one rule it is named after and is otherwise a small table, so a failure
    // points to the rule that is no longer enforced.
    const std::vector<std::pair<const char*, std::vector<Route>>> bad = {
        {"no path", {Route::page("a", "", noPage())}},
        {"relative top-level path", {Route::page("a", "a", noPage())}},
        {"absolute child path", {Route::page("a", "/a", noPage(), {Route::page("b", "/b", noPage())})}},
        {"neither builder nor redirect", {Route::page("a", "/a", {})}},
        {"repeated parameter", {Route::page("a", "/a/:id/:id", noPage())}},
        {"empty parameter", {Route::page("a", "/a/:", noPage())}},
        {"repeated name", {Route::page("a", "/a", noPage()), Route::page("a", "/b", noPage())}},
        {"shell under a page",
         {Route::page("a", "/a", noPage(), {Route::shell([](const RouteState&, QWidget* c) { return c; }, {})})}},
    };
    for (const auto& [what, routes] : bad) {
        // The rows are const and the table takes its routes by move, so each one is copied first.
        std::vector<Route> copy = routes;
        EXPECT_THROW(RouteTable{std::move(copy)}, platform::ArgumentError) << what;
    }
}

RC_GTEST_PROP(RouterRouteTable, RandomPathsNeverBreakMatching, ()) {
    // Static, so the table is built once and not again for every random path.
    static const RouteTable table(sampleTable());
    // Known segments are mixed with broken escapes, doubled slashes and arbitrary strings, so some
    // paths come near a real route before they go wrong.
    const auto pieces = *rc::gen::container<std::vector<std::string>>(
        rc::gen::oneOf(rc::gen::element<std::string>("/", "//", "feedback", "admin", "crash", "%", "%2", "%zz",
                                                     "%E9", "+", ":caseId", "..", "?", "#"),
                       rc::gen::arbitrary<std::string>()));
    std::string path;
    for (const auto& piece : pieces) path += piece;
    const auto match = table.match(QString::fromUtf8(path));
    // A path may match or not, but a match without levels would have no deepest route to show.
    if (match) RC_ASSERT(!match->levels.empty());
}

TEST(RouterRouteTable, DeepPathsAreMatchedWithoutTrouble) {
    const RouteTable table(sampleTable());
    // A matcher that called itself once per segment could run out of stack on a path with 100000
    // of them. The second path has the same number of slashes with nothing between them.
    QString deep;
    for (int i = 0; i < 100000; ++i) deep += QStringLiteral("/x");
    EXPECT_FALSE(table.match(deep).has_value());
    EXPECT_FALSE(table.match(QString(100000, u'/')).has_value());
}

}  // namespace
}  // namespace router_testing
