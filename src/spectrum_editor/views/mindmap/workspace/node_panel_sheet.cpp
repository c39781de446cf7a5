/*
 * Builds the bottom sheet of a tapped node from the spectrum in edit and shows it over a blurred
 * page. The sheet's watcher calls update(), which replaces the whole body instead of patching
 * single rows. The badge in the header keeps the node it was built with but reads the editing
 * state afresh when pressed. showNodePanelSheet ties these together and completes when the wait
 * for the sheet ends.
 */
#include "spectrum_editor/views/mindmap/workspace/node_panel_sheet.h"

#include "app/dialogs/report_error.h"
#include "content/format/plain_text.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "content/toolbar/node_kind_chip.h"
#include "spectrum_editor/views/mindmap/workspace/page_blur.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/staging/node_panel_tiles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

// Rows after the header keep 8 from the sheet's sides.
QWidget* inset(QWidget* row) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(row);
    return box;
}

}  // namespace

// The function-local static is empty until someone assigns through the returned reference.
// Assigning it notifies nobody, so a sheet that is already open picks it up at its next update().
NodeIdentityRowFactory& nodeIdentityRowFactory() {
    static NodeIdentityRowFactory factory;
    return factory;
}

NodeSyncBadge::NodeSyncBadge(platform::state::Container& container, editor::NodePtr node, std::int64_t spectrumId,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("node-sync-badge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* chip = new content::toolbar::NodeKindChip(node->kind());
    chip->setFixedSize(10, 10);
    row->addWidget(chip);
    // simplified() trims the text and joins line breaks and runs of spaces into single spaces, so
    // a title of blanks alone counts as empty and gets the placeholder.
    const QString title = content::format::deltaJsonToPlainText(node->title()).simplified();
    auto* button = new ui::Button(title.isEmpty() ? QStringLiteral("未命名节点") : title, ui::ButtonVariant::secondary);
    button->setMaximumWidth(360);
    row->addWidget(button);
    // The click handler keeps this address, so the container must outlive the badge.
    platform::state::Container* c = &container;
    connect(button, &QAbstractButton::clicked, this, [this, c, node, spectrumId] {
        const auto value = c->read(editor::editMindmapProvider);
        const auto* state = value.valueOrNull();
        // Without a loaded state there is nothing to build the arguments from, and the press does
        // nothing.
        if (!state) return;
        const auto arguments = editor::buildPreviewContentArgs(*state, spectrumId, node);
        const QPointer<QWidget> context(this);
        // As the lambda has no captures, its parameters live in the coroutine frame. A rebuild of
        // the sheet may delete this badge while the task runs; the QPointer then turns null
        // instead of dangling.
        platform::async::startDetached(
            [](QPointer<QWidget> context, platform::state::Container* c,
               editor::PreviewContentArgs arguments) -> QCoro::Task<> {
                try {
                    co_await editor::openNodeFromSyncBadge(context, *c, {}, std::move(arguments));
                } catch (...) {
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("NodeSyncBadge"),
                                              app::dialogs::ErrorDisplayMode::toast, context);
                }
            }(context, c, arguments),
            QStringLiteral("NodeSyncBadge"));
    });
}

// Inside this constructor the parameter parent_, the owning widget, hides the member parent_, the
// node's parent, which is filled from the parameter parent.
NodePanelSheet::NodePanelSheet(platform::state::Container& container, editor::NodePtr node, editor::NodePtr parent,
                               QWidget* parent_)
    : QWidget(parent_), node_(std::move(node)), parent_(std::move(parent)) {
    setObjectName(QStringLiteral("node-panel-sheet"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    // The layout is installed before the watcher starts, because update() adds the body to it.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void NodePanelSheet::update() {
    auto& container = watcher_->container();
    const auto value = watcher_->watch(editor::editMindmapProvider);
    // Both providers are watched ahead of the early return below, so a sheet that is blank during
    // loading still follows them.
    const auto capabilities = watcher_->watch(editor::editorCapabilitiesProvider);
    if (body_) {
        // Deferred deletion keeps the old body valid until control is back in the event loop, in
        // case the rebuild began in one of its own widgets. Clearing the pointer at once keeps the
        // early return from leaving it stale.
        body_->deleteLater();
        body_ = nullptr;
    }
    headerText_.clear();
    const editor::EditMindmapState* state = value.valueOrNull();
    if (!state || value.isLoading()) return;
    const editor::NodePtr node = state->findNodeOr(node_->id(), node_);
    // A missing spectrum and a spectrum without an id both give 0.
    const std::int64_t spectrumId = state->spectrum() && state->spectrum()->id() ? *state->spectrum()->id() : 0;
    const auto syncState = watcher_->watch(authorNodeSyncVisualStateProvider()(node));
    // A node with no sync state counts as synced.
    const bool synced = !syncState || *syncState == editor::NodeSyncVisualState::synced;

    body_ = new QWidget;
    auto* rows = new QVBoxLayout(body_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    auto* header = new QHBoxLayout;
    // Equal stretches on both sides centre the heading and the badge.
    header->addStretch(1);
    headerText_ = (synced ? QStringLiteral("已同步节点") : QStringLiteral("未同步节点")) + QStringLiteral(": ");
    auto* heading = new ui::Label(headerText_);
    heading->setTextFormat(Qt::PlainText);
    heading->setPixelSize(20);
    heading->setObjectName(QStringLiteral("node-panel-sheet-header"));
    header->addWidget(heading);
    header->addWidget(new NodeSyncBadge(container, node, spectrumId));
    header->addStretch(1);
    rows->addLayout(header);
    const bool editable = capabilities.mode == app::MindmapEditorMode::editable;
    if (editable) {
        // While no factory is set the row is left out.
        if (const auto& identity = nodeIdentityRowFactory()) {
            rows->addWidget(inset(identity(container, spectrumId, node->id())));
        }
        rows->addWidget(inset(new NodePanelChangeOrderAction(container, node, parent_)));
    }
    // The last value is true when the index lists no parents for the node. It follows the current
    // state, while parent_ stays as it was when the sheet opened.
    NodePanelTarget target{node, parent_, state->mindMapIndex().parents(node->id()).empty()};
    rows->addWidget(inset(buildNodePanelTiles(container, target, capabilities)));
    rows->addStretch(1);
    layout()->addWidget(body_);
}

// A request without a context or container completes at once and shows nothing. The blur is a
// named local, so it lives in the coroutine frame until the wait for the sheet returns; an unnamed
// temporary would end before the sheet opens.
QCoro::Task<> showNodePanelSheet(editor::NodePanelSheetRequest request) {
    if (!request.context || !request.container) co_return;
    // The page behind is blurred for as long as the sheet shows.
    const PageBlur blur(request.context);
    // The builder gets its own copies of these pointers, so it does not refer to the request.
    platform::state::Container* container = request.container;
    const editor::NodePtr node = request.node;
    const editor::NodePtr parent = request.parent;
    (void)co_await editor::showNamedBottomSheet(
        [container, node, parent]() -> QWidget* { return new NodePanelSheet(*container, node, parent); },
        request.context, editor::SheetSide::bottomToTop, request.routeName);
}

}  // namespace workspace
