/*
 * Hosts an editing surface with a panel over it and refreshes the panel when the active scope, the
 * editor registry or the slide changes. These routes meet in build(), which picks the target,
 * places the panel, decides whether it must hide or appear, and stores the result in inputs_. The
 * panel's callbacks act on those last inputs. Rebuilds asked for during a build, and the slides a
 * build starts, wait for afterFrame, so that one build does not run inside another.
 */
#include "content/editor/editor_overlay_toolbar.h"

#include "app/dialogs/active_scope.h"
#include "platform/async/frame_scheduler.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/cubic_curve.h"

#include <QResizeEvent>
#include <QScreen>

namespace content::editor {

namespace {

// An ease-in-out curve. It shapes only the curveValue given to the panel; the decisions in build()
// read the raw controller value.
constexpr platform::ui::CubicCurve kSlideCurve(0.42, 0.0, 0.58, 1.0);
// A slide value or a placement visibility at or below this counts as hidden.
constexpr double kShown = 0.001;

// A function-local static exists from its first use, so registering during static initialisation
// works too.
EditorOverlayToolbarPanelFactory& panelFactory() {
    static EditorOverlayToolbarPanelFactory factory;
    return factory;
}

}  // namespace

// A host asks for the factory once, in its constructor, so hosts made before the registration stay
// without a panel. A later registration replaces the earlier one.
void registerEditorOverlayToolbarPanel(EditorOverlayToolbarPanelFactory factory) { panelFactory() = std::move(factory); }
bool hasEditorOverlayToolbarPanel() { return static_cast<bool>(panelFactory()); }

EditorOverlayToolbar::EditorOverlayToolbar(platform::state::Container& container, QWidget* child, bool enabled,
                                           QWidget* parent)
    : QWidget(parent),
      container_(container),
      child_(child),
      enabled_(enabled),
      registry_(std::make_unique<NodeEditorRegistry>()),
      controller_([this](double) { requestOverlayRebuild(); }) {
    setObjectName(QStringLiteral("editor-overlay-toolbar"));
    child_->setParent(this);
    if (enabled_ && panelFactory()) {
        // watcher_ is still null here, so a factory must not call requestOverlayRebuild directly.
        panel_ = panelFactory()(*this);
        if (panel_) {
            panel_->setParent(this);
            panel_->raise();
        }
    }
    registryListener_ = registry_->addListener([this] { requestOverlayRebuild(); });
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { build(); });
    watcher_->refresh();
}

EditorOverlayToolbar::~EditorOverlayToolbar() {
    // The views it covers go while the registry lives: they take their
    // entries out of it as they go.
    if (child_ && child_->parent() == this) delete child_.data();
    if (pendingFocusToken_) registry_->clearPendingFocus(*pendingFocusToken_);
    registryListener_.close();
    registry_->dispose();
}

EditorOverlayToolbar* EditorOverlayToolbar::of(const QWidget* widget) {
    for (auto* current = const_cast<QWidget*>(widget); current; current = current->parentWidget())
        if (auto* host = qobject_cast<EditorOverlayToolbar*>(current)) return host;
    return nullptr;
}

// The step is skipped when the host is destroyed before the frame ends.
void EditorOverlayToolbar::afterFrame(std::function<void(EditorOverlayToolbar&)> step) {
    platform::async::addPostFrameCallback([self = QPointer<EditorOverlayToolbar>(this), step = std::move(step)] {
        if (self) step(*self);
    });
}

void EditorOverlayToolbar::requestOverlayRebuild() {
    // A change told while this host builds (the geometry it synchronises)
    // builds once more after the frame.
    if (building_) {
        afterFrame([](EditorOverlayToolbar& host) { host.watcher_->refresh(); });
        return;
    }
    watcher_->refresh();
}

OverlayPlacementContext EditorOverlayToolbar::placementContext(bool panelVisible) const {
    OverlayPlacementContext context;
    // A desktop screen has no top inset; its available area starts where the
    // system's own bars end.
    if (const auto* screen = this->screen()) context.safeTop = screen->availableGeometry().top() - screen->geometry().top();
    // A hidden or zero-width host has no usable position, so the mapping gives none. The lambda
    // captures this, so the context must not outlive the host.
    context.toHost = [this](QPointF global) -> std::optional<QPointF> {
        if (!isVisible() || width() <= 0) return std::nullopt;
        return mapFromGlobal(global);
    };
    context.panelVisible = panelVisible;
    context.height = height_;
    return context;
}

void EditorOverlayToolbar::build() {
    building_ = true;
    ++rebuilds_;
    const auto active = watcher_->watch(app::dialogs::activeScopeProvider);
    const bool panelVisible = controller_.value() > kShown;

    (void)resolver_.resolve(*registry_, active);
    // The geometry is synchronised between two resolves: the first result is discarded, and the
    // second reads the registrations as the synchronisation left them, so placement works with
    // this build's geometry.
    syncRegistrationGeometry(*registry_);
    const auto target = resolver_.resolve(*registry_, active);

    const auto placement = placeOverlayToolbar(target.registration ? &*target.registration : nullptr,
                                               placementContext(panelVisible), placement_);
    const bool isActive = isOverlayTargetActive(target, active);

    // Once set, autoHiding lasts through the whole slide out and is dropped only when the panel is
    // hidden.
    if (!panelVisible && placement_.autoHiding) placement_.autoHiding = false;
    if (panelVisible && (!isActive || placement.visibility <= kShown)) {
        placement_.autoHiding = true;
        if (!runningReverse() && !dismissed())
            afterFrame([](EditorOverlayToolbar& host) {
                // Asked again after the frame, because a slide may have started or ended since the
                // step was queued.
                if (!host.runningReverse() && !host.dismissed()) host.runController(0.0);
            });
    }
    const auto key = overlayTargetKey(target, active);
    const bool applies = isActive && placement.visibility > kShown;
    // A new target starts as not showing, so moving straight from one applicable editor to another
    // still counts as becoming applicable.
    if (key != lastShownKey_) {
        lastShownKey_ = key;
        wasShowing_ = false;
    }
    const bool becameApplicable = applies && !wasShowing_;
    wasShowing_ = applies;
    // The toolbar appears at once for a newly applicable editor, without a slide, unless the
    // author collapsed it there or it is already opening or open.
    if (becameApplicable && key && !collapsedKeys_.contains(*key) && !runningForward() && !completed())
        afterFrame([](EditorOverlayToolbar& host) { host.controller_.jumpTo(1.0); });

    // Replaced before the panel's update(), so a callback made from inside it sees the new target;
    // building_ is still set then, which defers a rebuild it asks for.
    inputs_ = {.target = target,
               .placement = placement,
               .isActive = isActive,
               .curveValue = kSlideCurve.at(controller_.value()),
               .panelVisible = panelVisible,
               .measured = height_.measured,
               .measuredHeight = height_.measuredHeight};
    if (panel_) panel_->update(inputs_);
    building_ = false;
}

bool EditorOverlayToolbar::runningForward() const { return controller_.isRunning() && controller_.target() == 1.0; }
bool EditorOverlayToolbar::runningReverse() const { return controller_.isRunning() && controller_.target() == 0.0; }
bool EditorOverlayToolbar::completed() const { return !controller_.isRunning() && controller_.value() >= 1.0; }
bool EditorOverlayToolbar::dismissed() const { return !controller_.isRunning() && controller_.value() <= 0.0; }

// The time shrinks with the distance, keeping the speed constant: from 0.25 to 1.0 the slide takes
// 240 × 0.75 = 180 ms.
void EditorOverlayToolbar::runController(double to) {
    const double distance = std::abs(controller_.value() - to);
    controller_.animateTo(to, std::chrono::milliseconds(qRound(kSlide.count() * distance)));
}

void EditorOverlayToolbar::toggleOverlayToolbar() {
    const auto key = overlayCollapseKey(inputs_.target);
    // Halfway decides the direction even in mid-slide: at 0.6 the toolbar closes and the key is
    // remembered, at 0.4 it opens and the key is forgotten.
    if (controller_.value() >= 0.5) {
        if (key) collapsedKeys_.insert(*key);
        runController(0.0);
    } else {
        if (key) collapsedKeys_.remove(*key);
        runController(1.0);
    }
}

void EditorOverlayToolbar::focusOverlayTarget() {
    const auto& target = inputs_.target;
    if (!target.registration || !target.editor || !target.scope || !isOverlayToolbarScope(*target.scope)) return;
    // The request goes first, so the registry already names this editor as targeted when the
    // active scope changes.
    registry_->requestFocus(*target.scope, target.registration->nodeKey);
    container_.read(app::dialogs::activeScopeProvider.notifier())->setActive(*target.scope, target.editor->controller);
    registry_->setFocused(*target.scope, target.registration->nodeKey);
}

void EditorOverlayToolbar::holdOverlayTargetFocus(bool holding) {
    const auto& target = inputs_.target;
    if (!target.registration || !target.scope || !isOverlayToolbarScope(*target.scope)) return;
    if (holding) {
        focusOverlayTarget();
        // Repeated holds keep the first token, so a single release ends them.
        if (!pendingFocusToken_)
            pendingFocusToken_ = registry_->requestPendingFocus(*target.scope, target.registration->nodeKey);
        return;
    }
    // The member is emptied before the registry notifies, so a rebuild set off by the clearing
    // finds no token held.
    if (pendingFocusToken_) registry_->clearPendingFocus(*std::exchange(pendingFocusToken_, std::nullopt));
}

void EditorOverlayToolbar::reportOverlayToolbarHeight(double height) {
    // Changes under half a pixel are ignored once a height is known: after 44.0, 44.3 is dropped
    // and 44.5 accepted. The first report passes even if it equals the default.
    if (std::abs(height - height_.measuredHeight) < 0.5 && height_.measured) return;
    afterFrame([height](EditorOverlayToolbar& host) {
        host.height_ = {.measured = true, .measuredHeight = height};
        host.requestOverlayRebuild();
    });
}

void EditorOverlayToolbar::resizeEvent(QResizeEvent* event) {
    if (child_) child_->setGeometry(rect());
    // An invalid or empty size hint gives height 0, not a negative one.
    if (panel_) panel_->setGeometry(0, 0, width(), panel_->sizeHint().height() > 0 ? panel_->sizeHint().height() : 0);
    QWidget::resizeEvent(event);
}

}  // namespace content::editor
