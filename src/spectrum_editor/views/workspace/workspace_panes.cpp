/*
 * Assembles the workspace's panes for the wide split view and for the stand-alone mind map page.
 * Each pane builds its fixed frame in the constructor and then lets a ProviderWatcher call
 * update(), which subscribes to providers and swaps the content to match. Costly children such as
 * the mind map panel are made once and only switched or moved, so their state survives reloads and
 * layout changes, while error views and titles are replaced. The split view owns both panes, pins
 * the editing session while it exists, and writes the user's drag back to the layout provider.
 */
#include "spectrum_editor/views/workspace/workspace_panes.h"

#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/resizable_split.h"
#include "platform/ui/theme_lookup.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/workspace/edit_session_dialogs.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"
#include "spectrum_editor/views/workspace/logic/split_layout.h"
#include "spectrum_editor/views/workspace/mindmap_panel.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"
#include "spectrum_editor/views/workspace/workspace_header_views.h"
#include "spectrum_editor/views/workspace/workspace_page_slots.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

// The smallest part of the width a pane may have. At 1000 px it gives each pane a minimum of 250
// px; it serves both for fitting the extents and as the widgets' own minimum width.
constexpr double kMinimumShare = 0.25;

// A view with the lock-conflict listener stacked over it.
QWidget* withLockListener(platform::state::Container& container, QWidget* view) {
    auto* box = new QWidget;
    auto* stack = new QStackedLayout(box);
    // StackAll keeps both widgets shown; the default mode would hide the one that is not current,
    // and the listener would then not be shown beside the view.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(view);
    auto* listener = new EditLockConflictListener(container);
    stack->addWidget(listener);
    // Puts the view on top, so it is the one that receives mouse input while the listener stays
    // shown beneath it.
    listener->lower();
    view->raise();
    return box;
}

QWidget* padded(QWidget* child, int margin) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(child);
    return box;
}

}  // namespace

WorkspaceSaveStatus::WorkspaceSaveStatus(platform::state::Container& container, bool compact, QWidget* parent)
    : QWidget(parent), compact_(compact) {
    // The layout has to exist before the first refresh(), because update() adds its widget through
    // layout().
    setObjectName(QStringLiteral("workspace-save-status"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void WorkspaceSaveStatus::update() {
    auto& container = watcher_->container();
    // All three are watched before any branch is taken, so both modes depend on the same providers
    // and a change of capabilities can switch between them.
    const auto capabilities = watcher_->watch(editor::editorCapabilitiesProvider);
    const auto model = watcher_->watch(workspaceViewModelSelection());
    const auto pending = watcher_->watch(pendingDraftNodeIdsProvider());
    const auto* viewModel = model.valueOrNull();
    if (capabilities.isErrata) {
        // The errata button copies its inputs when constructed, so a change in them needs a new
        // button. deleteLater() lets the old one finish an event it may still be handling.
        if (current_) current_->deleteLater();
        current_ = nullptr;
        // Until a view model exists there are no inputs to give, and the area stays empty.
        if (viewModel) {
            current_ = new PublishErrataButton(container, {.spectrumId = viewModel->spectrumId(),
                                                           .syncing = viewModel->syncing(),
                                                           .historyLength = viewModel->historyLength(),
                                                           .hasUnsavedChanges = viewModel->hasUnsavedChanges(),
                                                           .hasPendingNodeDrafts = !pending.empty()});
            layout()->addWidget(current_);
        }
        // Set even when no button was made, so that leaving errata mode later still goes on to
        // build the bar.
        showsErrata_ = true;
        return;
    }
    // The bar follows the session itself; it is made once.
    if (current_ && !showsErrata_) return;
    // Reached on the first run in normal mode or when errata mode has just ended; in the latter
    // case the errata button, if there is one, is removed.
    if (current_) current_->deleteLater();
    const auto& bar = workspacePageSlots().saveSyncBar;
    // The slot is looked up only when the bar is built. A bar registered after that does not
    // replace the placeholder, so registration has to come first.
    current_ = bar ? bar(container, compact_) : emptySlotArea(QStringLiteral("save-sync-bar-slot"));
    layout()->addWidget(current_);
    showsErrata_ = false;
}

AuthorMindmapPane::AuthorMindmapPane(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("author-mindmap-pane"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    stack_ = new QStackedLayout(content);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The loading page carries its own back button, as the panel that normally holds one does not
    // exist yet and the user must still be able to leave.
    loading_ = new QWidget;
    loading_->setObjectName(QStringLiteral("mindmap-panel-loading-empty"));
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setContentsMargins(8, 8, 8, 8);
    loadingColumn->addWidget(makeWorkspaceBackButton(container), 0, Qt::AlignLeft | Qt::AlignTop);
    loadingColumn->addStretch(1);
    stack_->addWidget(loading_);
    outer->addWidget(withLockListener(container, content));
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void AuthorMindmapPane::update() {
    auto& container = watcher_->container();
    const auto model = watcher_->watch(workspaceViewModelSelection());
    // A value is tested before an error: when a reload fails but the earlier value is kept, the
    // panel stays on screen instead of giving way to the error.
    if (model.hasValue()) {
        // Built on the first value and kept from then on, so the panel's state is still there
        // after an error page has been shown in between.
        if (!panel_) {
            auto* status = new QWidget;
            auto* column = new QVBoxLayout(status);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->setAlignment(Qt::AlignRight);
            column->addWidget(new EditLockCheckingNotice(container), 0, Qt::AlignRight);
            column->addWidget(new WorkspaceSaveStatus(container, true), 0, Qt::AlignRight);
            panel_ = new MindmapPanel(container, {.padding = QMargins(12, 12, 0, 12),
                                                  .topLeft = padded(makeWorkspaceBackButton(container), 8),
                                                  .topRight = status});
            stack_->addWidget(panel_);
        }
        stack_->setCurrentWidget(panel_);
        return;
    }
    if (model.hasError()) {
        // Each failure gets a fresh view with its own error and stack trace. The panel, if built,
        // stays in the stack behind it.
        if (failed_) failed_->deleteLater();
        failed_ = new app::shared_views::AsyncErrorView(model.error(), model.stackTrace());
        stack_->addWidget(failed_);
        stack_->setCurrentWidget(failed_);
        return;
    }
    stack_->setCurrentWidget(loading_);
}

EditMindmapPage::EditMindmapPage(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("edit-mindmap-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new ui::PageScaffold;
    auto* header = new ui::PageHeader;
    header->addLeading(makeWorkspaceBackButton(container));
    titleHost_ = new QWidget;
    auto* titleRow = new QHBoxLayout(titleHost_);
    titleRow->setContentsMargins(0, 0, 0, 0);
    header->setTitleWidget(titleHost_);
    header->addTrailing(new EditLockCheckingNotice(container));
    header->addTrailing(new WorkspaceSaveStatus(container, false));
    scaffold_->setHeader(header);
    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    // A blank page for the time before the first value or error. It is added first, so the stack
    // has something to show from the start.
    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("edit-mindmap-canvas-empty"));
    body_->addWidget(empty_);
    scaffold_->setContent(withLockListener(container, body));
    outer->addWidget(scaffold_);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void EditMindmapPage::update() {
    auto& container = watcher_->container();
    const auto model = watcher_->watch(workspaceViewModelSelection());
    // Narrows the watch to the name, so other changes to the mind map's state do not rebuild the
    // title through it. A missing state or spectrum yields nullopt, which leads to the skeleton
    // below.
    const auto name = watcher_->watch(editor::editMindmapProvider.select(
        [](const platform::state::AsyncValue<editor::EditMindmapState>& value) -> std::optional<QString> {
            const auto* state = value.valueOrNull();
            if (!state || !state->spectrum()) return std::nullopt;
            return state->spectrum()->spectrumName();
        }));
    // Only a first load counts as the shell. A reload that still holds a value gives false and
    // leaves the object name at "edit-mindmap-page", so anything looking the page up by name must
    // expect both names.
    setProperty("loadingShell", model.isLoading() && !model.hasValue());
    setObjectName(model.isLoading() && !model.hasValue() ? QStringLiteral("edit-mindmap-page-loading-shell")
                                                         : QStringLiteral("edit-mindmap-page"));
    // The title: the name once known, the skeleton while it loads or is empty.
    const auto titleLayout = titleHost_->layout();
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately: the item at once, the widget when control returns to the event loop.
    while (auto* item = titleLayout->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // The error replaces the title only if there is no value to fall back on. A name made of
    // spaces alone counts as empty and gets the skeleton.
    if (model.hasError() && !model.hasValue()) {
        titleLayout->addWidget(new app::shared_views::AsyncErrorView(model.error(), model.stackTrace()));
    } else if (name && !name->trimmed().isEmpty()) {
        auto* title = new ui::Label(QStringLiteral("题谱 ") + *name, ui::TextRole::titleMedium);
        // The name is the user's own text; plain format shows any tags in it literally.
        title->setTextFormat(Qt::PlainText);
        title->setObjectName(QStringLiteral("edit-mindmap-title"));
        titleLayout->addWidget(title);
    } else {
        titleLayout->addWidget(new SpectrumTitleSkeleton);
    }
    if (model.hasValue()) {
        // Kept for the page's lifetime like the panel in the author's pane, but without corner
        // widgets, since this page's header already has the back button and the save status.
        if (!panel_) {
            panel_ = new MindmapPanel(container, {.padding = QMargins(12, 12, 0, 12)});
            body_->addWidget(panel_);
        }
        body_->setCurrentWidget(panel_);
        return;
    }
    if (model.hasError()) {
        if (failed_) failed_->deleteLater();
        // The header shows the detailed error view at this point, so the body gives only the
        // message meant for the user.
        auto* text = new ui::Label(QStringLiteral("错误: ") + app::errors::toAppError(model.error())->userMessage());
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        failed_ = text;
        body_->addWidget(failed_);
        body_->setCurrentWidget(failed_);
        return;
    }
    body_->setCurrentWidget(empty_);
}

WorkspaceEditorPane::WorkspaceEditorPane(platform::state::Container& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workspace-editor-pane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Read once, at construction: the node editor must be registered before the pane is made, or
    // the pane keeps the empty area.
    const auto& panel = workspacePageSlots().nodeEditorPanel;
    column->addWidget(panel ? panel(container) : emptySlotArea(QStringLiteral("node-editor-panel-slot")));
    // Subscribed without reacting: the selection and the pane's mode stay
    // alive while the pane shows.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        (void)watcher_->watch(editor::workspaceSelectedNodeProvider);
        (void)watcher_->watch(editor::workspaceRightPaneProvider);
    });
    // The subscriptions are made inside the callback, so it has to run once for them to exist.
    watcher_->refresh();
}

// Ties the session's pin to the view's lifetime: the scope is created with the view under the
// authorWorkspace anchor and destroyed with it.
struct AuthorWorkspaceSplitView::Pin {
    explicit Pin(const platform::state::Container& container)
        : scope(container, editor::NodeEditSessionStackPinAnchor::authorWorkspace) {}
    NodeEditSessionStackPinScope scope;
};

AuthorWorkspaceSplitView::AuthorWorkspaceSplitView(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), pin_(std::make_unique<Pin>(container)) {
    setObjectName(QStringLiteral("author-workspace-split-view"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // Both panes are created before the watcher's first refresh, because update() goes straight on
    // to build(), which places them. They have no parent until then.
    primary_ = new AuthorMindmapPane(container);
    editor_ = new WorkspaceEditorPane(container);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Defaulted here rather than in the class, because unique_ptr can delete a Pin only where its
// definition is visible.
AuthorWorkspaceSplitView::~AuthorWorkspaceSplitView() = default;

void AuthorWorkspaceSplitView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::themeForPalette(palette())->colors.background);
}

void AuthorWorkspaceSplitView::update() {
    const auto layout = watcher_->watch(editor::workspaceLayoutProvider);
    const bool single = layout.layout == editor::WorkspaceLayout::single;
    const auto shares = normalizeSplitRatios(layout.splitRatios, 2);
    // A rebuild is needed only when the arrangement changes. In single mode that means a split is
    // still there or nothing has been placed yet; in dual mode it means there is no split. New
    // ratios in dual mode therefore leave the widgets alone and only set new extents.
    const bool rebuild = single ? (split_ != nullptr || stack_->count() == 0) : split_ == nullptr;
    single_ = single;
    shares_ = shares;
    if (rebuild) {
        build();
        return;
    }
    if (!single && split_) {
        // Before the first layout the width can be 0; the floor of 1 keeps the fitting away from a
        // zero width.
        const double width = std::max(1, this->width());
        const auto extents = fitSplitExtents({kMinimumShare, kMinimumShare}, shares_, width);
        split_->setInitialExtents({int(extents[0]), int(extents[1])});
    }
}

void AuthorWorkspaceSplitView::build() {
    // The panes move over to the new arrangement with their state.
    primary_->setParent(nullptr);
    // Both panes must be detached before the old split is deleted, since a QWidget deletes its
    // children with it.
    editor_->setParent(nullptr);
    while (stack_->count() > 0) {
        QWidget* old = stack_->widget(0);
        stack_->removeWidget(old);
        old->deleteLater();
    }
    // The old split is already due for deletion, and a null pointer is also how update() and
    // resizeEvent() recognise single mode.
    split_ = nullptr;
    if (single_) {
        // The editor is left out of the stack but not destroyed, so its state is there when the
        // dual layout returns.
        editor_->hide();
        stack_->addWidget(primary_);
        primary_->show();
        return;
    }
    const double width = std::max(1, this->width());
    const auto extents = fitSplitExtents({kMinimumShare, kMinimumShare}, shares_, width);
    split_ = new ui::ResizableSplit(Qt::Horizontal);
    split_->setObjectName(QStringLiteral("author-workspace-dual"));
    split_->addRegion(primary_, int(extents[0]), int(kMinimumShare * width));
    split_->addRegion(editor_, int(extents[1]), int(kMinimumShare * width));
    // setParent() hides a widget, so both panes have to be shown again explicitly.
    primary_->show();
    editor_->show();
    // Remembers the width the extents were computed for, so resizeEvent() does not repeat the work
    // for the same width.
    builtWidth_ = int(width);
    platform::state::Container* c = &watcher_->container();
    connect(split_, &ui::ResizableSplit::resizeEnded, this, [c](const std::vector<double>& extents) {
        const auto ratios = splitRatiosAfterResize(extents);
        // An empty result means there are no ratios to store. The container is checked because the
        // drag may end after it was disposed.
        if (ratios.empty() || c->isDisposed()) return;
        platform::async::startDetached(c->read(editor::workspaceLayoutProvider.notifier())->setSplitRatios(ratios),
                                       QStringLiteral("AuthorWorkspaceSplitView.setSplitRatios"));
    });
    stack_->addWidget(split_);
}

void AuthorWorkspaceSplitView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Does nothing in single mode or when only the height changed.
    if (!split_ || width() == builtWidth_) return;
    // The minimums and the extents follow the width.
    builtWidth_ = width();
    const double width = std::max(1, this->width());
    // Computed from the stored shares rather than the current pixel sizes, so rounding does not
    // add up over many resizes.
    const auto extents = fitSplitExtents({kMinimumShare, kMinimumShare}, shares_, width);
    // The minimums are set before the extents. Going from 1200 to 800 px lowers each from 300 to
    // 200; with the old ones still in force, a pane meant to be narrower than 300 could not shrink
    // to its new extent.
    primary_->setMinimumWidth(int(kMinimumShare * width));
    editor_->setMinimumWidth(int(kMinimumShare * width));
    split_->setInitialExtents({int(extents[0]), int(extents[1])});
}

}  // namespace workspace
