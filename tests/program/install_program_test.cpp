// After installProgram() every process-wide slot is filled, or is waiting
// for the issue named beside it. A test process runs this test alone, so
// nothing else has registered anything.
#include "program/install_program.h"

#include "content/toolbar/clue_row_factory.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"
#include "solution_flow/clues/flow_clue_tools.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"

#include "account/pages/birth_date_field.h"
#include "account/pages/first_use_manifesto_schedule.h"
#include "account/pages/me_page_services.h"
#include "account/pages/report_center_services.h"
#include "account/sign_in/sms_login_screen.h"
#include "account/user_state_listener.h"
#include "app/crash/agreement_consent.h"
#include "app/palette/command_registry.h"
#include "app/root/accent_palette.h"
#include "app/router/screen_registry.h"
#include "app/router/sign_in_status.h"
#include "app/server/saved_accounts_binding.h"
#include "app/shared_views/shared_view_factories.h"
#include "commerce/balance/views/invite_code_bind_slot.h"
#include "app/startup/root_view.h"
#include "app/startup/run_startup.h"
#include "content/format/silent_report.h"
#include "content/formulas/math_dialog_entry.h"
#include "learning/page/learning_prompts.h"
#include "node_editor/body/solution_flow_panel_factory.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/panel/node_preview_header_view.h"
#include "node_editor/shell/moderation_violation_items.h"
#include "platform/async/unawaited.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/save/flow_check_dialogs.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "spectrum_editor/session/services/solution_flow_logic.h"
#include "spectrum_editor/session/services/stored_format.h"
#include "spectrum_editor/views/mindmap/cards/rich_title.h"
#include "spectrum_editor/views/mindmap/workspace/node_panel_sheet.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace program {
namespace {

// Pairs a slot's name with a question to be asked later. Whether the slot is filled is not looked
// up while the list is built; the test loop calls filled() after installProgram() has run. Adding
// a slot to the check therefore takes one entry and no new test code.
struct Slot {
    // Serves as the key: kWaiting is searched for exactly this text, and failures print it. It
    // should be unique, because the set of declared names merges duplicates and one waiting entry
    // would then apply to both slots.
    std::string name;
    // True when something has been put into the slot. The answer does not say whether it is the
    // right thing or whether it works when called. A probe must look without filling, or it would
    // make its own check pass.
    std::function<bool()> filled;
};

// Screens take different argument types, so ScreenSlot is a different type for each of those. The
// template deduces Arguments and gives back the same plain Slot, which lets them share one list
// with the other slots. The prefix keeps the names apart: a screen slot named admin becomes
// "screen admin" and cannot be mistaken for "admin shell".
template <class Arguments>
Slot screen(app::router::ScreenSlot<Arguments> slot) {
    // Captures the slot by value, since the parameter is gone when the probe runs and a reference
    // to it would dangle. The name is built once, here, whereas the registration is looked up at
    // each call.
    return {std::string("screen ") + slot.name, [slot] { return app::router::registeredScreen(slot) != nullptr; }};
}

// For getters whose result is not compared with null: returning at all counts as filled, and
// throwing counts as empty. The stored format and the solution-flow logic are probed this way;
// their lambdas cast the result to void, as its value plays no part in the answer.
bool answers(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (...) {
        // Catches whatever is thrown, so an exception unrelated to an empty slot also reads as
        // empty, and its message is lost. The test then names just the slot; to see the reason,
        // call the getter by itself.
        return false;
    }
}

// Every slot the code declares. Slots with a working default of their own
// (the clock, the URL opener, the clipboard bridge, the formula renderer,
// the WeChat SDK stand-in, the id and ticket sources, the paste trace sink,
// the players' settings) are not slots that wait for a filler and are left out.
std::vector<Slot> declaredSlots() {
    namespace screens = app::router::screens;
    using app::palette::CommandScope;
    // The probes below read through these three references after this function has returned.
    // Capturing a reference by reference binds to the object behind it, not to the local name, so
    // the getters must return references to objects that live on. If one returned by value, its
    // temporary would be destroyed at the end of this function.
    const auto& views = app::shared_views::sharedViewFactories();
    const auto& me = account::pages::mePageServices();
    const auto& reports = account::pages::reportCenterServices();
    // The questions come in four forms: a query function returning a bool, a result compared with
    // nullptr, a callable converted to bool, and answers(). The bool(...) is written out because a
    // lambda's return type is deduced; without it the lambda would return the callable itself.
    // Where a struct holds several slots, each listed member has its own entry, so a partly filled
    // struct fails by the names of the empty members. The list is kept by hand, and a slot left
    // out of it is not checked.
    return {
        {"unhandled error sink", [] { return platform::async::hasUnhandledErrorSink(); }},
        {"media engine initializer", [] { return app::startup::hasMediaEngineInitializer(); }},
        {"media base URL handler", [] { return app::startup::hasMediaBaseUrlHandler(); }},
        {"node body editor factory", [] { return bool(node_editor::nodeBodyEditorFactory()); }},
        {"solution-flow panel factory", [] { return bool(node_editor::body::solutionFlowPanelFactory()); }},
        {"root view factory", [] { return app::startup::hasRootViewFactory(); }},
        {"sign-in status", [] { return app::router::signInStatus() != nullptr; }},
        {"agreement consent store", [] { return app::crash::agreementConsentStore() != nullptr; }},
        {"saved accounts binding", [] { return app::server::savedAccountsBinding() != nullptr; }},
        {"accent palette function", [] { return app::root::hasAccentPaletteFunction(); }},
        {"silent report handler", [] { return content::format::hasSilentReportHandler(); }},
        {"stored format", [] { return answers([] { (void)editor::storedFormat(); }); }},
        {"solution-flow logic", [] { return answers([] { (void)editor::solutionFlowLogic(); }); }},
        {"flow check dialogs", [] { return editor::flowCheckDialogs() != nullptr; }},
        {"recharge offer", [] { return editor::rechargeOffer() != nullptr; }},
        {"invite code bind dialog", [] { return bool(commerce::balance::inviteCodeBindDialog()); }},
        {"rich title renderer", [] { return mindmap::cards::hasRichTitleRenderer(); }},
        {"WeChat sign-in start", [] { return account::sign_in::SmsLoginScreen::hasWechatStart(); }},
        {"birth date field", [] { return account::pages::hasBirthDateField(); }},
        {"first-use manifesto dialog", [] { return account::pages::hasFirstUseManifestoDialog(); }},
        {"user state listener", [] { return account::userStateListener() != nullptr; }},
        {"formula dialog", [] { return content::formulas::hasMathInputDialog(); }},
        {"clue row factory", [] { return bool(content::toolbar::clueRowFactory()); }},
        {"flow-checked child node commit", [] { return bool(workspace::flowPanelSlots().commitEditedChildNode); }},
        {"child node manager sheet", [] { return bool(workspace::flowPanelSlots().childNodeManagerSheet); }},
        {"flow clue tools", [] { return bool(solution_flow::clues::flowClueTools().buildStemSegmentEditor); }},
        {"clue overlay author panel", [] { return bool(solution_flow::clues::overlayAuthorPanelBody()); }},
        {"learning prompts", [] { return learning::page::hasLearningPromptsFactory(); }},
        {"node panel preview pane", [] { return bool(node_editor::nodePreviewPaneFactory()); }},
        {"workspace view childNodeEditorPage", [] { return bool(editor::workspaceViewSlots().childNodeEditorPage); }},
        {"workspace view previewedNodeEditButton",
         [] { return bool(editor::workspaceViewSlots().previewedNodeEditButton); }},
        {"workspace view nodeSnapshotPage", [] { return bool(editor::workspaceViewSlots().nodeSnapshotPage); }},
        {"workspace view localMemoField", [] { return bool(editor::workspaceViewSlots().localMemoField); }},
        {"workspace view todoListDialog", [] { return bool(editor::workspaceViewSlots().todoListDialog); }},
        {"workspace view aiDraftDialog", [] { return bool(editor::workspaceViewSlots().aiDraftDialog); }},
        {"workspace page moderationBanner", [] { return bool(workspace::workspacePageSlots().moderationBanner); }},
        {"node card warnings", [] { return bool(workspace::nodeWarningSource()); }},
        {"node sheet identity row", [] { return bool(workspace::nodeIdentityRowFactory()); }},
        {"moderation violation item", [] { return bool(node_editor::moderationViewSeams().violationItem); }},
        {"moderation violations dialog", [] { return bool(node_editor::moderationViewSeams().showViolationsDialog); }},
        {"command scope mindmap", [] { return app::palette::hasCommandScope(CommandScope::mindmap); }},
        {"command scope node", [] { return app::palette::hasCommandScope(CommandScope::node); }},
        {"command scope editor", [] { return app::palette::hasCommandScope(CommandScope::editor); }},
        {"command scope global", [] { return app::palette::hasCommandScope(CommandScope::global); }},
        {"admin shell", [] { return app::router::registeredAdminShell() != nullptr; }},
        {"shared view helpTopicVideoSection", [&views] { return bool(views.helpTopicVideoSection); }},
        {"shared view showHelpTextWithVideoDialog", [&views] { return bool(views.showHelpTextWithVideoDialog); }},
        {"shared view readonlyDeltaViewer", [&views] { return bool(views.readonlyDeltaViewer); }},
        {"shared view readonlyRichContent", [&views] { return bool(views.readonlyRichContent); }},
        {"shared view singleNextButton", [&views] { return bool(views.singleNextButton); }},
        {"shared view selfEvaluationBar", [&views] { return bool(views.selfEvaluationBar); }},
        {"shared view readonlySolutionFlowView", [&views] { return bool(views.readonlySolutionFlowView); }},
        {"shared view hasRenderableDeltaContent", [&views] { return bool(views.hasRenderableDeltaContent); }},
        {"shared view homeDataTab", [&views] { return bool(views.homeDataTab); }},
        {"shared view homeSocialTab", [&views] { return bool(views.homeSocialTab); }},
        {"shared view readerSpectraView", [&views] { return bool(views.readerSpectraView); }},
        {"shared view showModerationStatusDialog", [&views] { return bool(views.showModerationStatusDialog); }},
        {"me page authorBalance", [&me] { return bool(me.authorBalance); }},
        {"me page showRechargeDialog", [&me] { return bool(me.showRechargeDialog); }},
        {"me page canBindInvite", [&me] { return bool(me.canBindInvite); }},
        {"me page showInviteCodeBindDialog", [&me] { return bool(me.showInviteCodeBindDialog); }},
        {"report centre myReportsList", [&reports] { return bool(reports.myReportsList); }},
        {"report centre refreshMyReports", [&reports] { return bool(reports.refreshMyReports); }},
        {"report centre reportChannelsNotice", [&reports] { return bool(reports.reportChannelsNotice); }},
        {"report centre reportSubmitPage", [&reports] { return bool(reports.reportSubmitPage); }},
        screen(screens::phoneAuth),
        screen(screens::bindPhone),
        screen(screens::updateRequired),
        screen(screens::home),
        screen(screens::pickUserType),
        screen(screens::admin),
        screen(screens::adminExportLock),
        screen(screens::adminCrash),
        screen(screens::adminCrashIssueDetail),
        screen(screens::adminHelpTopicVideo),
        screen(screens::adminAiPromptDebug),
        screen(screens::adminDemoSpectrumSeed),
        screen(screens::adminReviewDemoSeed),
        screen(screens::adminUserBalanceCredit),
        screen(screens::adminGrowth),
        screen(screens::settings),
        screen(screens::balanceTransactions),
        screen(screens::balanceTransactionExport),
        screen(screens::feedbackCenter),
        screen(screens::feedbackDetail),
        screen(screens::reportCenter),
        screen(screens::reportSubmit),
        screen(screens::mindmapEditPage),
        screen(screens::presentation),
        screen(screens::previewMindmap),
        screen(screens::searchSpectrumProduct),
        screen(screens::learningPage),
        screen(screens::authorDataDetail),
        screen(screens::authorSpectrumStudentDetail),
        screen(screens::studentDataDetail),
        screen(screens::friendRequests),
        screen(screens::accessRequestManagement),
        screen(screens::seatGrantManagement),
        screen(screens::inviteCodeManagement),
    };
}

// Slots that the program leaves empty until the issue that fills them lands.
// An issue that declares a slot adds it here with the issue that fills it,
// and the issue that fills it takes it off.
const std::map<std::string, std::string> kWaiting = {
};

TEST(InstallProgram, FillsEverySlotButThoseWaitingForTheirIssue) {
    // Has to come before the loop: the probes report the state at the moment they are called, so
    // if asked earlier they would miss what this call fills.
    installProgram();
    // Gathered for the last line of the test, which asks the opposite question: whether the names
    // on the waiting list still belong to a slot.
    std::set<std::string> declared;
    // The expectations inside do not stop the test, so a single run reports the empty slots
    // together.
    for (const auto& slot : declaredSlots()) {
        declared.insert(slot.name);
        const auto waiting = kWaiting.find(slot.name);
        // The list works in both directions. With kWaiting empty, as here, each slot must be
        // filled. An entry {"admin shell", "X"} would turn that around: the test would pass while
        // the admin shell is missing and fail once it is registered, printing X, so a finished
        // entry cannot linger. GoogleTest's macros are built to stand in an if and else without
        // braces.
        if (waiting == kWaiting.end())
            EXPECT_TRUE(slot.filled()) << "empty slot: " << slot.name;
        else
            EXPECT_FALSE(slot.filled()) << "filled now, take it off the waiting list: " << slot.name << " ("
                                        << waiting->second << ")";
    }
    // The loop above starts from the declared slots and would pass over a waiting entry whose name
    // is misspelt or whose slot has been removed. Going through kWaiting itself catches that.
    for (const auto& [name, issue] : kWaiting) EXPECT_TRUE(declared.contains(name)) << "no such slot: " << name;
}

}  // namespace
}  // namespace program
