/*
 * Shows a node's children as tiles with open, edit and delete actions plus a tile for adding one,
 * either as a sheet or, in compact form, inside a dialog beside a body text. The child-node
 * manager does the actual work; the view turns presses into calls on it and never patches its
 * tiles, since rebuild() replaces the whole body whenever watched state or the body text changes.
 * Handlers must therefore expect their widgets to vanish, and coroutines hold the view through a
 * QPointer. Compact mode alone passes the body text to the manager, which then decides whether the
 * introduce controls appear.
 */
#include "node_editor/children/child_node_manager_view.h"

#include "app/dialogs/page_context.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/badge.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "spectrum_editor/session/children/child_body_references.h"
#include "spectrum_editor/session/context_menu/context_menu_commands.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"
#include "spectrum_editor/views/staging/paste_board_add_node_sheet.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace node_editor::children {

namespace ui = platform::ui;
using editor::models::ServerNodeKind;

namespace {

// The button comes back without a parent; the layout it is added to takes it over. The object name
// carries the child's id, so buttons of different rows can be told apart.
ui::Button* tileAction(const QString& icon, ui::ButtonVariant variant, const QString& tip, const QString& name) {
    auto* button = ui::Button::iconButton(icon, variant);
    button->setIconPixelSize(16);
    button->setObjectName(name);
    new ui::Tooltip(button, tip);
    return button;
}

// Starts from the parent's args so that everything not set here carries over. The request's own
// index wins over the one in the args when it is set. The problem index goes back to 0 because the
// copied value was chosen for the parent: with 3 there, the child would otherwise open at 3 as
// well.
editor::PreviewContentArgs argsForChild(const workspace::ChildNodeManagerSheetRequest& request,
                                        const editor::NodePtr& child) {
    auto args = request.args;
    args.node = child;
    args.index = request.index ? request.index : request.args.index;
    args.initialProblemIndex = 0;
    return args;
}

// Starts one of the manager's operations from a press; a failure shows as a
// toast over the sheet.
void run(QWidget* context, const QString& label, std::shared_ptr<bool> running,
         std::function<QCoro::Task<>()> operation) {
    // The caller's flag goes along with each start. The view passes its single running_ for open,
    // edit, delete and add, so these four count as one operation rather than four independent
    // ones. The operation is skipped if the context widget has gone by the time the flow begins.
    workspace::startReportedFlowOnce(context, label, std::move(running),
                                     [operation](QPointer<QWidget> view) -> QCoro::Task<> {
                                         if (view) co_await operation();
                                     });
}

}  // namespace

// Builds the edit button for a child's page. The host args stay those of the parent, while
// nodeArgs describe the child. The button starts from the node and index known now, together with
// the parent's open session; without a parent the session is null.
QWidget* buildChildNodeEditButton(platform::state::Container& container,
                                  const workspace::ChildNodeManagerSheetRequest& request, const editor::NodePtr& child) {
    const auto childArgs = argsForChild(request, child);
    const auto parent = request.resolved;
    auto seed = std::make_shared<editor::NodeEditSeed>();
    auto* button = new workspace::ChildNodeEditorView(
        {.host = request.args,
         .nodeId = child->id(),
         .extra = editor::NewChildNodeRequest{.seed = seed, .parent = parent, .parentDraft = request.draft},
         .nodeArgs = childArgs,
         .built = {.node = child,
                   .index = childArgs.index,
                   .session = parent ? editor::openSessionOfNode(container, parent->id()) : nullptr},
         .argsOf =
             [childArgs](const editor::ResolvedNodeView& view) {
                 // Each call starts again from the args captured at build time and replaces only
                 // what the view could resolve, so a missing node or index falls back to the one
                 // the button was built with.
                 auto args = childArgs;
                 if (view.node) args.node = view.node;
                 if (view.index) args.index = view.index;
                 return args;
             }});
    button->setObjectName(QStringLiteral("child-node-edit-node-") + child->id().toString());
    return button;
}

// The order matters: rebuild() uses the layout, manager_ and watcher_, so all three exist before
// the first refresh at the end. The request and options are moved into members first, and
// everything after that reads the members, since the parameters are then moved from.
ChildNodeManagerView::ChildNodeManagerView(platform::state::Container& container,
                                           workspace::ChildNodeManagerSheetRequest request,
                                           ChildNodeManagerViewOptions options, QWidget* parent)
    : Themed<QWidget>(parent), container_(&container), request_(std::move(request)), options_(std::move(options)) {
    setObjectName(options_.compact ? QStringLiteral("child-node-manager-compact")
                                   : QStringLiteral("child-node-manager-sheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The sheet manages structure only; the dialog also the body's references.
    const auto body = options_.compact ? options_.body : nullptr;
    manager_ = editor::ChildNodeManager::create(container, request_.resolved, request_.args, body, request_.embedded,
                                                std::make_shared<app::dialogs::WidgetPageContext>(this));
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    if (body) {
        // "引入" and "再次引入" show as "已引入" at once; after the press that
        // made the change, whose button the rebuild deletes.
        bodyChanges_ = body->addListener([self = QPointer(this)](const platform::richtext::ControllerChange&) {
            // The change is reported while the press handler that caused it may still be running,
            // so the refresh is queued for a later turn of the event loop. The view can go in
            // between, hence a check on either side.
            if (self)
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self) self->watcher_->refresh();
                    },
                    Qt::QueuedConnection);
        });
    }
    // Presses on the view's own area count too; the widgets inside get the same filter in
    // rebuild().
    installEventFilter(this);
    watcher_->refresh();
}

// Only presses are looked at. A press that a widget ignores travels on to its parent, which is
// filtered as well, so onPointerDown can run more than once for one press and has to tolerate
// that. A left press is passed on, so buttons and rows still work.
bool ChildNodeManagerView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return Themed<QWidget>::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (options_.onPointerDown) options_.onPointerDown();
    if (press->button() == Qt::RightButton) {
        // Climbs from the pressed widget to the tile carrying the row number: a press on a label
        // in the third tile ends at the tile with 2 and opens the menu for rows[2]. The tile for
        // adding has no number, so a press there reaches the view and gets no menu.
        for (auto* at = qobject_cast<QWidget*>(watched); at && at != this; at = at->parentWidget()) {
            const auto child = at->property("childNodeIndex");
            if (!child.isValid()) continue;
            // A copy, because openContextMenu takes the node by reference and rows_ is cleared by
            // a rebuild.
            const auto rows = rows_;
            const auto index = child.toInt();
            if (index >= 0 && index < int(rows.size())) openContextMenu(rows[std::size_t(index)], press->globalPosition().toPoint());
            // Swallows the press, so neither the row nor a parent handles it again.
            return true;
        }
    }
    return Themed<QWidget>::eventFilter(watched, event);
}

// The node and position are copied into the flow, so the menu does not depend on the row that was
// pressed. The parent's draft is read when the flow runs, not at the press, which gives the menu
// the current one.
void ChildNodeManagerView::openContextMenu(const editor::NodePtr& child, QPoint globalPosition) {
    QPointer<ChildNodeManagerView> self(this);
    workspace::startReportedFlow(this, QStringLiteral("ChildNodeManagerView.menu"),
                                 [self, child, globalPosition](QPointer<QWidget> view) -> QCoro::Task<> {
                                     if (!view || !self) co_return;
                                     // "编辑节点" is this view's own "编辑".
                                     co_await editor::showNodeContextMenuOverlay(
                                         view, *self->container_, globalPosition, child,
                                         editor::currentDraftOf(*self->container_, self->request_.resolved),
                                         {QStringLiteral("node.edit")});
                                 });
}

// A child not yet introduced gets one button; an introduced one gets the badge, a button to find
// the reference and one to introduce it again. The helper adds each button to the line as it is
// made, so the order of the calls is the order on screen.
QWidget* ChildNodeManagerView::introduceControls(const editor::NodePtr& child, bool introduced) {
    auto* controls = new QWidget;
    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const QString id = child->id().toString();
    const auto manager = manager_;
    const auto button = [&](const QString& text, ui::ButtonVariant variant, const QString& name,
                            std::function<void()> action) {
        auto* press = new ui::Button(text, variant);
        press->setSize(ui::ButtonSize::small);
        press->setObjectName(name);
        // Without this a click would take the keyboard focus away from the body text, where the
        // reference is to be inserted.
        press->setFocusPolicy(Qt::NoFocus);
        connect(press, &QAbstractButton::clicked, this, std::move(action));
        line->addWidget(press);
    };
    if (!introduced) {
        button(QStringLiteral("引入"), ui::ButtonVariant::primary, QStringLiteral("child-node-introduce-") + id,
               [manager, child] { manager->introduceChild(child); });
        return controls;
    }
    auto* badge = new ui::Badge(QStringLiteral("已引入"), ui::BadgeVariant::secondary);
    badge->setObjectName(QStringLiteral("child-node-introduced-") + id);
    line->addWidget(badge);
    button(QStringLiteral("定位"), ui::ButtonVariant::outline, QStringLiteral("child-node-locate-") + id,
           [this, manager, child] {
               // Locating comes first and closing last: the close may take this view with it, so
               // nothing after it may use the view.
               manager->locateChild(child);
               // The dialog goes, leaving the caret on the reference.
               ui::closeModalOf(this);
           });
    button(QStringLiteral("再次引入"), ui::ButtonVariant::ghost, QStringLiteral("child-node-introduce-again-") + id,
           [manager, child] { manager->introduceChild(child); });
    return controls;
}

void ChildNodeManagerView::rebuild() {
    // Watching is what brings rebuild() back when one of these changes. The session stack's value
    // is not needed here, only the notice that a session opened or closed, since the rows may then
    // come from another draft.
    const auto edit = watcher_->watch(editor::editMindmapProvider);
    (void)watcher_->watch(editor::nodeEditSessionStackProvider);
    const auto rollback = watcher_->watch(editor::rollbackProvider);
    // Deletes the previous tiles, their buttons and group_ in one go, as all of them sit below
    // body_. This must not happen inside a press handler of one of those buttons.
    delete body_;
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto rows = manager_->children();
    // rows_ is refilled in the same order in which the tiles are numbered below, so a tile's
    // childNodeIndex is valid for rows_ until the next rebuild, which replaces both.
    rows_.clear();
    for (const auto& row : rows) rows_.push_back(row.node);
    auto* empty = rows.empty() ? new ui::Label(manager_->emptyText(), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground)
                               : nullptr;
    if (empty) {
        empty->setObjectName(QStringLiteral("child-node-manager-empty"));
        empty->setWordWrap(true);
        if (options_.compact) empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
    }
    group_ = new ui::TileGroup;
    group_->setObjectName(QStringLiteral("child-node-manager-tiles"));
    // Null while the mind map has no value; the rows then appear with default looks instead of
    // being held back.
    const auto* state = edit.valueOrNull();
    const auto display = state ? std::optional(workspace::buildWorkspaceMindmapDisplay(rollback, *state)) : std::nullopt;
    const bool introduces = manager_->offersBodyReferences();
    QPointer<ChildNodeManagerView> self(this);
    int index = 0;
    for (const auto& row : rows) {
        const auto child = row.node;
        const auto looks = state && display ? workspace::nodeListRowLooks(*watcher_, *state, *display, child)
                                            : workspace::NodeListRowLooks{};
        auto* title = new mindmap::cards::MindmapNodeRow(
            {.node = child,
             .onTap =
                 [self](const editor::NodePtr& node) {
                     if (self)
                         run(self, QStringLiteral("ChildNodeManagerView.open"), self->running_,
                             [self, node]() -> QCoro::Task<> {
                                 if (self) co_await self->openChild(node);
                             });
                 },
             .mode = mindmap::cards::NodeInteractionMode::action,
             .syncState = looks.sync,
             .alert = looks.destructive,
             .fillWidth = true});
        auto* actions = new QWidget;
        auto* line = new QHBoxLayout(actions);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        const QString id = child->id().toString();
        // Asked once for the whole list, so either every row has the introduce controls or none
        // does.
        if (introduces) line->addWidget(introduceControls(child, row.introduced));
        auto* edit = tileAction(QStringLiteral("edit"), ui::ButtonVariant::ghost, QStringLiteral("编辑"),
                                QStringLiteral("child-node-edit-") + id);
        auto* remove = tileAction(QStringLiteral("delete_outline"), ui::ButtonVariant::destructive, QStringLiteral("删除"),
                                  QStringLiteral("child-node-delete-") + id);
        line->addWidget(edit);
        line->addWidget(remove);
        const auto manager = manager_;
        // The handler captures the node rather than its row number, so it stays with the same
        // child whatever happens to the order of the list.
        connect(edit, &QAbstractButton::clicked, this, [this, manager, child] {
            run(this, QStringLiteral("ChildNodeManagerView.edit"), running_,
                [manager, child] { return manager->editChild(child); });
        });
        connect(remove, &QAbstractButton::clicked, this, [this, manager, child] {
            run(this, QStringLiteral("ChildNodeManagerView.remove"), running_,
                [manager, child] { return manager->removeChild(child); });
        });
        auto* tile = group_->addTile(title, actions);
        tile->setObjectName(QStringLiteral("child-node-tile-") + id);
        tile->setProperty("childNodeIndex", index++);
    }
    auto* add = new ui::ListTile(QStringLiteral("新增子节点"));
    add->setObjectName(QStringLiteral("child-node-add"));
    add->setLeading(new ui::IconView(QStringLiteral("add")));
    add->setClickable(true);
    connect(add, &ui::ListTile::clicked, this, [this] {
        run(this, QStringLiteral("ChildNodeManagerView.add"), running_, [self = QPointer(this)]() -> QCoro::Task<> {
            if (self) co_await self->showAddSheet();
        });
    });
    group_->addCustomTile(add);
    // An empty compact list skips the scroll area: only the tile for adding is left, which goes
    // straight below the centred text.
    if (options_.compact && !rows.empty()) {
        // A list that shrinks to its rows and scrolls past 200.
        auto* scroll = new ui::ScrollArea;
        scroll->setObjectName(QStringLiteral("child-node-manager-list"));
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(group_);
        // Measured after the tile for adding went in, so that tile counts as well. With a limit of
        // 200 and a frame of 1, content of 120 gives 122, while content of 300 gives 302 and is
        // cut to 200. The frame is added on both sides because otherwise a short list would be a
        // little too tall for its viewport and scroll.
        scroll->setFixedHeight(std::min(kCompactListHeight, group_->sizeHint().height() + 2 * scroll->frameWidth()));
        column->addWidget(scroll);
    } else {
        column->addWidget(group_);
    }
    // By now every tile has to be below body_, because findChildren reaches only what is already
    // parented there. A widget added later would miss the filter, and presses it accepts would not
    // reach the body editor's callback.
    layout()->addWidget(body_);
    // Every press inside tells the body editor first, and a secondary press
    // on a row opens its menu.
    for (auto* widget : body_->findChildren<QWidget*>()) widget->installEventFilter(this);
    body_->installEventFilter(this);
}

QCoro::Task<> ChildNodeManagerView::openChild(editor::NodePtr child) {
    if (options_.compact) {
        // The node editors preview a child (the wide workspace shows it in
        // its right pane).
        co_await manager_->previewChild(std::move(child));
        co_return;
    }
    // Copied because the page builds its header items on its own, possibly after this view has
    // gone; the callback therefore captures no this and uses the container it is handed.
    const auto request = request_;
    co_await editor::pushChildNodeEditorPage(
        this, {.args = argsForChild(request_, child),
               .headerItems = [request, child](platform::state::Container& container, const std::any&) {
                   return std::vector<QWidget*>{buildChildNodeEditButton(container, request, child)};
               }});
}

// Shows the sheet, waits until it has closed and only then runs what was chosen. The sheet's
// builder captures values and never the view, which may be destroyed during the wait.
QCoro::Task<> ChildNodeManagerView::showAddSheet() {
    QPointer<ChildNodeManagerView> self(this);
    const bool structural = manager_->offersNewNodes();
    const auto staged = editor::pasteBoardIdsOf(*container_);
    const bool hasStaged = staged && !staged->empty();
    // Shared between this coroutine and the tiles. It stays an empty function when the sheet is
    // dismissed without a choice, and the test at the end then runs nothing.
    const auto chosen = std::make_shared<std::function<QCoro::Task<>()>>();
    const auto manager = manager_;
    (void)co_await editor::showNamedBottomSheet(
        [structural, hasStaged, chosen, manager] {
            auto* sheet = new QWidget;
            sheet->setObjectName(QStringLiteral("child-node-add-sheet"));
            sheet->setAutoFillBackground(true);
            sheet->setBackgroundRole(QPalette::Window);
            auto* column = new QVBoxLayout(sheet);
            column->setContentsMargins(16, 16, 16, 16);
            auto* group = new ui::TileGroup;
            // Captures by reference, which is fine only because it is called while the sheet is
            // being built; the click handler inside outlives that and so takes copies.
            const auto addTile = [&](const QString& icon, const QString& title, const QString& subtitle,
                                     const QString& name, std::function<QCoro::Task<>()> action, bool enabled) {
                auto* tile = new ui::ListTile(title, subtitle);
                tile->setObjectName(name);
                tile->setLeading(new ui::IconView(icon));
                tile->setTrailing(new ui::IconView(ui::icons::chevronRight));
                tile->setClickable(enabled);
                tile->setEnabled(enabled);
                group->addCustomTile(tile);
                // The sheet goes first; the action runs once it has.
                QObject::connect(tile, &ui::ListTile::clicked, tile, [tile, chosen, action] {
                    *chosen = action;
                    ui::closeModalOf(tile);
                });
            };
            if (structural)
                for (const auto& entry : workspace::kNewNodeKindTiles) {
                    const auto kind = entry.kind;
                    addTile(QString::fromLatin1(entry.icon), QString::fromUtf8(entry.title), QString::fromUtf8(entry.subtitle),
                            QStringLiteral("child-node-add-") + QString::fromLatin1(entry.key), [manager, kind] { return manager->addNewChild(kind); }, true);
                }
            // Always listed, but disabled with an explaining subtitle while the staging store is
            // empty. When new nodes are on offer it is one more source and needs no subtitle;
            // otherwise it is the only entry, and its subtitle says that a reference block goes
            // into the body.
            addTile(QStringLiteral("inventory_2"), structural ? QStringLiteral("从暂存库获取") : QStringLiteral("引用已存在节点"),
                    !hasStaged ? QStringLiteral("暂存库暂无节点") : (structural ? QString() : QStringLiteral("插入正文引用块")),
                    QStringLiteral("child-node-add-staged"), [manager] { return manager->takeFromPasteBoard(); },
                    hasStaged);
            column->addWidget(group);
            return sheet;
        },
        this, editor::SheetSide::bottomToTop, QStringLiteral("child-node-add-sheet"));
    // The view is checked again, since it may have closed along with the sheet. The local chosen
    // keeps the function alive until its task has finished.
    if (self && *chosen) co_await (*chosen)();
}

}  // namespace node_editor::children
