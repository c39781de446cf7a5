/*
 * Wires up the editing session at start-up: it installs the stored content format, registers
 * widget dialogs for the flow check, registers the workspace command scopes and installs the
 * pending-media adapter.
 */
#include "spectrum_editor/session/views/install_editor_session.h"

#include "app/dialogs/page_context.h"
#include "spectrum_editor/session/commands/workspace_command_scopes.h"
#include "spectrum_editor/session/save/flow_check_dialogs.h"
#include "spectrum_editor/session/services/content_stored_format.h"
#include "spectrum_editor/session/services/pending_media_adapter.h"
#include "spectrum_editor/session/views/flow_save_dialogs.h"

#include <memory>

namespace editor {

namespace {

// Answers the flow check with dialogs over the page's view. Neither method is a coroutine itself:
// each hands on the dialog's own task, so the caller awaits the dialog directly and gets its
// result unchanged.
class WidgetFlowCheckDialogs final : public FlowCheckDialogs {
public:
    QCoro::Task<std::optional<bool>> confirmWarnings(app::dialogs::PageContext& page, QStringList warnings) override {
        return showFlowWarningsConfirm(page.view(), std::move(warnings));
    }
    QCoro::Task<> showViolations(app::dialogs::PageContext& page, std::vector<FlowFixRecord> records) override {
        return showFlowViolationsDialog(page.view(), std::move(records));
    }
};

}  // namespace

void installEditorSession() {
    installContentStoredFormat();
    registerFlowCheckDialogs(std::make_shared<WidgetFlowCheckDialogs>());
    registerWorkspaceCommandScopes();
    installPendingMediaAdapter();
}

}  // namespace editor
