/*
 * Hosts the workspace for one set of route arguments and takes the shared editing session over
 * when another set holds it. update() is the hub: it runs on route input changes, on show and
 * after a takeover, and compares the session's inputs with the page's own. On a mismatch it falls
 * back to the waiting view and schedules takeOver() for after the frame; takeOver() writes the
 * inputs through a new scope and refreshes, which brings the page in step and builds the
 * workspace. The pin and the pop guard are active only while in step.
 */
#include "spectrum_editor/views/workspace/mindmap_edit_route_page.h"
#include "spectrum_editor/views/workspace/workspace_list_slots.h"

#include "content/editor/editor_overlay_toolbar.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/page_pop_guard.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"
#include "spectrum_editor/session/context_menu/context_menu_registry.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/editor_session_scope.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/views/mindmap/workspace/node_context_menu_overlay.h"
#include "spectrum_editor/views/mindmap/workspace/node_panel_sheet.h"
#include "spectrum_editor/views/staging/add_node_sheet.h"
#include "spectrum_editor/views/workspace/confirm_leave_workspace.h"
#include "spectrum_editor/views/workspace/edit_session_dialogs.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"
#include "spectrum_editor/views/workspace/workspace_panes.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

// Blank and absent ids become the same: "  " gives nullopt and " a1 " gives "a1".
std::optional<QString> trimmedSessionId(const std::optional<QString>& id) {
    if (!id) return std::nullopt;
    const QString trimmed = id->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

// Starts unpinned; update() switches the pin on and off as the page gets in and out of step.
struct MindmapEditRoutePage::Pin {
    explicit Pin(const platform::state::Container& container)
        : scope(container, editor::NodeEditSessionStackPinAnchor::mindmapEditRoute, false) {}
    NodeEditSessionStackPinScope scope;
};

MindmapEditRoutePage::MindmapEditRoutePage(platform::state::Container& container,
                                           app::router::MindmapEditArguments arguments, QWidget* parent)
    : QWidget(parent), container_(container), arguments_(std::move(arguments)), pin_(std::make_unique<Pin>(container)) {
    // routeMatches() compares against a trimmed id, so an untrimmed one here would never match and
    // the page would take over again and again.
    arguments_.editorSessionId = trimmedSessionId(arguments_.editorSessionId);
    setObjectName(QStringLiteral("mindmap-edit-route-page"));
    // The editors and embeds inside the workspace reach the spectrum's nodes
    // through the editor scope around everything.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* editorScope = editor::editorScopeOverrides(container);
    outer->addWidget(editorScope);
    auto* content = new QWidget;
    editorScope->setChild(content);
    stack_ = new QStackedLayout(content);
    stack_->setContentsMargins(0, 0, 0, 0);
    // With StackAll the layout hides nothing by itself, so the view and the conflict listener can
    // be visible together, and update() has to show and hide the waiting view by hand.
    stack_->setStackingMode(QStackedLayout::StackAll);
    auto* scaffold = new platform::ui::PageScaffold;
    auto* centred = new QWidget;
    auto* column = new QVBoxLayout(centred);
    column->addWidget(new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::large), 0, Qt::AlignCenter);
    scaffold->setContent(centred);
    waiting_ = scaffold;
    waiting_->setObjectName(QStringLiteral("mindmap-edit-route-waiting"));
    stack_->addWidget(waiting_);
    popGuard_ = new platform::router::PagePopGuard(this, [this] {
        // A second back gesture while the question is still open must not ask again. The flag is
        // cleared after the answer, and only if the page still exists.
        if (leaving_) return;
        leaving_ = true;
        const QPointer<MindmapEditRoutePage> self(this);
        platform::async::startDetached(
            [](QPointer<MindmapEditRoutePage> self, platform::state::Container* container) -> QCoro::Task<> {
                co_await confirmLeaveWorkspace(self, *container);
                if (self) self->leaving_ = false;
            }(self, &container_),
            QStringLiteral("MindmapEditRoutePage.leave"));
    });
    // Until the page is in step there is no workspace to confirm leaving, so back gestures pass.
    popGuard_->setEnabled(false);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Runs last, because update() uses the watcher, the pin, the guard and the waiting view.
    watcher_->refresh();
}

// Members are destroyed before QWidget deletes its children, so without the explicit deletes
// scope_ would be released while the views are still alive.
MindmapEditRoutePage::~MindmapEditRoutePage() {
    // The views go before the session they watch.
    delete view_;
    view_ = nullptr;
    delete conflicts_;
    conflicts_ = nullptr;
}

// The published version is where an errata session starts, not part of the
// match: a refresh and a successful errata move it on, and the page must not
// take the session over to write its old value back.
bool MindmapEditRoutePage::routeMatches() const {
    return container_.read(editor::routeMindmapEditorModeProvider) == arguments_.mode &&
           container_.read(editor::routeSpectrumIdProvider) == arguments_.spectrumId &&
           container_.read(editor::routeSpectrumProductIdProvider) == arguments_.spectrumProductId &&
           trimmedSessionId(container_.read(editor::routeEditorSessionIdProvider)) == arguments_.editorSessionId;
}

void MindmapEditRoutePage::update() {
    (void)watcher_->watch(editor::routeMindmapEditorModeProvider);
    (void)watcher_->watch(editor::routeSpectrumIdProvider);
    (void)watcher_->watch(editor::routeSpectrumProductIdProvider);
    (void)watcher_->watch(editor::routeEditorSessionIdProvider);
    // Equal values are not enough. If another page with the same arguments wrote them, this page
    // still needs a scope of its own before it counts as in step.
    const bool inStep = routeMatches() && scope_ != nullptr;
    const bool current = platform::router::PageHost::isInCurrentPage(this);
    if (!inStep) {
        inStep_ = false;
        pin_->scope.update(editor::NodeEditSessionStackPinAnchor::mindmapEditRoute, false);
        popGuard_->setEnabled(false);
        waiting_->setVisible(current);
        // The old view is only hidden here; showWorkspace() deletes and rebuilds it when the page
        // gets back in step.
        if (view_) view_->hide();
        if (current) scheduleTakeOver();
        return;
    }
    // Later runs while in step stop here, so a provider change does not rebuild the workspace
    // under the user.
    if (inStep_) return;
    inStep_ = true;
    pin_->scope.update(editor::NodeEditSessionStackPinAnchor::mindmapEditRoute, true);
    popGuard_->setEnabled(true);
    waiting_->hide();
    showWorkspace();
}

void MindmapEditRoutePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back on top of the stack takes the session over again.
    if (!inStep_) update();
}

void MindmapEditRoutePage::scheduleTakeOver() {
    // Several updates before the next frame share one callback.
    if (takeOverScheduled_) return;
    takeOverScheduled_ = true;
    const QPointer<MindmapEditRoutePage> self(this);
    platform::async::addPostFrameCallback([self] {
        if (!self) return;
        // Cleared before the call, since takeOver() ends in a refresh that may need to schedule
        // another attempt.
        self->takeOverScheduled_ = false;
        self->takeOver();
    });
}

void MindmapEditRoutePage::takeOver() {
    // Checked again because a frame has passed: the container may be disposed or another page may
    // now be on top.
    if (container_.isDisposed() || !platform::router::PageHost::isInCurrentPage(this)) return;
    // Must be read before the new scope writes the inputs; afterwards they would match and the
    // reset below would be skipped.
    const bool differed = !routeMatches();
    // One scope writes all five inputs at once; the old one lets go after the
    // new one holds them, so the session never sees them unheld.
    auto next = std::make_unique<editor::EditorSessionScope>(container_, arguments_);
    scope_ = std::move(next);
    // If the inputs already matched, the session stays the same and keeps its selection, menu
    // target and right pane.
    if (differed) {
        const auto pins = container_.read(editor::nodeEditSessionStackPinRegistryProvider);
        const auto pinned = pins.counts.find(editor::NodeEditSessionStackPinAnchor::nodeEditPageScaffold);
        // A missing entry and a count of 0 both mean that no node page holds the stack, so it is
        // cleared; a count of 1 or more keeps it.
        if (pinned == pins.counts.end() || pinned->second < 1)
            container_.read(editor::nodeEditSessionStackProvider.notifier())->clear();
        container_.read(editor::workspaceSelectedNodeProvider.notifier())->clear();
        if (!editor::isContextMenuHoldActive())
            container_.read(editor::contextMenuTargetNodeProvider.notifier())->set(std::nullopt);
        container_.read(editor::workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
    }
    // scope_ is not a watched value. When the inputs already matched, only this refresh lets
    // update() see that the page now holds a scope.
    watcher_->refresh();
}

void MindmapEditRoutePage::showWorkspace() {
    wide_ = editor::isWideLayout(width());
    delete view_;
    // The narrow page's editors find their registry and floating toolbar in
    // the host around it; the wide panel has a host of its own.
    view_ = wide_ ? static_cast<QWidget*>(new AuthorWorkspaceSplitView(container_))
                  : static_cast<QWidget*>(
                        new content::editor::EditorOverlayToolbar(container_, new EditMindmapPage(container_), true));
    stack_->addWidget(view_);
    view_->show();
    // Created once and kept when the view is swapped between the wide and the narrow layout.
    if (!conflicts_) {
        conflicts_ = new VersionConflictListener(container_);
        stack_->addWidget(conflicts_);
    }
    // The waiting view was added first and stays the layout's current widget, so a newly added
    // view has to be raised by hand.
    view_->raise();
}

void MindmapEditRoutePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds only when the limit is crossed. With the 1100 named in the header, going from 1000
    // to 1200 swaps the view and from 1200 to 1300 leaves it alone.
    if (inStep_ && editor::isWideLayout(width()) != wide_) showWorkspace();
}

void installWorkspaceViews() {
    app::router::registerScreen(app::router::screens::mindmapEditPage,
                                [](const app::router::ScreenContext& context,
                                   const app::router::MindmapEditArguments& arguments) -> QWidget* {
                                    return new MindmapEditRoutePage(context.container, arguments);
                                });
    // Through these slots the session code can open the views without including them. They are
    // plain assignments, so a repeated call just sets them again.
    auto& viewSlots = editor::workspaceViewSlots();
    viewSlots.addNodeSheet = showAddNodeSheet;
    viewSlots.nodePanelSheet = showNodePanelSheet;
    viewSlots.nodeContextMenu = showNodeContextMenu;
    installWorkspaceListViews();
}

}  // namespace workspace
