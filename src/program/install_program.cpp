#include "program/install_program.h"

#include "account/install_account_core.h"
#include "admin/ai_debug/install_admin_ai_debug.h"
#include "admin/install_admin_console.h"
#include "account/pages/install_account_pages.h"
#include "account/sign_in/install_sign_in.h"
#include "app/config/config_loading.h"
#include "app/dialogs/report_error.h"
#include "app/media/media_base_url.h"
#include "app/root/root_scope.h"
#include "app/startup/lorvan_application.h"
#include "app/startup/quit_guards.h"
#include "app/startup/run_startup.h"
#include "commerce/analytics/views/install_access_and_analytics.h"
#include "commerce/balance/views/install_balance.h"
#include "commerce/seats/views/install_seat_grants.h"
#include "commerce/invites/install_invites.h"
#include "community/feedback/install_feedback_and_reports.h"
#include "community/home/install_signed_home.h"
#include "community/install_community.h"
#include "content/format/media_references.h"
#include "content/format/silent_report.h"
#include "content/formulas/install_formula_dialog.h"
#include "content/tables/install_content_tables.h"
#include "learning/page/install_learning_views.h"
#include "learning/preview/install_node_previews.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/page/install_node_editor.h"
#include "node_editor/panel/install_node_editor_panel.h"
#include "learning/page/widget_learning_prompts.h"
#include "learning/presentation/install_presentation.h"
#include "library/access/install_product_search.h"
#include "library/pages/install_draft_lifecycle.h"
#include "library/products/install_publishing.h"
#include "library/staging/install_staging.h"
#include "platform/ui/font_warm_up.h"
#include "platform/ui/kit_style.h"
#include "solution_flow/clues/install_solution_flow_panel.h"
#include "solution_flow/clues/install_flow_clue_tools.h"
#include "solution_flow/clues/install_solution_flow_views.h"
#include "solution_flow/editor/install_flow_editor.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "node_editor/actions/widget_media_insert_prompts.h"
#include "spectrum_editor/session/views/install_editor_session.h"
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"
#include "spectrum_editor/views/workspace/mindmap_edit_route_page.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace program {

namespace {

// The slots whose filler joins libraries that do not link each other.
void installCrossLibraryHandlers() {
    // What the stored-format readers swallow on purpose still reaches the log.
    content::format::setSilentReportHandler([](const QString& label, std::exception_ptr error) {
        app::dialogs::reportError(std::move(error), label, app::dialogs::ErrorDisplayMode::silent);
    });
    // Both the players and the stored-content readers resolve "/api/media/"
    // paths against the server address.
    app::startup::setMediaBaseUrlHandler([](const QString& address) {
        app::media::setMediaBaseUrl(address);
        const QString trimmed = address.trimmed();
        content::format::setMediaBaseUrl(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    });
}

}  // namespace

void installProgram() {
    // Qt's own widgets (scroll bars, calendars, menus, message boxes) follow the theme.
    platform::ui::installKitStyle();
    // The font list loads on a worker while start-up reads its configuration.
    platform::ui::warmUpFontsOffThread();
    app::startup::installStartup();
    app::config::setServerUrlOverride(qEnvironmentVariable("SERVER_URL"));
    // The root view with its wrappers replaces start-up's bare window.
    app::root::installRootView();
    // The router's first build reads the sign-in status, so the account core
    // registers before start-up runs.
    account::installAccountCore();
    account::sign_in::installSignInScreens();
    account::pages::installAccountPages();
    // The feedback centre, the case page, the report form and the report
    // centre's sections.
    community::feedback::installFeedbackAndReports();
    editor::installEditorSession();
    mindmap::cards::installRichInlineTitles();
    // The workspace page and the sheets and menu its flows open.
    workspace::installWorkspaceViews();
    node_editor::actions::installMediaInsertPrompts();
    node_editor::installNodeEditor();
    node_editor::body::installNodeBodyEditors();
    node_editor::installNodeEditorPanel();
    // Table embeds: the renderer editors build, the dialogs a tap opens.
    content::tables::installContentTables();
    // The formula dialog every formula button, a tap on a formula and the
    // title field's "插入公式" open.
    content::formulas::installFormulaDialog();
    // The editing session's save check validates flows through this model.
    solution_flow::model::installSolutionFlowModel();
    // The clue card for every clue embed, and the learner's read-only flow view.
    solution_flow::clues::installSolutionFlowViews();
    // The clue row under the rich toolbars: the clue picker in the flow
    // editor's fields, the existing-clue list in the node editors.
    solution_flow::clues::installFlowClueTools();
    // The 途衡 panel under each problem of the node editors.
    solution_flow::clues::installSolutionFlowPanel();
    // The full-page 途衡 editor the node editors open, and its canvas toolbar.
    solution_flow::flow_editor::installFlowEditor();
    community::installCommunityViews();
    community::home::installSignedHome();
    learning::page::installLearning();
    // The learning page, the learner slots of the shell and the home's reader list.
    learning::page::installLearningViews();
    // Nodes shown read-only in the workspace: the panel's preview mode, the
    // child node page with its "编辑", the snapshot page.
    learning::preview::installNodePreviews();
    learning::installPresentation();
    library::products::installPublishing();
    library::pages::installDraftLifecycle();
    library::staging::installStaging();
    // The reader's product search behind "/search".
    library::access::installProductSearch();
    commerce::balance::installBalance();
    // The invite-code binding dialog of the recharge dialog and the "me" page.
    commerce::invites::installInvites();
    // The home's "数据界面": the author's dashboard and the reader's grid.
    commerce::analytics::installAccessAndAnalytics();
    // "管理读者访问", reached from a published product's menu and from a contact.
    commerce::seats::installSeatGrants();
    admin::installAdminConsole();
    admin::installAdminAiDebug();
    // An open editor saves its unsaved edits and releases its lock before the window closes.
    app::startup::installQuitGuards();
    installCrossLibraryHandlers();
}

}  // namespace program
