#pragma once

#include "content/editor/node_editor_registry.h"
#include "content/editor/overlay_toolbar_placement.h"
#include "content/editor/overlay_toolbar_target.h"
#include "platform/ui/animation.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace content::editor {

class EditorOverlayToolbar;

// What the floating toolbar's panel is given on every build of its host.
struct EditorOverlayToolbarPanelInputs {
    OverlayToolbarTarget target;
    OverlayToolbarPlacement placement;
    bool isActive = false;
    double curveValue = 0;  // the slide's eased value
    bool panelVisible = false;
    bool measured = false;
    double measuredHeight = kDefaultOverlayToolbarHeight;
};

// The panel stacked over the host's child. The host hands it its inputs on
// every build; the panel calls back the host's operations.
class EditorOverlayToolbarPanel : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual void update(const EditorOverlayToolbarPanelInputs& inputs) = 0;
};

using EditorOverlayToolbarPanelFactory = std::function<EditorOverlayToolbarPanel*(EditorOverlayToolbar& host)>;
// The node editors register their panel; without one a host stacks nothing.
void registerEditorOverlayToolbarPanel(EditorOverlayToolbarPanelFactory factory);
[[nodiscard]] bool hasEditorOverlayToolbarPanel();

// Wraps a node editing surface: owns the editor registry of everything
// below it, decides which registered editor the floating toolbar acts on,
// places the toolbar on the page's content line, pins it while the active
// editor has scrolled past that line, and slides it in and out (240 ms). A
// toolbar the author collapsed for an editor stays collapsed for that editor
// while the host lives.
class EditorOverlayToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSlide{240};

    EditorOverlayToolbar(platform::state::Container& container, QWidget* child, bool enabled, QWidget* parent = nullptr);
    ~EditorOverlayToolbar() override;

    // The nearest host above `widget` (or the widget itself), if any: where
    // the editors below find their registry and the feature flags.
    [[nodiscard]] static EditorOverlayToolbar* of(const QWidget* widget);

    [[nodiscard]] NodeEditorRegistry& registry() { return *registry_; }
    [[nodiscard]] QWidget* child() const { return child_; }
    [[nodiscard]] EditorOverlayToolbarPanel* panel() const { return panel_; }
    // The feature flags of the subtree: the overlay is on exactly when the
    // host stacks its panel.
    [[nodiscard]] bool overlayEnabled() const { return enabled_; }

    [[nodiscard]] const EditorOverlayToolbarPanelInputs& lastInputs() const { return inputs_; }
    [[nodiscard]] double controllerValue() const { return controller_.value(); }
    [[nodiscard]] const QSet<QString>& collapsedKeys() const { return collapsedKeys_; }
    [[nodiscard]] int rebuilds() const { return rebuilds_; }

    // The panel's callbacks.
    void toggleOverlayToolbar();
    void focusOverlayTarget();
    void holdOverlayTargetFocus(bool holding);
    void reportOverlayToolbarHeight(double height);
    // Builds again (after the current build, when asked during one).
    void requestOverlayRebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void runController(double to);
    [[nodiscard]] bool runningForward() const;
    [[nodiscard]] bool runningReverse() const;
    [[nodiscard]] bool completed() const;
    [[nodiscard]] bool dismissed() const;
    void afterFrame(std::function<void(EditorOverlayToolbar&)> step);
    [[nodiscard]] OverlayPlacementContext placementContext(bool panelVisible) const;

    platform::state::Container& container_;
    QPointer<QWidget> child_;
    bool enabled_;
    std::unique_ptr<NodeEditorRegistry> registry_;
    OverlayTargetResolver resolver_;
    platform::state::Subscription registryListener_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    EditorOverlayToolbarPanel* panel_ = nullptr;
    platform::ui::Animation controller_;
    OverlayToolbarHeight height_;
    OverlayPlacementMemory placement_;
    QSet<QString> collapsedKeys_;
    std::optional<QString> lastShownKey_;
    bool wasShowing_ = false;
    std::optional<int> pendingFocusToken_;
    EditorOverlayToolbarPanelInputs inputs_;
    bool building_ = false;
    int rebuilds_ = 0;
};

}  // namespace content::editor
