#pragma once

#include "app/router/route_extras.h"

#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

namespace platform::router {
class Router;
struct RouteState;
}  // namespace platform::router

namespace platform::state {
class Container;
}

namespace app::router {

// What a screen is built with: the state container the root view shows the
// router in, the router, and the state of the location being shown (its
// query, path parameters and extra, for screens that read more than their
// typed arguments, such as the sign-in page's "step" and "returnTo").
struct ScreenContext {
    platform::state::Container& container;
    platform::router::Router& router;
    const platform::router::RouteState& state;
};

// The typed arguments of the routes' screens.
struct NoArguments {};
struct AdminHomeArguments {
    QString title;  // "管理首页"
};
struct AdminCrashDetailArguments {
    QString issueId;  // the raw text; the page parses it
};
struct FeedbackDetailArguments {
    QString caseId;  // not blank, passed untrimmed
};
struct ReportSubmitArguments {
    UgcReportTarget target;
};
struct MindmapEditArguments {
    MindmapEditorMode mode = MindmapEditorMode::editable;
    std::optional<std::int64_t> spectrumId;         // editable only
    std::optional<std::int64_t> spectrumProductId;  // errata only
    std::optional<std::int64_t> spectrumVersion;    // errata only, from the extra
    std::optional<QString> editorSessionId;         // trimmed, never empty
};
struct SpectrumIdArguments {
    std::int64_t spectrumId = 0;
};
struct SpectrumProductIdArguments {
    std::int64_t spectrumProductId = 0;
};
struct AccessIdArguments {
    std::int64_t accessId = 0;
};
struct AuthorSpectrumStudentDetailArguments {
    std::int64_t spectrumProductId = 0;
    std::int64_t learningSpectrumId = 0;
    std::optional<QString> displayName;
    std::optional<QString> spectrumName;
};
struct SeatGrantManagementArguments {
    protocol::models::Ptr<protocol::models::SpectrumProduct> spectrumProduct;  // may be null
    protocol::models::Ptr<protocol::models::Contact> contact;                  // may be null
};
// The admin console's frame around one of its pages.
struct AdminShellArguments {
    QWidget* page = nullptr;  // the frame takes ownership
    bool showHeader = true;
};

template <class Arguments>
using ScreenBuilder = std::function<QWidget*(const ScreenContext& context, const Arguments& arguments)>;

// One screen of the registry: a name and the type of its arguments. The
// names of route screens are the route names.
template <class Arguments>
struct ScreenSlot {
    const char* name;
};

// The admin shell is a frame rather than a screen: built once around the
// stack of admin pages, and told when the page on top changes whether to
// show its header.
struct AdminShellScreen {
    std::function<QWidget*(const ScreenContext& context, const AdminShellArguments& arguments)> build;
    std::function<void(QWidget* frame, bool showHeader)> setShowHeader;
};

namespace screens {
inline constexpr ScreenSlot<NoArguments> phoneAuth{"phoneAuth"};
inline constexpr ScreenSlot<NoArguments> bindPhone{"bindPhone"};
inline constexpr ScreenSlot<NoArguments> updateRequired{"updateRequired"};
inline constexpr ScreenSlot<NoArguments> home{"home"};
inline constexpr ScreenSlot<NoArguments> pickUserType{"pickUserType"};
inline constexpr ScreenSlot<AdminHomeArguments> admin{"admin"};
inline constexpr ScreenSlot<NoArguments> adminExportLock{"adminExportLock"};
inline constexpr ScreenSlot<NoArguments> adminCrash{"adminCrash"};
inline constexpr ScreenSlot<AdminCrashDetailArguments> adminCrashIssueDetail{"adminCrashIssueDetail"};
inline constexpr ScreenSlot<NoArguments> adminHelpTopicVideo{"adminHelpTopicVideo"};
inline constexpr ScreenSlot<NoArguments> adminAiPromptDebug{"adminAiPromptDebug"};
inline constexpr ScreenSlot<NoArguments> adminDemoSpectrumSeed{"adminDemoSpectrumSeed"};
inline constexpr ScreenSlot<NoArguments> adminReviewDemoSeed{"adminReviewDemoSeed"};
inline constexpr ScreenSlot<NoArguments> adminUserBalanceCredit{"adminUserBalanceCredit"};
inline constexpr ScreenSlot<NoArguments> adminGrowth{"adminGrowth"};
inline constexpr ScreenSlot<NoArguments> settings{"settings"};
inline constexpr ScreenSlot<NoArguments> balanceTransactions{"balanceTransactions"};
inline constexpr ScreenSlot<NoArguments> balanceTransactionExport{"balanceTransactionExport"};
inline constexpr ScreenSlot<NoArguments> feedbackCenter{"feedbackCenter"};
inline constexpr ScreenSlot<FeedbackDetailArguments> feedbackDetail{"feedbackDetail"};
inline constexpr ScreenSlot<NoArguments> reportCenter{"reportCenter"};
inline constexpr ScreenSlot<ReportSubmitArguments> reportSubmit{"reportSubmit"};
// Both mind-map routes ("mindmapEdit", "mindmapErrata") build this one
// screen, the structure editor page, in their mode.
inline constexpr ScreenSlot<MindmapEditArguments> mindmapEditPage{"mindmapEditPage"};
inline constexpr ScreenSlot<SpectrumIdArguments> presentation{"presentation"};
inline constexpr ScreenSlot<SpectrumProductIdArguments> previewMindmap{"previewMindmap"};
inline constexpr ScreenSlot<NoArguments> searchSpectrumProduct{"searchSpectrumProduct"};
// The reader's learning page; the route "learning" shows it through
// LearningScreen once routeLearningAccessIdProvider holds the route's id.
inline constexpr ScreenSlot<NoArguments> learningPage{"learningPage"};
inline constexpr ScreenSlot<SpectrumProductIdArguments> authorDataDetail{"authorDataDetail"};
inline constexpr ScreenSlot<AuthorSpectrumStudentDetailArguments> authorSpectrumStudentDetail{
    "authorSpectrumStudentDetail"};
inline constexpr ScreenSlot<AccessIdArguments> studentDataDetail{"studentDataDetail"};
inline constexpr ScreenSlot<NoArguments> friendRequests{"friendRequests"};
inline constexpr ScreenSlot<NoArguments> accessRequestManagement{"accessRequestManagement"};
inline constexpr ScreenSlot<SeatGrantManagementArguments> seatGrantManagement{"seatGrantManagement"};
inline constexpr ScreenSlot<NoArguments> inviteCodeManagement{"inviteCodeManagement"};
}  // namespace screens

// The process-wide registry the owning subsystems fill at start-up. A route
// whose screen is not registered shows the not-found page. Registering a name
// again replaces its builder; routers built later use the new one.
namespace detail {
void storeScreen(const char* name, std::any builder);
[[nodiscard]] const std::any* findScreen(const char* name);
}  // namespace detail

// The builder's type follows from the slot, so a lambda registers as it is.
template <class Arguments>
void registerScreen(ScreenSlot<Arguments> slot, std::type_identity_t<ScreenBuilder<Arguments>> builder) {
    detail::storeScreen(slot.name, std::move(builder));
}

// The builder of the slot, or none when nothing is registered.
template <class Arguments>
[[nodiscard]] const ScreenBuilder<Arguments>* registeredScreen(ScreenSlot<Arguments> slot) {
    return std::any_cast<ScreenBuilder<Arguments>>(detail::findScreen(slot.name));
}

void registerAdminShell(AdminShellScreen shell);
[[nodiscard]] const AdminShellScreen* registeredAdminShell();

// Empties the registry (tests).
void clearScreenRegistry();

}  // namespace app::router
