/*
 * Lays the mind-map pane out under a set of floating corner views and ties them to the session
 * state. update() runs when the view model or the rollback state changes: it sets visibility and
 * switch positions, creates or drops the banner, turns the syncing layer on or off and finishes
 * with place(). The corner views have no common layout, so place() computes their geometry and
 * stacking order, and runs again on resizes and layout requests. Focus changes in the whole
 * application pass through focusMoved(), which shares the active scope with the syncing layer.
 */
#include "spectrum_editor/views/workspace/mindmap_panel.h"

#include "app/dialogs/active_scope.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/switch.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/mindmap/canvas/show_node_order_toggle.h"
#include "spectrum_editor/views/mindmap/workspace/open_paste_board_button.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_edit_buttons.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_pane.h"
#include "spectrum_editor/views/staging/help_link.h"
#include "spectrum_editor/views/workspace/mindmap_drawer_launcher.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

constexpr char kRollbackCompareBody[] =
    "“回溯→同步”：从历史版本对比到当前云端版本，高亮显示两者之间新增、删除或修改的节点。\n\n"
    "“同步→当前”：从云端版本对比到本地当前版本，高亮显示本地与云端的差异。\n\n"
    "半透明节点表示该节点在当前对比方向中已被删除。";

// The area itself counts as inside and a null widget does not. The walk follows parentWidget()
// across window borders, so a popup whose parent sits in the area counts too.
bool isInside(const QWidget* widget, const QWidget* area) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == area) return true;
    return false;
}

}  // namespace

WorkspaceToolbar::WorkspaceToolbar(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workspace-toolbar"));
    // Read once: a later change of capabilities does not add or remove buttons on an existing
    // toolbar.
    const auto capabilities = container.read(editor::editorCapabilitiesProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* history = new QHBoxLayout;
    history->setSpacing(0);
    history->addStretch(1);
    history->addWidget(makeUndoButton(container));
    history->addWidget(makeRedoButton(container));
    if (capabilities.canEditStructure) {
        history->addSpacing(8);
        history->addWidget(new AddRootNodeButton(container));
    }
    column->addLayout(history);
    if (capabilities.canUseStagingLibrary) {
        auto* staging = new QHBoxLayout;
        staging->setSpacing(8);
        staging->addStretch(1);
        staging->addWidget(new OpenPasteBoardButton(container));
        const auto& recycleBin = workspacePageSlots().recycleBinButton;
        // An unset slot gives a placeholder area with its own object name.
        staging->addWidget(recycleBin ? recycleBin(container) : emptySlotArea(QStringLiteral("recycle-bin-button-slot")));
        column->addLayout(staging);
    }
}

SyncingLayer::SyncingLayer(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("mindmap-syncing-layer"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    auto* spinner = new ui::ProgressSpinner(ui::SpinnerSize::medium);
    spinner->setFixedSize(28, 28);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* text = new ui::Label(QStringLiteral("同步中..."));
    text->setTextFormat(Qt::PlainText);
    text->setColor(Qt::white);
    text->setWeight(600);
    column->addWidget(text, 0, Qt::AlignHCenter);
    hide();
}

// A layer destroyed during a sync must give back the dialog scope it pushed, or that scope would
// stay on the stack.
SyncingLayer::~SyncingLayer() { setSyncing(false); }

void SyncingLayer::setSyncing(bool syncing) {
    // Only real changes pass, which keeps pushes and pops paired: true, true, false makes one push
    // and one pop.
    if (syncing_ == syncing) return;
    syncing_ = syncing;
    setVisible(syncing);
    if (syncing) raise();
    // After disposal there is no scope left to change, but the flag and the visibility are already
    // up to date.
    if (container_.isDisposed()) return;
    auto scope = container_.read(app::dialogs::activeScopeProvider.notifier());
    if (syncing) {
        scope->pushDialogScope();
    } else {
        scope->popScope();
    }
}

void SyncingLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An alpha of 72 out of 255 is about 28 % black, so the map stays visible underneath.
    painter.fillRect(rect(), QColor(0, 0, 0, 72));
}

MindmapPanel::MindmapPanel(platform::state::Container& container, Options options, QWidget* parent)
    : QWidget(parent), options_(options) {
    setObjectName(QStringLiteral("mindmap-panel"));
    focusArea_ = new QWidget(this);
    focusArea_->setObjectName(QStringLiteral("mindmap-focus-area"));
    // A click on an empty spot of the area gives it the focus, which is how focusMoved() learns
    // that the map is in use.
    focusArea_->setFocusPolicy(Qt::ClickFocus);
    auto* padded = new QVBoxLayout(focusArea_);
    padded->setContentsMargins(options.padding);
    pane_ = new WorkspaceMindmapPane(container);
    padded->addWidget(pane_);
    if (options_.topLeft) options_.topLeft->setParent(this);

    bottomRight_ = new QWidget(this);
    auto* bottom = new QVBoxLayout(bottomRight_);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(8);
    bottom->addWidget(new mindmap::canvas::ShowNodeOrderToggle(container), 0, Qt::AlignRight);
    // On a card of its own: the row stands over the map, whose cards would
    // otherwise show through between its labels.
    auto* comparisonCard = new ui::Card;
    comparisonCard->setPadding(QMargins(10, 6, 10, 6));
    comparisonCard->setRadius(8);
    comparison_ = comparisonCard;
    comparison_->setObjectName(QStringLiteral("rollback-comparison-switches"));
    auto* row = new QWidget;
    auto* switches = new QHBoxLayout(row);
    switches->setContentsMargins(0, 0, 0, 0);
    switches->setSpacing(0);
    syncDiffSwitch_ = new ui::Switch;
    localChangeSwitch_ = new ui::Switch;
    const auto label = [](const char* text) {
        auto* l = new ui::Label(QString::fromUtf8(text));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    switches->addWidget(syncDiffSwitch_);
    switches->addSpacing(4);
    switches->addWidget(label("回溯→同步"));
    switches->addSpacing(8);
    switches->addWidget(localChangeSwitch_);
    switches->addSpacing(4);
    switches->addWidget(label("同步→当前"));
    switches->addSpacing(4);
    switches->addWidget(workspaceHelpLink(QStringLiteral("mindmap.rollback_compare"), QStringLiteral("回溯对比说明"),
                                          QString::fromUtf8(kRollbackCompareBody)));
    comparisonCard->setContent(row);
    bottom->addWidget(comparison_);
    platform::state::Container* c = &container;
    // clicked fires on user action but not on setChecked(), so update() can write the provider's
    // state into the switches without toggling it again.
    connect(syncDiffSwitch_, &QAbstractButton::clicked, this,
            [c] { c->read(editor::rollbackProvider.notifier())->toggleSyncDiff(); });
    connect(localChangeSwitch_, &QAbstractButton::clicked, this,
            [c] { c->read(editor::rollbackProvider.notifier())->toggleLocalChanges(); });

    topRightColumn_ = new QWidget(this);
    topRightLayout_ = new QVBoxLayout(topRightColumn_);
    topRightLayout_->setContentsMargins(0, 0, 0, 0);
    topRightLayout_->setSpacing(0);
    topRightLayout_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The caller's widget sits in the column beside the toolbar rather than inside it, so it
    // remains when the rollback view hides the toolbar.
    if (options_.topRight) {
        topRightLayout_->addWidget(options_.topRight, 0, Qt::AlignRight);
        topRightLayout_->addSpacing(8);
    }
    toolbar_ = new WorkspaceToolbar(container);
    topRightLayout_->addWidget(toolbar_, 0, Qt::AlignRight);

    drawer_ = new MindmapDrawerLauncher(container, this);
    syncing_ = new SyncingLayer(container, this);
    connect(qApp, &QApplication::focusChanged, this, &MindmapPanel::focusMoved);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Has to come after the children are built, because update() and place() dereference them.
    watcher_->refresh();
}

// Destroying the children moves the focus, which must not reach a panel
// that is half gone.
MindmapPanel::~MindmapPanel() { disconnect(qApp, nullptr, this, nullptr); }

void MindmapPanel::focusMoved(QWidget* before, QWidget* now) {
    auto& container = watcher_->container();
    if (container.isDisposed()) return;
    auto scope = container.read(app::dialogs::activeScopeProvider.notifier());
    const auto active = container.read(app::dialogs::activeScopeProvider).scope;
    if (now && isInside(now, focusArea_)) {
        // A dialog scope is left alone: during a sync the layer holds it, and focus landing in the
        // map must not take it away.
        if (active != app::dialogs::AppFocusScope::mindmap && active != app::dialogs::AppFocusScope::dialog)
            scope->setActive(app::dialogs::AppFocusScope::mindmap);
    } else if (before && isInside(before, focusArea_) && active == app::dialogs::AppFocusScope::mindmap) {
        // Released only if the map still holds the scope. When the focus goes from the map to
        // nothing, the scope becomes none; when another view has already claimed it, that claim
        // stands.
        scope->setActive(app::dialogs::AppFocusScope::none);
    }
}

void MindmapPanel::update() {
    const auto model = watcher_->watch(workspaceViewModelSelection());
    const auto rollback = watcher_->watch(editor::rollbackProvider);
    const bool mode = rollback.isRollbackMode;
    comparison_->setVisible(mode);
    syncDiffSwitch_->setChecked(rollback.showSyncDiff);
    localChangeSwitch_->setChecked(rollback.showLocalChanges);
    toolbar_->setVisible(!mode);
    const auto* viewModel = model.valueOrNull();
    // Without a view model there is neither a banner nor a syncing layer.
    const bool showBanner = viewModel && !viewModel->violationMarkers().empty() && !mode;
    // An existing banner is kept when the markers change; it is built anew only after it has been
    // gone.
    if (showBanner && !banner_) {
        const auto& slot = workspacePageSlots().moderationBanner;
        banner_ = slot ? slot(watcher_->container()) : emptySlotArea(QStringLiteral("moderation-banner-slot"));
        banner_->setParent(this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        banner_->show();
    } else if (!showBanner && banner_) {
        // The widget lives on until the event loop deletes it, so the pointer is cleared at once
        // to keep place() from positioning it.
        banner_->deleteLater();
        banner_ = nullptr;
    }
    syncing_->setSyncing(viewModel && viewModel->syncing());
    // Comes last, since the visibility changes above alter the size hints; a hidden toolbar, for
    // example, shrinks the right column.
    place();
}

void MindmapPanel::resizeEvent(QResizeEvent*) { place(); }

bool MindmapPanel::event(QEvent* event) {
    // The children are positioned by hand, so a changed size hint arrives here as a layout request
    // and nothing else would move them.
    if (event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

// Each raise() puts a view above those raised before it, so the order of the blocks is the
// stacking order, with the focus area left at the bottom.
void MindmapPanel::place() {
    const QRect area = rect();
    focusArea_->setGeometry(area);
    if (options_.topLeft) {
        const QSize hint = options_.topLeft->sizeHint();
        options_.topLeft->setGeometry(QRect(QPoint(8, 8), hint));
        options_.topLeft->raise();
    }
    const QSize bottomHint = bottomRight_->sizeHint();
    // Keeps 8 px from both edges: in an 800 × 600 panel a 200 × 40 hint lands at (592, 552).
    bottomRight_->setGeometry(QRect(QPoint(area.width() - 8 - bottomHint.width(), area.height() - 8 - bottomHint.height()),
                                    bottomHint));
    bottomRight_->raise();
    const QSize topHint = topRightColumn_->sizeHint();
    topRightColumn_->setGeometry(QRect(QPoint(area.width() - 8 - topHint.width(), 8), topHint));
    topRightColumn_->raise();
    const QSize drawerHint = drawer_->sizeHint();
    // Centred on the left edge: a height of 600 and a hint of 100 give y = 250.
    drawer_->setGeometry(QRect(QPoint(0, (area.height() - drawerHint.height()) / 2), drawerHint));
    drawer_->raise();
    if (banner_) {
        const QSize hint = banner_->sizeHint();
        // The margin here is 12 px, measured from the bottom: a banner 30 high in a panel of 600
        // starts at y = 558, so it grows upwards.
        banner_->setGeometry(QRect(QPoint(12, area.height() - 12 - hint.height()), hint));
        banner_->raise();
    }
    syncing_->setGeometry(area);
    // Raised after all the others, or the corner views raised above would lie over the layer and
    // take clicks during a sync.
    if (syncing_->isSyncing()) syncing_->raise();
}

}  // namespace workspace
