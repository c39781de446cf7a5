#pragma once

#include "spectrum_editor/session_io/session_io_fixture.h"

#include "app/dialogs/provider_scope.h"
#include "app/palette/workspace_command.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "spectrum_editor/session/context_menu/context_menu_registry.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace workspace_testing {

using namespace session_io_testing;
namespace models = protocol::models;
using editor::NodePtr;

// The editing session of the seeded physics spectrum on a page of a themed
// window (state container, toaster, overlay host), with small test views in
// the workspace's slots that record what the flows ask of them.
class WorkspaceTest : public SessionIoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The route open and loaded.
    editor::EditMindmapState openLoaded();
    // The errata capabilities over the editable load.
    void useErrataCapabilities();
    // The program started again over the same folders and server: the
    // route closed, a new container and the page built anew, not open yet.
    void restartProgram();

    [[nodiscard]] app::palette::CommandContext commandContext() const { return {container.get(), page}; }
    [[nodiscard]] editor::EditMindmapState state() const;
    [[nodiscard]] std::shared_ptr<editor::SessionEditMindmapNotifier> notifier() const;
    [[nodiscard]] std::vector<protocol::Uuid> stagingIds() const;
    [[nodiscard]] NodePtr nodeTitled(const QString& title) const;
    [[nodiscard]] NodePtr parentOf(const NodePtr& node) const;
    // The toast shown last: title and description.
    [[nodiscard]] std::pair<QString, QString> lastToast() const;
    [[nodiscard]] int toastCount() const;
    [[nodiscard]] int openModalCount() const { return host->modalCount(); }
    void selectTarget(const NodePtr& node, const NodePtr& parent);

    std::unique_ptr<platform::ui::ThemeScope> window;
    platform::ui::Toaster* toaster = nullptr;
    platform::ui::OverlayHost* host = nullptr;
    QPointer<QWidget> page;

    // What the test views were asked.
    std::vector<editor::NodeEditorRoute> editorRoutes;
    std::vector<QPointer<QWidget>> editorPages;
    std::vector<editor::AddNodeSheetRequest> addNodeSheets;
    std::vector<editor::BranchDeleteSheetRequest> deleteSheets;
    std::vector<QPointer<QWidget>> deleteSheetViews;
    std::vector<editor::BlockingReferencesRequest> blockingDialogs;
    std::vector<editor::PermanentDeleteConfirmRequest> deleteConfirmations;
    int syncRequiredDialogs = 0;
    bool confirmPermanentDeletes = true;

private:
    void registerTestViews();
    void buildPage();
};

}  // namespace workspace_testing
