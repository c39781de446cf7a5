/*
 * Builds the node panel's tiles and the select that moves a node among its siblings. Each tile
 * holds a flow that runs as a detached coroutine, with a flag that stops a second run and a catch
 * that reports failures. The select works from the watched edit state instead: each update drops
 * the old select and builds one for the node's present place. The paste-board sheet takes its
 * content from a shared slot that code elsewhere can fill.
 */
#include "spectrum_editor/views/staging/node_panel_tiles.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/select.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/session/commands/command_handlers.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/node_panel_actions.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/workspace/logic/change_order_choices.h"
#include "spectrum_editor/views/workspace/logic/sibling_order.h"

#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace workspace {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

using Flow = std::function<QCoro::Task<>(QWidget* context)>;

// A tile whose press runs `flow` once at a time; a failure is reported.
void addFlowTile(ui::TileGroup* group, const char* title, const QString& icon, const QString& name, Flow flow) {
    auto* label = new ui::Label(QString::fromUtf8(title));
    label->setTextFormat(Qt::PlainText);
    auto* tile = group->addTile(label);
    tile->setLeading(new ui::IconView(icon, 18));
    tile->setClickable(true);
    tile->setObjectName(name);
    // Shared between the click handler and the coroutine, which can outlive the tile. Each call
    // makes its own flag, so one busy tile does not hold back the others.
    auto running = std::make_shared<bool>(false);
    QObject::connect(tile, &ui::ListTile::clicked, tile, [tile, flow, running, name] {
        if (*running) return;
        *running = true;
        // The flow may close the sheet and destroy this tile while it is suspended. The guarded
        // pointer then turns null, so the error report below gets null rather than a dangling
        // widget.
        QPointer<QWidget> context(tile);
        // This lambda captures nothing and takes its values as parameters because a coroutine
        // copies its parameters into its frame. Captures would live in the temporary lambda, which
        // is gone once this statement ends, while the flow may still be suspended.
        platform::async::startDetached(
            [](Flow flow, QPointer<QWidget> context, std::shared_ptr<bool> running, QString name) -> QCoro::Task<> {
                try {
                    co_await flow(context);
                } catch (...) {
                    // Catching here also lets control reach the reset of the flag. If the
                    // exception left the coroutine, the flag would stay true and the tile would
                    // ignore every later press.
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("NodePanel.") + name,
                                              app::dialogs::ErrorDisplayMode::toast, context);
                }
                *running = false;
            }(flow, context, running, name),
            QStringLiteral("NodePanel.") + name);
    });
}

QCoro::Task<> openPasteBoardAddOptions(QWidget* context, Container& container, editor::NodePtr node) {
    (void)co_await editor::showNamedBottomSheet(
        [&container, node]() -> QWidget* {
            // The slot is read when the sheet is built, not when the tiles are, so content set
            // after the panel was created is still used. An empty function tests false and leads
            // to the placeholder.
            if (const auto& content = pasteBoardAddOptionsContent()) return content(container, node);
            // Filled by the staging library's owner; an empty area until then.
            auto* empty = new QWidget;
            empty->setMinimumHeight(120);
            return empty;
        },
        context, editor::SheetSide::bottomToTop, QStringLiteral("pasteBoardAddOptionsSheet"));
}

}  // namespace

// Returns a reference to the one slot, so a caller fills it by assigning to the result. Being a
// local static, it is constructed on first use, whatever the order in which other globals are
// initialised.
PasteBoardAddOptionsContent& pasteBoardAddOptionsContent() {
    static PasteBoardAddOptionsContent content;
    return content;
}

ui::TileGroup* buildNodePanelTiles(Container& container, const NodePanelTarget& target,
                                   const editor::MindmapEditorCapabilities& capabilities) {
    auto* group = new ui::TileGroup;
    group->setObjectName(QStringLiteral("node-panel-tiles"));
    // The flows keep this pointer and copies of the node pointers, since `target` is only borrowed
    // for this call. The container itself is not owned and has to outlive the tiles.
    Container* c = &container;
    const editor::NodePtr node = target.node;
    const editor::NodePtr parent = target.parent;
    addFlowTile(group, kEditNodeTile, QStringLiteral("edit"), QStringLiteral("node-panel-edit"),
                [c, node](QWidget* context) { return editor::openNodeEditorPageFromPanel(context, *c, node); });
    if (capabilities.canUseStagingLibrary) {
        addFlowTile(group, kPasteBoardTile, QStringLiteral("inventory_2"), QStringLiteral("node-panel-paste-board"),
                    [c, node](QWidget* context) { return openPasteBoardAddOptions(context, *c, node); });
    }
    if (capabilities.canEditStructure) {
        // The kind is read from the node directly, so with structure edits allowed `target.node`
        // must not be null.
        if (node->kind() != editor::models::ServerNodeKind::section) {
            addFlowTile(group, kAddChildTile, QStringLiteral("add"), QStringLiteral("node-panel-add-child"),
                        [c, node](QWidget* context) { return editor::openAddChildSheetFor(context, *c, node); });
        }
        if (target.isRoot) {
            addFlowTile(group, kAddParentTile, QStringLiteral("north_west"), QStringLiteral("node-panel-add-parent"),
                        [c, node](QWidget* context) { return editor::openAddParentSheet(context, *c, node); });
        }
        addFlowTile(group, kDeleteBranchTile, QStringLiteral("delete_outline"), QStringLiteral("node-panel-delete"),
                    [c, node, parent](QWidget* context) {
                        return editor::deleteBranchFromPanel(context, *c, node, parent);
                    });
    }
    return group;
}

// Two different parents meet here: the parameter `parent_` is the Qt parent widget and goes to
// QWidget, while the field `parent_` is filled from `parent`, the node's parent in the tree.
NodePanelChangeOrderAction::NodePanelChangeOrderAction(Container& container, editor::NodePtr node,
                                                       editor::NodePtr parent, QWidget* parent_)
    : QWidget(parent_), node_(std::move(node)), parent_(std::move(parent)) {
    setObjectName(QStringLiteral("node-panel-change-order"));
    // The layout has to be in place before the watcher can call update, which adds the select
    // through layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Runs again whenever the watched edit state changes, and replaces the whole select rather than
// patching its options, so hint, options and the bold entry come from one position.
void NodePanelChangeOrderAction::update() {
    const auto value = watcher_->watch(editor::editMindmapProvider);
    const editor::EditMindmapState* state = value.valueOrNull();
    const auto position = state ? siblingPositionOf(*state, node_, parent_) : SiblingPosition{};
    const auto choices = changeOrderChoices(position);
    if (select_) {
        // Deletion is deferred because choosing an option changes the state watched here, so
        // update can run while this select is still emitting its signal.
        select_->deleteLater();
        select_ = nullptr;
    }
    setVisible(choices.has_value());
    if (!choices) return;
    select_ = new ui::Select;
    select_->setHint(choices->hint);
    std::vector<ui::Select::Option> options;
    for (const auto& option : choices->options) options.push_back({option.value, option.label});
    // The current place reads "n (当前)" in bold; every other one plain.
    select_->setOptions(std::move(options), [current = position.index](const ui::Select::Option& option) {
        auto* label = new ui::Label(option.text);
        label->setTextFormat(Qt::PlainText);
        if (option.value.toInt() == current) {
            QFont font = label->font();
            font.setWeight(QFont::Bold);
            label->setFont(font);
        }
        return label;
    });
    layout()->addWidget(select_);
    Container* container = &watcher_->container();
    // The position is captured as it was when the options were built, so the chosen value is read
    // against the same order of siblings that the user saw.
    QObject::connect(select_, &ui::Select::chosen, this, [this, container, position](const QVariant& value) {
        // An invalid value becomes nullopt rather than 0, which toInt would give and which could
        // pass for a real place. Without a target nothing moves.
        const auto target = orderChangeTarget(position, value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt);
        if (!target) return;
        moveNodeAmongSiblings(*container->read(editor::editMindmapProvider.notifier()), *target, node_->id(),
                              position.parent);
    });
}

}  // namespace workspace
