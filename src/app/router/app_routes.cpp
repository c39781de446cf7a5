/*
 * Builds the app's route table. A page entry ties a name and a path pattern to a builder that
 * turns the matched RouteState into a widget. Builders capture the shared host slot and read its
 * container and router when a page is built, not when the table is. A builder turns path
 * parameters into typed arguments where its screen needs them, then looks the screen up in the
 * registry and falls back to the not-found page. The admin pages are children of one shell, whose
 * frame comes from a registration of its own and wraps the page on top.
 */
#include "app/router/app_routes.h"

#include "app/router/auth_locations.h"
#include "app/router/learning_screen.h"
#include "app/router/report_target.h"
#include "app/router/route_error_page.h"
#include "app/router/route_parameters.h"
#include "app/router/screen_registry.h"
#include "platform/core/failure.h"
#include "platform/router/route_state.h"

#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <variant>

namespace app::router {

using platform::router::Route;
using platform::router::RouteState;

namespace {

using Host = std::shared_ptr<const ScreenHostSlot>;

// Turns the slot's pointers into the references a screen builder gets. Both pointers start as null
// and are filled in by the router's owner, so the test belongs here, at build time, and not where
// the table is made. One filled pointer is not enough: either one missing throws StateError
// instead of dereferencing null.
ScreenContext contextOf(const ScreenHostSlot& host, const RouteState& state) {
    if (host.container == nullptr || host.router == nullptr) {
        throw platform::StateError(QStringLiteral(
            "The router has no container to build screens in: show it through AppRouter::createPageHost."));
    }
    return ScreenContext{*host.container, *host.router, state};
}

// The registered screen, or the not-found page while its owner has not
// registered one.
template <class Arguments>
QWidget* buildScreen(const ScreenHostSlot& host, ScreenSlot<Arguments> slot, const RouteState& state,
                     const Arguments& arguments) {
    // Looked up on each build and not kept in the route, so a screen registered after the table
    // was made is found the next time its route is built.
    const auto* builder = registeredScreen(slot);
    // Tested before contextOf runs: an unregistered screen gives the not-found page even while the
    // host slot is empty, whereas a registered one throws in that state.
    if (builder == nullptr) return routeNotFoundPage(state);
    return (*builder)(contextOf(host, state), arguments);
}

// A route whose screen takes no arguments of its own; the screen still gets the RouteState through
// its context. The name and path are read as Latin-1, so other characters do not belong in these
// literals. Nested routes go in through `children`, as adminCrash does with its detail page.
Route plainRoute(const Host& host, const char* name, const char* path, ScreenSlot<NoArguments> slot,
                 std::vector<Route> children = {}) {
    // The lambda copies the shared pointer, so the slot lives at least as long as the builder.
    // Capturing `host` by reference would leave it dangling once buildAppRouteList returns and its
    // parameter is gone.
    return Route::page(QString::fromLatin1(name), QString::fromLatin1(path),
                       [host, slot](const RouteState& state) { return buildScreen(*host, slot, state, NoArguments{}); },
                       std::move(children));
}

// The integer parameters in the table's order, or the page for the first
// one that does not parse; later ones are not read.
template <std::size_t N>
std::variant<std::array<std::int64_t, N>, QWidget*> readIntParameters(const RouteState& state,
                                                                       const std::array<const char16_t*, N>& names) {
    std::array<std::int64_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        // With the names spectrumProductId and learningSpectrumId and the texts "7" and "x",
        // values[0] becomes 7, the second read fails, and the caller gets the page for
        // learningSpectrumId; the 7 is dropped. Callers must therefore test for the QWidget*
        // alternative before they take the array.
        const auto value = readIntPathParameter(state, names[i]);
        if (!value) return invalidRouteParameterPage(state, names[i]);
        values[i] = *value;
    }
    return values;
}

// A route with one integer parameter whose screen takes that value.
template <class Arguments>
Route intRoute(const Host& host, const char* name, const char* path, const char16_t* parameter,
               ScreenSlot<Arguments> slot, std::int64_t Arguments::*field) {
    // `field` points to the member that receives the value, which lets one template serve several
    // argument structs: with &AccessIdArguments::accessId, "/data/student/42" sets accessId to 42.
    // `parameter` must spell the placeholder in `path` exactly, because the value is looked up by
    // that name. The lambda keeps only the pointer, so the text has to be a literal or otherwise
    // outlive the route.
    return Route::page(QString::fromLatin1(name), QString::fromLatin1(path),
                       [host, slot, parameter, field](const RouteState& state) -> QWidget* {
                           auto read = readIntParameters<1>(state, {parameter});
                           // The error page is a finished widget and is returned as the route's
                           // page. Past this line the variant holds the array, so std::get<0>
                           // cannot throw.
                           if (auto* page = std::get_if<QWidget*>(&read)) return *page;
                           // The braces value-initialise the struct, so a member other than
                           // `field` does not start out indeterminate.
                           Arguments arguments{};
                           arguments.*field = std::get<0>(read)[0];
                           return buildScreen(*host, slot, state, arguments);
                       });
}

// Folds three cases into "none": no extra, an extra without a session id, and an id of nothing but
// white space. The editor then has one absent case to handle; "  ab " comes out as "ab".
std::optional<QString> trimmedSessionId(const MindmapEditRouteExtra* extra) {
    if (extra == nullptr || !extra->editorSessionId) return std::nullopt;
    const QString trimmed = extra->editorSessionId->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// Both modes open the same editor screen; the mode picks the route's name, its path, the parameter
// to read and the argument to fill. "/errata/12" sets spectrumProductId to 12 and leaves
// spectrumId alone, while "/mindmap/12" does the reverse. The parameter chosen here has to match
// the placeholder in the path chosen below.
Route mindmapRoute(const Host& host, MindmapEditorMode mode) {
    const bool errata = mode == MindmapEditorMode::errata;
    const char16_t* parameter = errata ? u"spectrumProductId" : u"spectrumId";
    return Route::page(errata ? QStringLiteral("mindmapErrata") : QStringLiteral("mindmapEdit"),
                       errata ? QStringLiteral("/errata/:spectrumProductId") : QStringLiteral("/mindmap/:spectrumId"),
                       [host, mode, errata, parameter](const RouteState& state) -> QWidget* {
                           auto read = readIntParameters<1>(state, {parameter});
                           if (auto* page = std::get_if<QWidget*>(&read)) return *page;
                           const std::int64_t id = std::get<0>(read)[0];
                           // This may be null, in which case the page is built from the id in the
                           // path alone. Each use of `extra` below has to allow for that.
                           const auto* extra = state.extraAs<MindmapEditRouteExtra>();
                           MindmapEditArguments arguments;
                           arguments.mode = mode;
                           arguments.editorSessionId = trimmedSessionId(extra);
                           if (errata) {
                               arguments.spectrumProductId = id;
                               // The version is handed on for errata only; in editable mode a
                               // version in the extra is not read.
                               if (extra != nullptr) arguments.spectrumVersion = extra->spectrumVersion;
                           } else {
                               arguments.spectrumId = id;
                           }
                           return buildScreen(*host, screens::mindmapEditPage, state, arguments);
                       });
}

// Adds nothing to plainRoute. The admin frame comes from being listed in adminShellRoute, so a
// page made here but pushed onto the outer list would show without it.
Route adminPage(const Host& host, const char* name, const char* path, ScreenSlot<NoArguments> slot,
                std::vector<Route> children = {}) {
    return plainRoute(host, name, path, slot, std::move(children));
}

// Collects the admin pages as children of one shell route. `build` makes the frame around a child
// page, and `update` adjusts a frame that already exists when the state changes.
Route adminShellRoute(const Host& host) {
    std::vector<Route> pages;
    // Written out because this screen takes AdminHomeArguments, which adminPage has no way to
    // pass.
    pages.push_back(Route::page(QStringLiteral("admin"), QStringLiteral("/admin"), [host](const RouteState& state) {
        return buildScreen(*host, screens::admin, state, AdminHomeArguments{QStringLiteral("管理首页")});
    }));
    pages.push_back(adminPage(host, "adminExportLock", "/admin/export-lock", screens::adminExportLock));
    // The nested path has no leading slash and continues the parent's, so "/admin/crash/abc" opens
    // the detail page with the issueId "abc".
    pages.push_back(adminPage(
        host, "adminCrash", "/admin/crash", screens::adminCrash,
        {Route::page(QStringLiteral("adminCrashIssueDetail"), QStringLiteral(":issueId"),
                     [host](const RouteState& state) {
                         // A missing issueId reaches the screen as an empty string; no parameter
                         // error page is made on this route.
                         return buildScreen(*host, screens::adminCrashIssueDetail, state,
                                            AdminCrashDetailArguments{state.pathParameter(u"issueId").value_or(QString())});
                     })}));
    pages.push_back(adminPage(host, "adminHelpTopicVideo", "/admin/help-topic-video", screens::adminHelpTopicVideo));
    pages.push_back(adminPage(host, "adminAiPromptDebug", "/admin/ai-prompt-debug", screens::adminAiPromptDebug));
    pages.push_back(
        adminPage(host, "adminDemoSpectrumSeed", "/admin/demo-spectrum-seed", screens::adminDemoSpectrumSeed));
    pages.push_back(adminPage(host, "adminReviewDemoSeed", "/admin/review-demo-seed", screens::adminReviewDemoSeed));
    pages.push_back(
        adminPage(host, "adminUserBalanceCredit", "/admin/user-balance-credit", screens::adminUserBalanceCredit));
    pages.push_back(adminPage(host, "adminGrowth", "/admin/growth", screens::adminGrowth));

    // The child page is already built when this runs, so both branches have to take it over: the
    // shell receives it in its arguments, and the fallback parents it to the not-found page.
    auto build = [host](const RouteState& state, QWidget* child) -> QWidget* {
        if (const auto* shell = registeredAdminShell()) {
            return shell->build(contextOf(*host, state), AdminShellArguments{child, adminShellShowsHeader(state)});
        }
        // Without the console's frame nothing checks the admin rights, so
        // its pages stay out of sight.
        auto* frame = routeNotFoundPage(state);
        // Parenting gives the unused page an owner, so Qt deletes it together with the frame. The
        // explicit hide is needed as well: showing a parent also shows its children, except those
        // that were hidden explicitly.
        child->setParent(frame);
        child->hide();
        return frame;
    };
    // Uses the same adminShellShowsHeader as `build`, so a new frame and an updated one agree for
    // the same state. setShowHeader is optional; a shell that leaves it empty gets no header
    // updates here.
    auto update = [](QWidget* frame, const RouteState& state) {
        if (const auto* shell = registeredAdminShell(); shell != nullptr && shell->setShowHeader) {
            shell->setShowHeader(frame, adminShellShowsHeader(state));
        }
    };
    return Route::shell(std::move(build), std::move(pages), std::move(update));
}

}  // namespace

// Goes by the route's name when there is one and by the path only when the name is empty. Renaming
// adminCrashIssueDetail in the table therefore means changing it here too, or the header comes
// back on that page.
bool adminShellShowsHeader(const RouteState& state) {
    if (state.name == u"adminCrashIssueDetail") return false;
    if (state.name.isEmpty()) {
        // For a nameless state, "/admin/crash/17" hides the header, while "/admin/crash" and
        // "/admin/growth" show it.
        const QString& path = state.uri.path;
        return !(path.startsWith(u"/admin/crash/") && path != u"/admin/crash");
    }
    return true;
}

// The slot may still be unfilled at this point, since the table only stores the pointer and the
// builders read it later. The pointer itself must not be null, because the builders dereference it
// without a test.
std::vector<Route> buildAppRouteList(std::shared_ptr<const ScreenHostSlot> host) {
    std::vector<Route> routes;
    // This path has no page of its own. The state is not used, so each visit lands on the same
    // plain SMS step.
    routes.push_back(Route::redirectOnly(QStringLiteral("auth"), QString::fromLatin1(kAuthPath),
                                         [](const RouteState&) { return smsSignInLocation(); }));
    routes.push_back(plainRoute(host, "phoneAuth", kPhoneAuthPath, screens::phoneAuth));
    routes.push_back(plainRoute(host, "bindPhone", kBindPhonePath, screens::bindPhone));
    routes.push_back(plainRoute(host, "updateRequired", "/update-required", screens::updateRequired));
    routes.push_back(plainRoute(host, "home", "/", screens::home));
    routes.push_back(plainRoute(host, "pickUserType", kPickUserTypePath, screens::pickUserType));
    routes.push_back(adminShellRoute(host));
    routes.push_back(Route::redirectOnly(QStringLiteral("unsupportedMobileBrowser"),
                                         QStringLiteral("/unsupported-mobile-browser"),
                                         [](const RouteState&) { return QStringLiteral("/"); }));
    routes.push_back(plainRoute(host, "settings", "/settings", screens::settings));
    routes.push_back(plainRoute(host, "balanceTransactions", "/balance-transactions", screens::balanceTransactions));
    routes.push_back(
        plainRoute(host, "balanceTransactionExport", "/balance-transaction-export", screens::balanceTransactionExport));
    routes.push_back(plainRoute(host, "feedbackCenter", "/feedback", screens::feedbackCenter));
    // The case id is text, so only a missing or blank one is refused. The trimming serves that
    // test alone; the screen gets the id as it was written.
    routes.push_back(Route::page(QStringLiteral("feedbackDetail"), QStringLiteral("/feedback/:caseId"),
                                 [host](const RouteState& state) -> QWidget* {
                                     const auto caseId = state.pathParameter(u"caseId");
                                     if (!caseId || caseId->trimmed().isEmpty()) {
                                         return invalidRouteParameterPage(state, u"caseId");
                                     }
                                     return buildScreen(*host, screens::feedbackDetail, state,
                                                        FeedbackDetailArguments{*caseId});
                                 }));
    routes.push_back(plainRoute(host, "reportCenter", "/report", screens::reportCenter));
    // Needs no error page: parseReportTarget answers an unusable query with the general target, so
    // the form opens either way.
    routes.push_back(Route::page(QStringLiteral("reportSubmit"), QStringLiteral("/report/submit"),
                                 [host](const RouteState& state) {
                                     return buildScreen(*host, screens::reportSubmit, state,
                                                        ReportSubmitArguments{parseReportTarget(state.uri.values)});
                                 }));
    routes.push_back(mindmapRoute(host, MindmapEditorMode::editable));
    routes.push_back(mindmapRoute(host, MindmapEditorMode::errata));
    routes.push_back(intRoute(host, "presentation", "/presentation/:spectrumId", u"spectrumId", screens::presentation,
                              &SpectrumIdArguments::spectrumId));
    routes.push_back(intRoute(host, "previewMindmap", "/preview/:spectrumProductId", u"spectrumProductId",
                              screens::previewMindmap, &SpectrumProductIdArguments::spectrumProductId));
    routes.push_back(plainRoute(host, "searchSpectrumProduct", "/search", screens::searchSpectrumProduct));
    // Does not go through buildScreen, because LearningScreen looks the learning page up in the
    // registry itself once the access id has reached its provider. As contextOf runs regardless of
    // that registration, an empty host slot throws here even while no learning page is registered.
    routes.push_back(Route::page(QStringLiteral("learning"), QStringLiteral("/learning/:accessId"),
                                 [host](const RouteState& state) -> QWidget* {
                                     auto read = readIntParameters<1>(state, {u"accessId"});
                                     if (auto* page = std::get_if<QWidget*>(&read)) return *page;
                                     const auto context = contextOf(*host, state);
                                     return new LearningScreen(context.container, context.router, state,
                                                               std::get<0>(read)[0]);
                                 }));
    routes.push_back(intRoute(host, "authorDataDetail", "/data/author/:spectrumProductId", u"spectrumProductId",
                              screens::authorDataDetail, &SpectrumProductIdArguments::spectrumProductId));
    routes.push_back(Route::page(
        QStringLiteral("authorSpectrumStudentDetail"),
        QStringLiteral("/data/author/:spectrumProductId/students/:learningSpectrumId"),
        [host](const RouteState& state) -> QWidget* {
            // The order of the names fixes the indexes used below: "/data/author/3/students/8"
            // gives ids[0] = 3 and ids[1] = 8. Swapping the names without the indexes would
            // compile and exchange the two ids. The display names come from the query and are not
            // checked here.
            auto read = readIntParameters<2>(state, {u"spectrumProductId", u"learningSpectrumId"});
            if (auto* page = std::get_if<QWidget*>(&read)) return *page;
            const auto& ids = std::get<0>(read);
            return buildScreen(*host, screens::authorSpectrumStudentDetail, state,
                               AuthorSpectrumStudentDetailArguments{.spectrumProductId = ids[0],
                                                                    .learningSpectrumId = ids[1],
                                                                    .displayName = state.queryValue(u"displayName"),
                                                                    .spectrumName = state.queryValue(u"spectrumName")});
        }));
    routes.push_back(intRoute(host, "studentDataDetail", "/data/student/:accessId", u"accessId",
                              screens::studentDataDetail, &AccessIdArguments::accessId));
    routes.push_back(plainRoute(host, "friendRequests", "/friend-requests", screens::friendRequests));
    routes.push_back(
        plainRoute(host, "accessRequestManagement", "/access-request-management", screens::accessRequestManagement));
    // The extra only prefills the form. When the state carries none of this type, the arguments
    // keep their defaults and the screen still opens.
    routes.push_back(Route::page(QStringLiteral("seatGrantManagement"), QStringLiteral("/seat-grant-management"),
                                 [host](const RouteState& state) {
                                     SeatGrantManagementArguments arguments;
                                     if (const auto* extra = state.extraAs<SeatGrantRouteExtra>()) {
                                         arguments.spectrumProduct = extra->spectrumProduct;
                                         arguments.contact = extra->contact;
                                     }
                                     return buildScreen(*host, screens::seatGrantManagement, state, arguments);
                                 }));
    routes.push_back(
        plainRoute(host, "inviteCodeManagement", "/invite-code-management", screens::inviteCodeManagement));
    return routes;
}

}  // namespace app::router
