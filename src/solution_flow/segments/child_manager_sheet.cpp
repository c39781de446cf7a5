/*
 * Shows a node's children as a list of tiles and starts the operations that open, edit, remove or
 * add one. The constructor makes one manager and one provider watcher, and the watcher's callback
 * throws the list away and builds it again from the manager's current children. Presses on the
 * rows and on the add tile go through one helper with the same shared running flag. Adding takes
 * two steps: a second sheet only records which action was picked, and the action runs after that
 * sheet has closed, provided this one still exists.
 */
#include "solution_flow/segments/child_manager_sheet.h"

#include "app/dialogs/page_context.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace solution_flow::segments {

namespace ui = platform::ui;
using editor::models::ServerNodeKind;

namespace {

// Plain char pointers keep the table constexpr. Title and subtitle hold UTF-8 text and must be
// decoded as such, while name is ASCII and becomes the tile's object name.
struct AddChildTile {
    const char* title;
    const char* subtitle;
    ServerNodeKind kind;
    const char* name;
};

// The order of the entries is the order of the tiles in the add sheet. Each kind is handed
// unchanged to the manager's addNewChild.
constexpr AddChildTile kNewChildTiles[] = {
    {"新增题型节点", "用于承载题目与解析，是组织题谱结构的主要节点类型。", ServerNodeKind::problem,
     "child-node-add-problem"},
    {"新增精讲节点", "写概念、公式、解题方法，没有练习题，读者点进来就能查阅知识。", ServerNodeKind::section,
     "child-node-add-section"},
    {"新增导学节点", "用于分组下级节点，并在理解前介绍接下来要进入的板块。", ServerNodeKind::directory,
     "child-node-add-directory"},
};

// The button carries an icon and no text, so the tip is where its meaning is spelled out.
ui::Button* tileAction(const QString& icon, ui::ButtonVariant variant, const QString& tip, const QString& name) {
    auto* button = ui::Button::iconButton(icon, variant);
    button->setIconPixelSize(16);
    button->setObjectName(name);
    new ui::Tooltip(button, tip);
    return button;
}

// Works on a copy of the parent's arguments, so whatever is not replaced here carries over to the
// child. The request's own index wins over the one inside its arguments, and the problem index
// goes back to 0 because a position within the parent means nothing in the child.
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
    // The flow hands the view back as a QPointer, which is tested before the operation starts: if
    // the widget has gone by then, nothing is run.
    workspace::startReportedFlowOnce(context, label, std::move(running),
                                     [operation](QPointer<QWidget> view) -> QCoro::Task<> {
                                         if (view) co_await operation();
                                     });
}

}  // namespace

// A request without a resolved parent is accepted: the button is then built with a null session
// and a null parent in its seed request.
QWidget* buildChildNodeEditButton(platform::state::Container& container,
                                  const workspace::ChildNodeManagerSheetRequest& request, const editor::NodePtr& child) {
    // Taken by value and copied again into argsOf, so that callback does not depend on the request
    // reference after this function returns.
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
                 // Starts from the arguments fixed at build time and replaces only what the
                 // resolved view really has. A view with a node but no index gives the new node
                 // with the old index.
                 auto args = childArgs;
                 if (view.node) args.node = view.node;
                 if (view.index) args.index = view.index;
                 return args;
             }});
    button->setObjectName(QStringLiteral("child-node-edit-node-") + child->id().toString());
    return button;
}

// The order matters: the rebuild uses the outer layout, manager_ and watcher_, so all three have
// to be in place before the first refresh.
ChildManagerSheet::ChildManagerSheet(platform::state::Container& container,
                                     workspace::ChildNodeManagerSheetRequest request, QWidget* parent)
    : Themed<QWidget>(parent), container_(&container), request_(std::move(request)) {
    setObjectName(QStringLiteral("child-node-manager-sheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // No body editor here: the sheet manages structure only.
    manager_ = editor::ChildNodeManager::create(container, request_.resolved, request_.args, nullptr, true,
                                                std::make_shared<app::dialogs::WidgetPageContext>(this));
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

// Builds the whole body anew instead of patching rows, so no pointer to a tile, label or group may
// be kept across a call; group_ is replaced each time as well.
void ChildManagerSheet::rebuild() {
    // The mindmap and rollback values feed the row looks below. The session stack is watched only
    // to be told of changes, and its value is dropped.
    const auto edit = watcher_->watch(editor::editMindmapProvider);
    (void)watcher_->watch(editor::nodeEditSessionStackProvider);
    const auto rollback = watcher_->watch(editor::rollbackProvider);
    // On the first run body_ is null and the delete does nothing. Later, deleting the widget also
    // takes it out of the outer layout, which leaves room for the new one.
    delete body_;
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto rows = manager_->children();
    // The label stands above the group and does not replace it: a node with no children still gets
    // the group with its add tile.
    if (rows.empty()) {
        auto* empty = new ui::Label(manager_->emptyText(), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
        empty->setObjectName(QStringLiteral("child-node-manager-empty"));
        empty->setWordWrap(true);
        column->addWidget(empty);
    }
    group_ = new ui::TileGroup;
    group_->setObjectName(QStringLiteral("child-node-manager-tiles"));
    const auto* state = edit.valueOrNull();
    // Without a mindmap state there is no display either, and each row falls back to default looks
    // instead of being left out.
    const auto display = state ? std::optional(workspace::buildWorkspaceMindmapDisplay(rollback, *state)) : std::nullopt;
    QPointer<ChildManagerSheet> self(this);
    for (const auto& row : rows) {
        const auto child = row.node;
        const auto looks = state && display ? workspace::nodeListRowLooks(*watcher_, *state, *display, child)
                                            : workspace::NodeListRowLooks{};
        auto* title = new mindmap::cards::MindmapNodeRow(
            {.node = child,
             .onTap =
                 [self](const editor::NodePtr& node) {
                     // The sheet is tested twice, once at the tap and again inside the task, since
                     // it may be deleted between the two.
                     if (self)
                         run(self, QStringLiteral("ChildManagerSheet.open"), self->running_,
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
        // The id makes the object names unique per row. The button on the child's page uses the
        // longer prefix "child-node-edit-node-", so the two do not clash.
        const QString id = child->id().toString();
        // Inside the loop this name hides the provider value read at the top of the method; the
        // mindmap state is still reachable through state.
        auto* edit = tileAction(QStringLiteral("edit"), ui::ButtonVariant::ghost, QStringLiteral("编辑"),
                                QStringLiteral("child-node-edit-") + id);
        auto* remove = tileAction(QStringLiteral("delete_outline"), ui::ButtonVariant::destructive, QStringLiteral("删除"),
                                  QStringLiteral("child-node-delete-") + id);
        line->addWidget(edit);
        line->addWidget(remove);
        // The shared pointer is copied into both handlers and on into their operations, so the
        // manager lives as long as those lambdas do, even if the sheet is deleted first.
        const auto manager = manager_;
        connect(edit, &QAbstractButton::clicked, this, [this, manager, child] {
            run(this, QStringLiteral("ChildManagerSheet.edit"), running_,
                [manager, child] { return manager->editChild(child); });
        });
        connect(remove, &QAbstractButton::clicked, this, [this, manager, child] {
            run(this, QStringLiteral("ChildManagerSheet.remove"), running_,
                [manager, child] { return manager->removeChild(child); });
        });
        auto* tile = group_->addTile(title, actions);
        tile->setObjectName(QStringLiteral("child-node-tile-") + id);
    }
    auto* add = new ui::ListTile(QStringLiteral("新增子节点"));
    add->setObjectName(QStringLiteral("child-node-add"));
    add->setLeading(new ui::IconView(QStringLiteral("add")));
    add->setClickable(true);
    connect(add, &ui::ListTile::clicked, this, [this] {
        run(this, QStringLiteral("ChildManagerSheet.add"), running_, [self = QPointer(this)]() -> QCoro::Task<> {
            if (self) co_await self->showAddSheet();
        });
    });
    // Added after the loop, so it stays last however many children there are.
    group_->addCustomTile(add);
    column->addWidget(group_);
    // The body was made without a parent; adding it to the sheet's outer layout gives it one, and
    // with it an owner.
    layout()->addWidget(body_);
}

// The header callback holds copies of the request and the child and not the sheet, so it can build
// its button even when the sheet no longer exists.
QCoro::Task<> ChildManagerSheet::openChild(editor::NodePtr child) {
    const auto request = request_;
    co_await editor::pushChildNodeEditorPage(
        this, {.args = argsForChild(request_, child),
               .headerItems = [request, child](platform::state::Container& container, const std::any&) {
                   return std::vector<QWidget*>{buildChildNodeEditButton(container, request, child)};
               }});
}

QCoro::Task<> ChildManagerSheet::showAddSheet() {
    QPointer<ChildManagerSheet> self(this);
    // This and the staged check are read once, before the sheet opens. The tiles do not follow
    // later changes while it is shown.
    const bool structural = manager_->offersNewNodes();
    const auto staged = editor::pasteBoardIdsOf(*container_);
    // No list of staged ids counts the same as an empty one: the tile is shown but disabled.
    const bool hasStaged = staged && !staged->empty();
    // Shared between the tiles and this task. It holds an empty function until a tile is clicked,
    // so closing the sheet in any other way leaves nothing to run.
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
            // Captures by reference because it is called only while the sheet is being built. The
            // click handler it installs outlives that, so it takes its own copies.
            const auto addTile = [&](const QString& title, const QString& subtitle, const QString& name,
                                     std::function<QCoro::Task<>()> action, bool enabled) {
                auto* tile = new ui::ListTile(title, subtitle);
                tile->setObjectName(name);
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
                for (const auto& entry : kNewChildTiles) {
                    const auto kind = entry.kind;
                    addTile(QString::fromUtf8(entry.title), QString::fromUtf8(entry.subtitle),
                            QString::fromLatin1(entry.name), [manager, kind] { return manager->addNewChild(kind); }, true);
                }
            // Three cases for the subtitle: with nothing staged it says so, whatever the mode;
            // with staged nodes it is blank when new nodes are offered, and otherwise names the
            // reference block that will be inserted. The title depends on the mode alone.
            addTile(structural ? QStringLiteral("从暂存库获取") : QStringLiteral("引用已存在节点"),
                    !hasStaged ? QStringLiteral("暂存库暂无节点") : (structural ? QString() : QStringLiteral("插入正文引用块")),
                    QStringLiteral("child-node-add-staged"), [manager] { return manager->takeFromPasteBoard(); },
                    hasStaged);
            column->addWidget(group);
            return sheet;
        },
        this, editor::SheetSide::bottomToTop, QStringLiteral("child-node-add-sheet"));
    // The sheet may have been deleted during the wait, so self comes first. The function is
    // awaited through the shared pointer held by this task, which keeps its captures alive while
    // it runs.
    if (self && *chosen) co_await (*chosen)();
}

}  // namespace solution_flow::segments
