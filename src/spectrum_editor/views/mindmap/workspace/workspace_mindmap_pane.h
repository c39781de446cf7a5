#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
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
    void update();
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
};

}  // namespace workspace
