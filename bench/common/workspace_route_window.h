#pragma once

// The workspace route page of one spectrum in a themed window with the
// dialog scope, toaster and overlay host the program puts around it, and
// the node editors installed as the program installs them: what the
// benchmarks over the real node editor views open.
#include "app/dialogs/provider_scope.h"
#include "node_editor/actions/widget_media_insert_prompts.h"
#include "node_editor/body/install_node_body_editors.h"
#include "node_editor/page/install_node_editor.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/views/install_editor_session.h"
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"
#include "spectrum_editor/views/workspace/mindmap_edit_route_page.h"
#include "spectrum_editor/views/workspace/workspace_panes.h"

#include <QSize>

#include <cstdint>

namespace bench_support {

inline void installNodeEditorViews() {
    editor::installEditorSession();
    mindmap::cards::installRichInlineTitles();
    workspace::installWorkspaceViews();
    node_editor::actions::installMediaInsertPrompts();
    node_editor::installNodeEditor();
    node_editor::body::installNodeBodyEditors();
    solution_flow::model::installSolutionFlowModel();
}

struct WorkspaceRouteWindow {
    WorkspaceRouteWindow(platform::state::Container& container, std::int64_t spectrumId, QSize size)
        : window(platform::ui::themePreset(platform::ui::AccentPreset::blue, platform::ui::Brightness::light)) {
        auto* scope = new app::dialogs::ProviderScope(container);
        auto* toaster = new platform::ui::Toaster;
        overlay = new platform::ui::OverlayHost;
        app::router::MindmapEditArguments arguments;
        arguments.spectrumId = spectrumId;
        arguments.editorSessionId = QStringLiteral("bench-session");
        page = new workspace::MindmapEditRoutePage(container, arguments);
        overlay->setChild(page);
        toaster->setChild(overlay);
        scope->setChild(toaster);
        window.setChild(scope);
        window.resize(size);
        window.show();
    }

    platform::ui::ThemeScope window;
    platform::ui::OverlayHost* overlay = nullptr;
    workspace::MindmapEditRoutePage* page = nullptr;
};

}  // namespace bench_support
