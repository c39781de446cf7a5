/*
 * Drives the app's route table through the real router and checks which screen a location builds
 * and with which typed arguments. Tests register small screens that write their arguments into a
 * label; shows() resolves a location without navigating and builds just the top page, and textOf()
 * turns the widget back into text. Tests about the admin shell, the page stack and the home button
 * navigate with a PageHost instead. The screen registry is not part of the fixture's own state, so
 * it is emptied before and after each test. The last two tests call the integer and report target
 * parsers directly.
 */
#include "app/router/app_routes.h"
#include "app/router/report_target.h"
#include "app/router/route_error_page.h"
#include "app/router/route_extras.h"
#include "app/router/route_parameters.h"
#include "app/router/screen_registry.h"
#include "platform/router/page_host.h"
#include "platform/ui/label.h"
#include "protocol/models/reports_crashes.h"
#include "router_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace router_test {
namespace {

using namespace app::router;
using platform::router::PageEntry;
using protocol::models::UgcReportTargetType;

// A screen that shows what it was given, so a test reads the typed
// arguments back from the widget.
QWidget* shownAs(const QString& text) {
    // Made without a parent, so whoever receives the built page must own it; in shows() that is
    // the unique_ptr.
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("test-screen"));
    return label;
}

// The quotes keep an empty string ("") apart from no value (none), a difference several expected
// texts rest on.
QString optionalText(const std::optional<QString>& value) { return value ? u'"' + *value + u'"' : QStringLiteral("none"); }
QString optionalText(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QStringLiteral("none");
}

class RouteTableTest : public RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        clearScreenRegistry();
        // With an admitted user, go() in these tests is meant to reach the page it names and not a
        // sign-in step.
        admit();
    }
    void TearDown() override {
        // Comes before the container goes. The admin shell test registers lambdas that capture one
        // of its locals by reference, and that local is already gone here, so they must not stay
        // callable.
        clearScreenRegistry();
        RouterFixture::TearDown();
    }

    // What the top page shows: the test screen's text, the error page's
    // message prefixed with "error:", or "?".
    QString shows(const QString& location, std::any extra = {}) {
        // No PageHost is made here, so the router is given the container for the screens before a
        // builder runs.
        appRouter()->setScreenContainer(container.get());
        const auto resolution = router().resolve(location, std::move(extra));
        // The last entry is the top page; the ones under it are not built. An entry with a null
        // route goes to errorBuilder. A matched route can still give the error page by itself, as
        // /settings does while its screen is not registered.
        const PageEntry& entry = resolution.pages.back();
        std::unique_ptr<QWidget> page(entry.route ? entry.route->builder(entry.state)
                                                  : router().config().errorBuilder(entry.state));
        return textOf(page.get());
    }
    static QString textOf(QWidget* page) {
        // findChild() does not look at the object it is called on, so the widget itself is checked
        // next. A bare label and one wrapped in a shell frame thus read alike. The cast to QLabel
        // holds because shownAs() is what gives out this name.
        if (auto* screen = page->findChild<QLabel*>(QStringLiteral("test-screen"))) return screen->text();
        if (page->objectName() == u"test-screen") return static_cast<QLabel*>(page)->text();
        if (auto* message = page->findChild<QLabel*>(QString::fromLatin1(kRouteErrorMessageName))) {
            return QStringLiteral("error:") + message->text();
        }
        return QStringLiteral("?");
    }
};

TEST_F(RouteTableTest, ThirtySevenRoutesInTableOrderWithTheAdminShellSeventh) {
    std::vector<QString> names;
    // A std::function, because the lambda has to call itself. A shell adds no name but its
    // children are still walked, so the names come out depth first with a parent before its
    // children.
    const std::function<void(const std::vector<platform::router::Route>&)> walk = [&](const auto& routes) {
        for (const auto& route : routes) {
            if (!route.isShell()) names.push_back(route.name);
            walk(route.routes);
        }
    };
    const auto& top = router().table().routes();
    walk(top);
    const std::vector<QString> expected = {
        "auth", "phoneAuth", "bindPhone", "updateRequired", "home", "pickUserType", "admin", "adminExportLock",
        "adminCrash", "adminCrashIssueDetail", "adminHelpTopicVideo", "adminAiPromptDebug", "adminDemoSpectrumSeed",
        "adminReviewDemoSeed", "adminUserBalanceCredit", "adminGrowth", "unsupportedMobileBrowser", "settings",
        "balanceTransactions", "balanceTransactionExport", "feedbackCenter", "feedbackDetail", "reportCenter",
        "reportSubmit", "mindmapEdit", "mindmapErrata", "presentation", "previewMindmap", "searchSpectrumProduct",
        "learning", "authorDataDetail", "authorSpectrumStudentDetail", "studentDataDetail", "friendRequests",
        "accessRequestManagement", "seatGrantManagement", "inviteCodeManagement"};
    EXPECT_EQ(names, expected);
    ASSERT_GT(top.size(), 6u);
    EXPECT_TRUE(top[6].isShell());
    // The list above has ten admin names against nine direct children of the shell: the crash
    // detail is nested under the crash list, which is also why going to it gives two pages.
    EXPECT_EQ(top[6].routes.size(), 9u);
}

TEST_F(RouteTableTest, UnregisteredScreensShowTheNotFoundPage) {
    EXPECT_EQ(shows(QStringLiteral("/settings?x=1")), "error:页面未找到: /settings");
    // Registered after the first shows() on the same router and effective at the next one: the
    // screen is looked up when the page is built, not when the table is made.
    registerScreen(screens::settings, [](const ScreenContext&, const NoArguments&) { return shownAs("settings"); });
    EXPECT_EQ(shows(QStringLiteral("/settings?x=1")), "settings");
    EXPECT_EQ(shows(QStringLiteral("/nope?x=1")), "error:页面未找到: /nope");
    // Paths are matched by case, so the screen registered for /settings is not found under
    // /Settings.
    EXPECT_EQ(shows(QStringLiteral("/Settings")), "error:页面未找到: /Settings");
}

TEST_F(RouteTableTest, IntegerParametersAreCheckedInTableOrderAndOnlyTheFirstBadOneShows) {
    // The const auto& parameter takes its type from the screen id, so the argument struct need not
    // be named.
    registerScreen(screens::authorSpectrumStudentDetail, [](const ScreenContext&, const auto& a) {
        // The numbers fill %1 and %2 first. The two texts then go in with a single arg() call,
        // which replaces %3 and %4 in one pass, so a percent sign inside the first text can't be
        // taken for a place of the second.
        return shownAs(QStringLiteral("%1/%2 %3 %4")
                           .arg(a.spectrumProductId)
                           .arg(a.learningSpectrumId)
                           .arg(optionalText(a.displayName), optionalText(a.spectrumName)));
    });
    registerScreen(screens::presentation,
                   [](const ScreenContext&, const auto& a) { return shownAs(QString::number(a.spectrumId)); });
    registerScreen(screens::previewMindmap,
                   [](const ScreenContext&, const auto& a) { return shownAs(QString::number(a.spectrumProductId)); });
    registerScreen(screens::authorDataDetail,
                   [](const ScreenContext&, const auto& a) { return shownAs(QString::number(a.spectrumProductId)); });
    registerScreen(screens::studentDataDetail,
                   [](const ScreenContext&, const auto& a) { return shownAs(QString::number(a.accessId)); });
    // Values are percent-decoded before they are parsed: %20+12%20 becomes " +12 " and gives 12. A
    // plus stays a plus in the path but is a space in the query, so a+b reads "a b". An empty
    // displayName= is present and shows as "", while a missing one shows none. 9223372036854775807
    // is the largest value that fits in 64 bits; the 20-digit one is refused, not clamped.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/data/author/12/students/x", "error:页面参数无效: learningSpectrumId=x"},
        {"/data/author/y/students/x", "error:页面参数无效: spectrumProductId=y"},
        {"/data/author/12/students/7?displayName=%E5%B0%8F%E6%98%8E", "12/7 \"小明\" none"},
        {"/data/author/12/students/7?displayName=&spectrumName=a+b", "12/7 \"\" \"a b\""},
        {"/learning/abc", "error:页面参数无效: accessId=abc"},
        {"/presentation/%20+12%20", "12"},
        {"/presentation/-3", "-3"},
        {"/presentation/1.5", "error:页面参数无效: spectrumId=1.5"},
        {"/presentation/99999999999999999999", "error:页面参数无效: spectrumId=99999999999999999999"},
        {"/presentation/9223372036854775807", "9223372036854775807"},
        {"/presentation/+", "error:页面参数无效: spectrumId=+"},
        {"/presentation/%E4%B8%80", "error:页面参数无效: spectrumId=一"},
        {"/preview/0012", "12"},
        {"/data/author/5", "5"},
        {"/data/student/x5", "error:页面参数无效: accessId=x5"},
        {"/data/student/5", "5"},
    };
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(shows(QString::fromUtf8(location)), QString::fromUtf8(expected)) << location;
    }
}

TEST_F(RouteTableTest, FeedbackCaseIdMustNotBeBlankAndPassesUntrimmed) {
    registerScreen(screens::feedbackDetail,
                   [](const ScreenContext&, const auto& a) { return shownAs(u'[' + a.caseId + u']'); });
    // Trimming serves the check alone: two blanks fail and the message still carries both, while "
    // a " passes and reaches the screen with its spaces.
    EXPECT_EQ(shows(QStringLiteral("/feedback/%20%20")), "error:页面参数无效: caseId=  ");
    EXPECT_EQ(shows(QStringLiteral("/feedback/%20a%20")), "[ a ]");
    EXPECT_EQ(shows(QStringLiteral("/feedback/c-1")), "[c-1]");
}

TEST_F(RouteTableTest, MindmapRoutesTakeTheModeFromTheRouteAndOnlyUsableExtras) {
    registerScreen(screens::mindmapEditPage, [](const ScreenContext&, const MindmapEditArguments& a) {
        return shownAs(QStringLiteral("%1 s=%2 p=%3 v=%4 e=%5")
                           .arg(toString(a.mode), optionalText(a.spectrumId), optionalText(a.spectrumProductId),
                                optionalText(a.spectrumVersion), optionalText(a.editorSessionId)));
    });
    // Product id 77 must show up in none of the expected texts, and the mode editable must not
    // replace errata: the ids and the mode come from the route, whatever the extra says.
    const auto extra = [](std::optional<QString> session, std::optional<std::int64_t> version) {
        return MindmapEditRouteExtra{.editorSessionId = std::move(session),
                                     .mode = MindmapEditorMode::editable,
                                     .spectrumProductId = 77,
                                     .spectrumVersion = version};
    };
    // The errata route puts the id of its path into spectrumProductId, the mindmap route into
    // spectrumId.
    EXPECT_EQ(shows(QStringLiteral("/errata/9")), "MindmapEditorMode.errata s=none p=9 v=none e=none");
    // The fields of the extra are judged one by one: a blank session id counts as none, yet
    // version 4 beside it passes. In the next case " s1 " is trimmed to s1.
    EXPECT_EQ(shows(QStringLiteral("/errata/9"), extra(QStringLiteral("   "), 4)),
              "MindmapEditorMode.errata s=none p=9 v=4 e=none");
    EXPECT_EQ(shows(QStringLiteral("/errata/9"), extra(QStringLiteral(" s1 "), std::nullopt)),
              "MindmapEditorMode.errata s=none p=9 v=none e=\"s1\"");
    // The edit route takes the session id alone from the extra; version 3 is dropped.
    EXPECT_EQ(shows(QStringLiteral("/mindmap/12"), extra(QStringLiteral("x"), 3)),
              "MindmapEditorMode.editable s=12 p=none v=none e=\"x\"");
    // The std::any holds a QString here, not a MindmapEditRouteExtra, and that counts as no extra
    // instead of failing.
    EXPECT_EQ(shows(QStringLiteral("/mindmap/12"), QStringLiteral("not an extra")),
              "MindmapEditorMode.editable s=12 p=none v=none e=none");
    EXPECT_EQ(shows(QStringLiteral("/mindmap/x")), "error:页面参数无效: spectrumId=x");
}

TEST_F(RouteTableTest, SeatGrantAndReportRoutesReadTheirExtraAndQuery) {
    registerScreen(screens::seatGrantManagement, [](const ScreenContext&, const SeatGrantManagementArguments& a) {
        return shownAs(QStringLiteral("%1 %2").arg(a.spectrumProduct ? "product" : "-", a.contact ? "contact" : "-"));
    });
    registerScreen(screens::reportSubmit, [](const ScreenContext&, const ReportSubmitArguments& a) {
        return shownAs(toString(a.target.type) + u' ' + optionalText(a.target.intId));
    });
    EXPECT_EQ(shows(QStringLiteral("/seat-grant-management")), "- -");
    // An int as the extra leaves both fields empty, the same as no extra at all.
    EXPECT_EQ(shows(QStringLiteral("/seat-grant-management"), 5), "- -");
    EXPECT_EQ(shows(QStringLiteral("/report/submit?type=spectrum&intId=4")), "UgcReportTargetType.spectrum 4");
    // A spectrum target needs its intId; without one the type is given up too and the report
    // becomes a general one.
    EXPECT_EQ(shows(QStringLiteral("/report/submit?type=spectrum")), "UgcReportTargetType.general none");
}

TEST_F(RouteTableTest, AdminShellHidesItsHeaderOnlyForTheCrashDetail) {
    // Holds, in order, one record for each frame built (path and header flag) and one for each
    // later header change ("update"). Declared before the host, so it outlives the host that may
    // still call the lambdas below.
    std::vector<std::pair<QString, bool>> shells;
    registerAdminShell(AdminShellScreen{
        .build =
            [&](const ScreenContext& context, const AdminShellArguments& a) {
                auto* frame = new QWidget;
                // Parenting hands the inner page to the frame, which then deletes it, and lets
                // textOf() find the label from the host's current page.
                a.page->setParent(frame);
                shells.emplace_back(context.state.uri.path, a.showHeader);
                return frame;
            },
        .setShowHeader = [&](QWidget*, bool showHeader) { shells.emplace_back(QStringLiteral("update"), showHeader); },
    });
    registerScreen(screens::adminCrash, [](const ScreenContext&, const NoArguments&) { return shownAs("list"); });
    registerScreen(screens::adminCrashIssueDetail,
                   [](const ScreenContext&, const auto& a) { return shownAs(QStringLiteral("issue ") + a.issueId); });
    registerScreen(screens::admin, [](const ScreenContext&, const auto& a) { return shownAs(a.title); });

    std::unique_ptr<platform::router::PageHost> host(appRouter()->createPageHost(*container));
    router().go(QStringLiteral("/admin/crash/7"));
    ASSERT_EQ(router().pages().size(), 2u);  // the list stays under the detail
    EXPECT_EQ(textOf(host->currentPage()), "issue 7");
    ASSERT_FALSE(shells.empty());
    // front() is the first record: the shell has to be built with its header already hidden, not
    // built with it and corrected by an update.
    EXPECT_EQ(shells.front(), std::make_pair(QStringLiteral("/admin/crash/7"), false));
    router().go(QStringLiteral("/admin/crash"));
    EXPECT_EQ(textOf(host->currentPage()), "list");
    // Reads the latest record only, so it holds whether the shell was updated or built again.
    EXPECT_TRUE(shells.back().second);
    router().go(QStringLiteral("/admin"));
    EXPECT_EQ(textOf(host->currentPage()), "管理首页");
    EXPECT_TRUE(shells.back().second);

    // With no route name in the state, the answer has to come from the path: /admin/crash/x hides
    // the header and /admin/crash keeps it.
    platform::router::RouteState unnamed;
    unnamed.uri = platform::router::Location::parse(u"/admin/crash/x");
    EXPECT_FALSE(adminShellShowsHeader(unnamed));
    unnamed.uri = platform::router::Location::parse(u"/admin/crash");
    EXPECT_TRUE(adminShellShowsHeader(unnamed));
}

TEST_F(RouteTableTest, WithoutTheConsolesFrameAdminPagesStayHidden) {
    registerScreen(screens::adminGrowth, [](const ScreenContext&, const NoArguments&) { return shownAs("growth"); });
    std::unique_ptr<platform::router::PageHost> host(appRouter()->createPageHost(*container));
    host->resize(400, 300);
    // isVisible() is false for every widget in a window that is not shown. Without this call the
    // check on the growth label would pass even if the page were not hidden.
    host->show();
    router().go(QStringLiteral("/admin/growth"));
    // Carries out pending deleteLater() calls, so that the lookups below can't find widgets
    // already given up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* shown = host->currentPage();
    ASSERT_NE(shown, nullptr);
    // Searched from the host, not from the current page: the growth screen is built and still
    // exists, it just must not be seen while the error message takes its place.
    auto* growth = host->findChild<QLabel*>(QStringLiteral("test-screen"));
    ASSERT_NE(growth, nullptr);
    EXPECT_FALSE(growth->isVisible());
    auto* message = host->findChild<QLabel*>(QString::fromLatin1(kRouteErrorMessageName));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "页面未找到: /admin/growth");
}

TEST_F(RouteTableTest, ErrorPageButtonReplacesTheStackWithHome) {
    registerScreen(screens::home, [](const ScreenContext&, const NoArguments&) { return shownAs("home"); });
    registerScreen(screens::searchSpectrumProduct,
                   [](const ScreenContext&, const NoArguments&) { return shownAs("search"); });
    std::unique_ptr<platform::router::PageHost> host(appRouter()->createPageHost(*container));
    // QTest clicks at the centre of the button, so the host gets a size and is shown first.
    host->resize(600, 400);
    host->show();
    router().go(QStringLiteral("/search"));
    // abc fails the integer check, so the top page is the error page and no learning screen has to
    // be registered. push() keeps the search page under it.
    router().push(QStringLiteral("/learning/abc"));
    ASSERT_EQ(router().pages().size(), 2u);
    auto* button = host->currentPage()->findChild<QAbstractButton*>(QString::fromLatin1(kRouteErrorHomeButtonName));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "返回首页");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(router().currentLocation(), "/");
    // One page is left: the search page went along with the error page, so the button neither pops
    // nor pushes.
    EXPECT_EQ(router().pages().size(), 1u);
    EXPECT_EQ(textOf(host->currentPage()), "home");
}

TEST(RouteParameterTest, IntegersTakeASignAndSurroundingWhiteSpace) {
    // Both ends of the range are tried: -2^63 is taken and 2^63 is one too many. One sign may
    // stand directly before the digits. Hex, exponents and digits outside ASCII are refused, and
    // trailing text fails the whole value: 12abc does not give 12.
    const std::vector<std::pair<const char16_t*, std::optional<std::int64_t>>> cases = {
        {u"12", 12},   {u" 12 ", 12}, {u"+12", 12}, {u"-12", -12}, {u"\t7\n", 7},
        {u"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {u"9223372036854775808", std::nullopt},
        {u"", std::nullopt}, {u" ", std::nullopt}, {u"+-1", std::nullopt}, {u"1 2", std::nullopt},
        {u"0x10", std::nullopt}, {u"1e3", std::nullopt}, {u"١٢", std::nullopt}, {u"12abc", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseIntParameter(text), expected) << QString::fromUtf16(text).toStdString();
    }
}

TEST(ReportTargetTest, QueryValuesBecomeATargetOrTheGeneralOne) {
    using platform::router::QueryValues;
    const auto target = [](const char* query) {
        return parseReportTarget(QueryValues::parse(QString::fromUtf8(query)));
    };
    // The id is read in either case and written back in lower case. The title is decoded first and
    // trimmed after, so its %20 at both ends disappear.
    const auto node = target("type=node&nodeId=AABBCCDD-1122-4334-8556-778899AABBCC&title=%20%E6%A0%87%E9%A2%98%20");
    EXPECT_EQ(node.type, UgcReportTargetType::node);
    ASSERT_TRUE(node.nodeId.has_value());
    EXPECT_EQ(node.nodeId->toString(), "aabbccdd-1122-4334-8556-778899aabbcc");
    EXPECT_EQ(node.title, QStringLiteral("标题"));
    EXPECT_EQ(node.path, std::nullopt);
    EXPECT_EQ(node.intId, std::nullopt);

    // Type and intId are trimmed before use. A path of two blanks becomes an empty text, which is
    // not the same as the missing path of the node case above.
    const auto product = target("type=%20spectrumProduct%20&intId=%2042%20&path=%20%20&nodeId=aabbccdd-1122-4334-8556-778899aabbcc");
    EXPECT_EQ(product.type, UgcReportTargetType::spectrumProduct);
    EXPECT_EQ(product.intId, 42);
    EXPECT_TRUE(product.nodeId.has_value());  // kept whatever the type
    EXPECT_EQ(product.path, QString());       // an empty text stays empty

    // Version and variant digits outside the RFC's ranges: the id is still
    // the node's, and the title stays with it.
    for (const char* id : {"AABBCCDD-1122-f334-0556-778899AABBCC", "00000000-0000-9000-c000-000000000001",
                           "ffffffff-ffff-0fff-7fff-fffffffffffe"}) {
        // The joined std::string is a temporary that lives to the end of this statement; that is
        // long enough, as fromUtf8() copies the bytes.
        const auto odd = target((std::string("type=node&title=T&nodeId=") + id).c_str());
        EXPECT_EQ(odd.type, UgcReportTargetType::node) << id;
        ASSERT_TRUE(odd.nodeId.has_value()) << id;
        EXPECT_EQ(odd.nodeId->toString(), QString::fromLatin1(id).toLower());
        EXPECT_EQ(odd.title, QStringLiteral("T"));
    }

    const auto general = target("type=general&path=/x");
    EXPECT_EQ(general.type, UgcReportTargetType::general);
    EXPECT_EQ(general.path, QStringLiteral("/x"));

    // Each query lacks a usable id for its type, has a type that is not known, or has an intId
    // that does not parse, which undoes even type=general. Types are matched by case, and a node
    // id must have its hyphens and no braces. Whole targets are compared, so a valid nodeId in a
    // refused query must not survive either.
    const char* const toGeneral[] = {
        "type=node",
        "type=general&intId=1.5",
        "type=spectrum&intId=",
        "type=spectrum",
        "type=learningSpectrum&nodeId=aabbccdd-1122-4334-8556-778899aabbcc",
        "type=node&nodeId=",
        "type=node&nodeId=aabbccdd112243348556778899aabbcc",
        "type=node&nodeId={aabbccdd-1122-4334-8556-778899aabbcc}",
        "type=Node&nodeId=aabbccdd-1122-4334-8556-778899aabbcc",
        "type=&intId=1",
        "intId=1",
        "",
        "type=spectrumProduct&intId=99999999999999999999",
        "type=unknown&intId=1",
    };
    for (const char* query : toGeneral) {
        EXPECT_EQ(target(query), UgcReportTarget::general()) << query;
    }
}

}  // namespace
}  // namespace router_test
