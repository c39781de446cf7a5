/*
 * Keeps the drawer handle in step with whether the drawer is open, and opens the drawer with a
 * snapshot of the session. A press on the handle runs open(), which reads the providers once,
 * works out which actions are allowed and starts the drawer's coroutine detached. The shared busy_
 * flag closes the loop: its change reaches busyChanged(), which fades and slides the handle out or
 * back in. The same flag makes open() ignore presses while the drawer is up.
 */
#include "spectrum_editor/views/workspace/mindmap_drawer_launcher.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/cubic_curve.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_rows.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_sheet.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/logic/publish_readiness.h"
#include "spectrum_editor/views/workspace/workspace_header_views.h"

#include <QGraphicsOpacityEffect>

namespace workspace {
namespace {

// At t = 0 the handle is shifted by 0.15 of its width: a 40 px handle starts at x = -6 and reaches
// 0 when fully shown.
constexpr auto kSwitchDuration = std::chrono::milliseconds(180);
constexpr platform::ui::CubicCurve kIncoming(0.215, 0.61, 0.355, 1.0);
constexpr platform::ui::CubicCurve kOutgoing(0.55, 0.055, 0.675, 0.19);
constexpr double kSlideFrom = -0.15;

}  // namespace

MindmapDrawerLauncher::MindmapDrawerLauncher(platform::state::Container& container, QWidget* parent)
    : QWidget(parent),
      busy_(new editor::DrawerBusyFlag(this)),
      switch_([this](double t) {
          // t runs 0 → 1 in, 1 → 0 out; each way reads its own curve.
          const double shown = incoming_ ? kIncoming.at(t) : 1.0 - kOutgoing.at(1.0 - t);
          // On the way out t falls from 1 to 0, so 1 - t feeds the outgoing curve from its start:
          // t = 1 gives shown = 1 and t = 0 gives shown = 0.
          fade_->setOpacity(shown);
          handle_->move(int(kSlideFrom * handle_->width() * (1.0 - shown)), 0);
      },
              [this] {
                  // A run that ends after the direction turned back to incoming must leave the
                  // handle visible.
                  if (!incoming_) handle_->hide();
              }) {
    setObjectName(QStringLiteral("mindmap-drawer-visible"));
    handle_ = new MindmapDrawerHandle(this);
    fade_ = new QGraphicsOpacityEffect(handle_);
    fade_->setOpacity(1);
    handle_->setGraphicsEffect(fade_);
    new platform::ui::Tooltip(handle_, QStringLiteral("展开侧边操作面板"));
    switch_.reset(1);
    connect(handle_, &MindmapDrawerHandle::pressed, this, &MindmapDrawerLauncher::open);
    connect(busy_, &editor::DrawerBusyFlag::changed, this, &MindmapDrawerLauncher::busyChanged);
    // Watched so that the launcher follows the session; the drawer takes the
    // values of the moment it opens.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        (void)watcher_->watch(editor::editorCapabilitiesProvider);
        (void)watcher_->watch(editor::editMindmapProvider);
        (void)watcher_->watch(editor::rollbackProvider);
    });
    // The callback goes through watcher_, so the first refresh has to wait until the pointer is
    // assigned.
    watcher_->refresh();
}

QSize MindmapDrawerLauncher::sizeHint() const { return handle_->sizeHint(); }

bool MindmapDrawerLauncher::isDrawerOpen() const { return busy_->value(); }

void MindmapDrawerLauncher::busyChanged(bool busy) {
    setObjectName(busy ? QStringLiteral("mindmap-drawer-hidden") : QStringLiteral("mindmap-drawer-visible"));
    // The direction is set before the animation starts, because each animation step picks its
    // curve by it. The handle is shown first on the way in, since the end of the way out hid it.
    incoming_ = !busy;
    if (!busy) handle_->show();
    switch_.animateTo(busy ? 0 : 1, kSwitchDuration);
}

void MindmapDrawerLauncher::open() {
    if (busy_->value()) return;
    auto& container = watcher_->container();
    const auto capabilities = container.read(editor::editorCapabilitiesProvider);
    const auto value = container.read(editor::editMindmapProvider);
    const auto rollback = container.read(editor::rollbackProvider);
    // Null while the provider has no value; preview, present and AI draft are then all refused.
    const editor::EditMindmapState* state = value.valueOrNull();
    const bool syncing = state && state->isSyncing();
    const bool hasId = state && state->spectrum() && state->spectrum()->id();
    editor::MindmapDrawerInputs inputs;
    inputs.context = this;
    inputs.container = &container;
    if (state) inputs.state = *state;
    inputs.capabilities = capabilities;
    inputs.spectrum = state ? state->spectrum() : nullptr;
    inputs.canPreviewUnderstandingPath = state && !state->snapshot().nodes().empty() && !syncing;
    inputs.canPresentNow = capabilities.canPresent && hasId && !syncing;
    inputs.canGenerateAiDraftNow = capabilities.canGenerateAiDraft && hasId && !syncing;
    // An errata session skips this check, so publishText stays empty and canPublishNow below
    // becomes true.
    if (!capabilities.isErrata) {
        const bool pendingDrafts = !container.read(pendingDraftNodeIdsProvider()).empty();
        inputs.publishText = publishBlockReason(state, rollback.isRollbackMode, pendingDrafts);
    }
    inputs.canPublishNow = !inputs.publishText.has_value();
    // The lambda captures nothing and takes its values as parameters, because parameters live in
    // the coroutine frame while captures would go with the temporary lambda. The QPointers turn
    // null if the launcher is destroyed while the drawer is open.
    platform::async::startDetached(
        [](QPointer<editor::DrawerBusyFlag> busy, QPointer<QWidget> self,
           editor::MindmapDrawerInputs inputs) -> QCoro::Task<> {
            try {
                co_await editor::MindmapDrawerSheet::runAction(busy, self, std::move(inputs));
            } catch (...) {
                app::dialogs::reportError(std::current_exception(), QStringLiteral("MindmapDrawerLauncher.open"),
                                          app::dialogs::ErrorDisplayMode::toast, self);
            }
        }(busy_, this, std::move(inputs)),
        QStringLiteral("MindmapDrawerLauncher.open"));
}

}  // namespace workspace
