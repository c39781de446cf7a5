#pragma once

#include "spectrum_editor/session/helpers/workspace_layout.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/views/mindmap/canvas/map_builder.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"
#include "spectrum_editor/views/workspace/logic/edit_state_fingerprint.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace mindmap::canvas {
class MindmapView;
}

namespace workspace {

class EmptyTreeOnboarding;

// The mind map of the spectrum in edit: the current structure, or in the
// rollback view the structure merged with the nodes removed since (ghosts),
// drawn with one workspace card per node. An empty tree (every node removed
// or detached) shows the onboarding instead; nothing shows before the load.
class WorkspaceMindmapPane : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceMindmapPane(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] mindmap::canvas::MindmapView* mapView() const { return view_; }
    [[nodiscard]] bool showsMap() const;
    [[nodiscard]] bool showsOnboarding() const;

private:
    // What the drawn map was built from: the edit state's fingerprint, the
    // layout, the cards' inputs and the node edit sessions.
    struct Built {
        EditStateFingerprint::Hashes fingerprint;
        editor::WorkspaceLayoutState layout;
        std::shared_ptr<const WorkspaceMindmapNodeInputs> inputs;
        editor::NodeEditSessionStack sessions;
    };

    void update();
    // Only the cards of the nodes whose selection or session changed, when
    // nothing else did (`inputsNow` holds the capabilities, rollback, flags
    // and remarks); false when the map must be built again.
    bool refreshCards(const EditStateFingerprint::Hashes& fingerprint, const editor::WorkspaceLayoutState& layout,
                      const WorkspaceMindmapNodeInputs& inputsNow,
                      const std::optional<editor::WorkspaceSelectedNode>& selection,
                      const editor::NodeEditSessionStack& sessions);
    [[nodiscard]] mindmap::canvas::MindmapNodeBuilder nodeBuilderOver(
        std::shared_ptr<const WorkspaceMindmapNodeInputs> inputs) const;
    // Hands a pending issue target to the node editor after the frame,
    // unless the wide two-pane workspace's editor pane takes it.
    void locate(bool dualWide, std::optional<std::int64_t> spectrumId);

    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    QWidget* blank_;
    EmptyTreeOnboarding* onboarding_;
    mindmap::canvas::MindmapView* view_;
    // The last target handed on, so that one is not handled twice while
    // its after-frame step is pending.
    QString lastSignature_;
    std::optional<Built> built_;
    // The structure as last loaded or synced, with the spectrum record it
    // was read from.
    struct Baseline {
        editor::SpectrumPtr spectrum;
        std::shared_ptr<const editor::MindMapIndex> index;
    };
    Baseline baseline_;
};

}  // namespace workspace
