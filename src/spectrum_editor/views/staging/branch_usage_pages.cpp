/*
 * Shows one node's subtree as a preview map over the whole window, and offers actions on the nodes
 * in it. The push functions hand a builder to pushPageRoute, and the page built there gives its
 * map a nodeBuilder that turns each node into a card. A tap starts a reported flow: on
 * BranchUsageSheet it leads to showBranchNodeSheet, on NodeBranchPreview straight to
 * openNodeFromBranchPreview. The usage page follows the edit state through its watcher, while the
 * preview keeps the index it was given. Both pages hold the container by address, so it must
 * outlive them.
 */
#include "spectrum_editor/views/staging/branch_usage_pages.h"

#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/small_shared_views.h"
#include "content/format/plain_text.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/paste_board_ops.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/staging/rich_title_line.h"
#include "spectrum_editor/views/workspace/logic/branch_usage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_set>

namespace workspace {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

QString deleteBranchHelpText() {
    return QStringLiteral(
        "被移至垃圾箱的节点已失去其在图谱中的层级关系。\n\n您可以：\n• 预览节点内容，确认是否仍需保留\n"
        "• 将节点引用至暂存库，以备后续重新使用\n• 将节点及其分支彻底移至垃圾箱");
}

// A page over the whole window: its own background, the header, the body.
QVBoxLayout* pageColumn(QWidget* page) {
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Window);
    // Constructing the layout with the page as its parent installs it there, so callers only add
    // widgets to the returned column.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    return column;
}

// 0 stands for both no spectrum and a spectrum without an id; the checks run in that order, so
// nothing empty is dereferenced.
std::int64_t spectrumIdOf(const editor::EditMindmapState& state) {
    return state.spectrum() && state.spectrum()->id() ? *state.spectrum()->id() : 0;
}

}  // namespace

// The header is returned without a parent, so the caller must put it in a layout or otherwise own
// it. A `trailing` widget is taken over by the row, and null simply leaves that place out.
QWidget* branchPageHeader(const editor::NodePtr& node, QWidget* trailing) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("branch-page-header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new app::shared_views::AppBackButton);
    // A box layout has a single spacing for all its items, so this 0 is what holds for the whole
    // row. The gaps come from the addSpacing calls, and around the title from the blanks inside
    // the two labels.
    row->setSpacing(0);
    row->addSpacing(8);
    row->addWidget(new ui::Label(QStringLiteral("节点 "), ui::TextRole::titleMedium), 0, Qt::AlignVCenter);
    auto* title = new RichTitleLine(node->title(), {.pixelSize = 16, .weight = 600, .maxLines = 2});
    title->setObjectName(QStringLiteral("branch-page-title"));
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(new ui::Label(QStringLiteral(" 分支"), ui::TextRole::titleMedium), 0, Qt::AlignVCenter);
    if (trailing) {
        row->addSpacing(8);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so that the pieces stay together at the left.
    row->addStretch(1);
    return header;
}

// rebuild() uses both map_ and watcher_, so refresh() may only be called once the two are
// assigned.
BranchUsageSheet::BranchUsageSheet(Container& container, editor::NodePtr node, BranchUsagePage page, QWidget* parent)
    : Themed<QWidget>(parent), node_(std::move(node)), page_(page) {
    setObjectName(page_ == BranchUsagePage::pasteBoard ? QStringLiteral("PasteBoardBranchUsageSheet")
                                                       : QStringLiteral("DeleteBranchUsageSheet"));
    auto* column = pageColumn(this);
    // Stays null on the staging library's page, whose header then ends with the title.
    QWidget* help = nullptr;
    if (page_ == BranchUsagePage::deleteBranch) {
        help = new app::shared_views::HelpTopicCard({.key = QStringLiteral("delete_branch_usage_help"),
                                                     .title = QStringLiteral("如何处理废弃节点？"),
                                                     .body = deleteBranchHelpText(),
                                                     .topicKey = QStringLiteral("mindmap.recycle_bin.permanent_delete"),
                                                     .iconSize = 16,
                                                     .label = QStringLiteral("查看说明")});
    }
    column->addWidget(branchPageHeader(node_, help));
    map_ = new mindmap::canvas::MindmapView(&container);
    column->addWidget(map_, 1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

// Works out the whole map configuration anew. Each early return comes before setConfig, so a state
// without a value or a failed usage leaves the map showing what it showed before.
void BranchUsageSheet::rebuild() {
    const auto value = watcher_->watch(editor::editMindmapProvider);
    const auto* state = value.valueOrNull();
    if (!state) return;
    BranchUsage usage;
    // The usage provider can throw; the exception ends here and the last good map stays.
    try {
        usage = watcher_->watch(branchUsageProvider(node_));
    } catch (...) {
        return;
    }
    const auto& index = state->mindMapIndex();
    // node_ is the node as it was when the page opened. It is looked up by id in the present
    // state, and node_ itself serves only as the fallback.
    const editor::NodePtr top = state->findNodeOr(node_->id(), node_);
    // Shared, because the builder below outlives this call and its copies can then use one set.
    auto unreferenced = std::make_shared<std::unordered_set<QString>>();
    for (const auto& node : usage.exclusiveNodes) unreferenced->insert(node->id().toString());
    Container* container = &watcher_->container();
    const auto page = page_;
    mindmap::canvas::MindmapViewConfig config;
    config.index = std::make_shared<editor::MindMapIndex>(index.subtree(top));
    config.type = mindmap::canvas::MindmapType::preview;
    // For a branch A with children B and C, where C also hangs under a node outside the branch,
    // the set holds A and B: those two get a tap handler, while C is dimmed and has none. The
    // lambda captures no `this`, only values it owns and the container's address.
    config.nodeBuilder = [unreferenced, container, page](QWidget* context, const editor::NodePtr& node,
                                                         const editor::NodePtr& parent) {
        mindmap::cards::MindmapNodeCard card;
        card.node = node;
        card.tooltip = content::format::deltaJsonToPlainText(node->title());
        if (!unreferenced->contains(node->id().toString())) {
            // Reached from outside the branch too: shown, not offered.
            card.mode = mindmap::cards::NodeInteractionMode::display;
            card.dimmed = true;
            return card;
        }
        // The tap comes later than the build, and the widget may be gone by then; the QPointer
        // turns null in that case and the tap does nothing.
        const QPointer<QWidget> view(context);
        // `parent` is the one the builder was given for this card, and it goes along because the
        // sheet's reference and trash actions need it besides the node.
        card.onTap = [view, container, page, parent](const editor::NodePtr& tapped) {
            if (!view) return;
            startReportedFlow(view, QStringLiteral("BranchUsageSheet.node"),
                              [container, tapped, parent, page](QPointer<QWidget> context) -> QCoro::Task<> {
                                  if (context) co_await showBranchNodeSheet(context, *container, tapped, parent, page);
                              });
        };
        return card;
    };
    map_->setConfig(std::move(config));
}

// Configures the map once and watches nothing, so later edits do not show here. `index` must not
// be null, as it is dereferenced at once; pushNodeBranchPreview checks that beforehand.
NodeBranchPreview::NodeBranchPreview(Container& container, editor::NodePtr node,
                                     std::shared_ptr<const editor::MindMapIndex> index, std::int64_t spectrumId,
                                     QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("NodeBranchPreview"));
    auto* column = pageColumn(this);
    column->addWidget(branchPageHeader(node));
    map_ = new mindmap::canvas::MindmapView(&container);
    column->addWidget(map_, 1);
    Container* c = &container;
    mindmap::canvas::MindmapViewConfig config;
    // The map draws only the subtree, but the tap handler below passes on the full `index`.
    config.index = std::make_shared<editor::MindMapIndex>(index->subtree(node));
    config.type = mindmap::canvas::MindmapType::preview;
    // The parent is left unnamed because opening a node from here does not need it, and no card is
    // dimmed or left without a tap.
    config.nodeBuilder = [c, index, spectrumId](QWidget* context, const editor::NodePtr& shown, const editor::NodePtr&) {
        mindmap::cards::MindmapNodeCard card;
        card.node = shown;
        card.tooltip = content::format::deltaJsonToPlainText(shown->title());
        const QPointer<QWidget> view(context);
        card.onTap = [view, c, index, spectrumId](const editor::NodePtr& tapped) {
            if (!view) return;
            startReportedFlow(view, QStringLiteral("NodeBranchPreview.node"),
                              [c, tapped, index, spectrumId](QPointer<QWidget> context) -> QCoro::Task<> {
                                  if (context)
                                      co_await editor::openNodeFromBranchPreview(context, *c, tapped, index, spectrumId);
                              });
        };
        return card;
    };
    map_->setConfig(std::move(config));
}

// `node` is taken by value, so the coroutine keeps its own hold on it while suspended. The page
// works with the caller's container; the one the route passes to the builder is ignored.
QCoro::Task<> pushBranchUsagePage(QWidget* context, Container& container, editor::NodePtr node, BranchUsagePage page) {
    Container* c = &container;
    co_await editor::pushPageRoute(context, [c, node, page](Container&) -> QWidget* {
        return new BranchUsageSheet(*c, node, page);
    });
}

QCoro::Task<> pushNodeBranchPreview(QWidget* context, Container& container, editor::NodePtr node,
                                    std::shared_ptr<const editor::MindMapIndex> index, std::int64_t spectrumId) {
    // Without an index there is nothing to draw, so no page is pushed.
    if (!index) co_return;
    Container* c = &container;
    co_await editor::pushPageRoute(context, [c, node, index, spectrumId](Container&) -> QWidget* {
        return new NodeBranchPreview(*c, node, index, spectrumId);
    });
}

namespace {

using SheetFlow = std::function<QCoro::Task<>(QPointer<QWidget> sheet)>;

// Adds a clickable tile whose click runs `flow` under a name made from the tile's:
// "branch-node-preview" is reported as "BranchNodeSheet.branch-node-preview".
void addSheetTile(ui::TileGroup* group, const QString& title, const QString& subtitle, const QString& name,
                  SheetFlow flow) {
    auto* tile = new ui::ListTile(title, subtitle);
    tile->setObjectName(name);
    tile->setClickable(true);
    group->addCustomTile(tile);
    // One flag per tile, shared by all clicks on it, so a running flow of one tile does not count
    // as running for the others.
    auto running = std::make_shared<bool>(false);
    // With the tile as context object the connection ends when the tile is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(tile, &ui::ListTile::clicked, tile, [tile, flow, running, name] {
        startReportedFlowOnce(tile, QStringLiteral("BranchNodeSheet.") + name, running, flow);
    });
}

// Returns the sheet without a parent. The tile flows capture the nodes by value and the container
// by address, because they run long after this function has returned.
QWidget* buildBranchNodeSheet(Container& container, const editor::NodePtr& node, const editor::NodePtr& parent,
                              BranchUsagePage page) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("branch-node-sheet"));
    sheet->setAutoFillBackground(true);
    sheet->setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    // This stretch and the one after the card share the spare width, which centres the header.
    header->addStretch(1);
    header->addWidget(new ui::Label(QStringLiteral("节点 "), ui::TextRole::titleMedium));
    // The row is the kind chip with the card beside it.
    auto* card = new mindmap::cards::MindmapNodeRow({.node = node, .mode = mindmap::cards::NodeInteractionMode::display});
    // Rounded up, since a plain cast would cut a width of 180.2 to 180, narrower than the card's
    // content; ceil gives 181.
    card->setMinimumWidth(int(std::ceil(card->naturalWidth())));
    header->addWidget(card);
    header->addStretch(1);
    column->addLayout(header);
    auto* group = new ui::TileGroup;
    Container* c = &container;
    addSheetTile(group, QStringLiteral("预览节点"), QStringLiteral("预览节点以查看今后是否还需要该节点"),
                 QStringLiteral("branch-node-preview"), [c, node](QPointer<QWidget> sheet) -> QCoro::Task<> {
                     // Read at the click, so the preview gets the index and spectrum id of that
                     // moment rather than of when the sheet was built. `value` stays a local
                     // because `state` points into it.
                     const auto value = c->read(editor::editMindmapProvider);
                     const auto* state = value.valueOrNull();
                     if (!state || !sheet) co_return;
                     co_await editor::openNodeFromBranchPreview(sheet, *c, node, state->mindMapIndexPtr(),
                                                                spectrumIdOf(*state));
                 });
    addSheetTile(group, QStringLiteral("将该节点引用至暂存库"), QStringLiteral("之后需要使用此节点，移至暂存库"),
                 QStringLiteral("branch-node-reference"),
                 [c, node, parent, page](QPointer<QWidget> sheet) -> QCoro::Task<> {
                     if (!sheet) co_return;
                     // The page decides where the node is taken from: the staging library's own
                     // branch, or the trash.
                     if (page == BranchUsagePage::pasteBoard)
                         co_await editor::moveNodeToPasteBoard(*c, node, parent, sheet);
                     else
                         co_await editor::moveTrashedNodeToPasteBoard(*c, node, parent, sheet);
                 });
    addSheetTile(group, QStringLiteral("将此题型以及所在分支移至垃圾箱"), QStringLiteral("之后不需要使用此节点，移至垃圾箱"),
                 QStringLiteral("branch-node-trash"), [c, node, parent](QPointer<QWidget> sheet) -> QCoro::Task<> {
                     // The move is an ordinary call with nothing to await; the co_return after it
                     // is what makes this lambda a coroutine that yields a Task.
                     if (sheet) editor::moveBranchToTrashFromSheet(*c, node, parent, sheet);
                     co_return;
                 });
    column->addWidget(group);
    return sheet;
}

}  // namespace

// Node and parent are taken by value, so they survive the suspension and the builder can copy
// them. What the sheet returns is dropped, as its tiles do the work themselves.
QCoro::Task<> showBranchNodeSheet(QWidget* context, Container& container, editor::NodePtr node, editor::NodePtr parent,
                                  BranchUsagePage page) {
    Container* c = &container;
    (void)co_await editor::showNamedBottomSheet(
        [c, node, parent, page] { return buildBranchNodeSheet(*c, node, parent, page); }, context,
        editor::SheetSide::bottomToTop);
}

}  // namespace workspace
