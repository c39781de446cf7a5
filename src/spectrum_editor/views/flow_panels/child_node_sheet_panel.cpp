/*
 * Builds the panel that manages the children of one node and keeps it current. A watcher calls
 * rebuild(), which subscribes to the structure and to the open edit sessions, drops the old body
 * and resolves the node again. If the node or the map index is missing, a waiting text takes the
 * body's place. Otherwise the body is a scroll area with a heading, the child count, a note and
 * the manager widget supplied by a slot. The whole body is replaced each time, so no widget inside
 * it keeps state across a rebuild.
 */
#include "spectrum_editor/views/flow_panels/child_node_sheet_panel.h"

#include "app/shared_views/help_topic_card.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

QString childNodesHelpText() {
    return QStringLiteral(
        "就是挂在当前节点下面的「小分支」，像文件夹里的子文件、大树上的小树枝，用来装细分知识点。\n"
        "解题环节关联后，读者练习时点一下，就能直接跳转复习对应知识。\n"
        "在这里添加的子节点，会自动成为当前题型的下级节点，显示在知识树中；同时可在当前途衡中引用为解题环节。\n"
        "读者理解时，点击任意解题环节就能跳转到对应子节点下钻查阅。");
}

ui::Label* smallMuted(const QString& text) {
    auto* label = new ui::Label(text, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    // The long notes have to wrap in a narrow sheet; a caller with a short text turns this off
    // again.
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Puts the number before the measure word, so 3 gives "3 个".
QString childNodeCountText(int count) { return QString::number(count) + QStringLiteral(" 个"); }

ChildNodeSheetPanel::ChildNodeSheetPanel(platform::state::Container& container,
                                         std::shared_ptr<editor::SpectrumNodeLookup> lookup,
                                         editor::PreviewContentArgs args,
                                         std::function<std::shared_ptr<const editor::MindMapIndex>()> index,
                                         editor::NodePtr node, QWidget* parent)
    : Themed<QWidget>(parent),
      lookup_(std::move(lookup)),
      args_(std::move(args)),
      index_(std::move(index)),
      node_(std::move(node)) {
    setObjectName(QStringLiteral("child-node-sheet-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // rebuild() reads watcher_, so the pointer has to be assigned before the first build runs;
    // that is why refreshing is a separate step after this one.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

void ChildNodeSheetPanel::rebuild() {
    // Rebuilt with the structure and the open sessions: a child added
    // through the manager counts at once.
    (void)watcher_->watch(editor::editMindmapProvider);
    (void)watcher_->watch(editor::nodeEditSessionStackProvider);
    // Destroying the widget also takes it out of the layout, so the panel holds one body at a
    // time. On the first run body_ is null and the delete does nothing.
    delete body_;
    auto& container = watcher_->container();
    const editor::Uuid nodeId = node_->id();
    // A given index function wins even when it returns null: the panel then waits and does not
    // fall back to the index stored in args_.
    const auto index = index_ ? index_() : args_.index;
    // The lookup answers with the open session's draft when there is one.
    const editor::NodePtr resolved = lookup_ ? lookup_->nodeById(nodeId) : nullptr;
    // Both parts are needed, as the child lookup below dereferences them. A resolved node without
    // an index still counts as not ready, and so does a panel built without a lookup.
    ready_ = resolved && index;
    if (!ready_) {
        auto* waiting = new ui::Label(QStringLiteral("父节点尚未就绪"), ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        waiting->setAlignment(Qt::AlignCenter);
        waiting->setObjectName(QStringLiteral("child-node-panel-waiting"));
        body_ = waiting;
        layout()->addWidget(body_);
        return;
    }
    const editor::NodePtr draft = resolved ? resolved : node_;
    // A copy, so args_ keeps what the constructor received while this build gets the node and
    // index just resolved.
    auto arguments = args_;
    arguments.node = resolved;
    arguments.index = index;
    const auto children = editor::childNodesInDraft(draft, *index, *resolved, container);
    // Taken from the draft's children in this build, so the number in the heading and childCount()
    // agree.
    childCount_ = int(children.size());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    auto* title = new ui::Label(QStringLiteral("子节点管理"), ui::TextRole::label);
    title->setWeight(600);
    heading->addWidget(title);
    heading->addWidget(new app::shared_views::HelpTopicCard({.key = QStringLiteral("child_nodes_help"),
                                                             .title = QStringLiteral("什么是子节点？"),
                                                             .body = childNodesHelpText(),
                                                             .topicKey = QStringLiteral("solution_flow.child_nodes"),
                                                             .iconSize = 16,
                                                             .label = QStringLiteral("查看说明")}));
    heading->addStretch(1);
    auto* count = smallMuted(childNodeCountText(childCount_));
    // The count is short and shares a row with the title, so the wrapping set by smallMuted is
    // switched off to keep it on one line.
    count->setWordWrap(false);
    count->setObjectName(QStringLiteral("child-node-count"));
    heading->addWidget(count);
    column->addLayout(heading);
    column->addWidget(smallMuted(QStringLiteral(
        "这里管理当前节点的子节点。子节点会显示在题谱树中，并可在途衡环节里关联引用。结构变更会立即记入题谱；"
        "途衡环节与线索修改会实时记入当前节点编辑草稿，无需单独保存途衡。")));
    QWidget* manager = nullptr;
    // The manager comes from a slot that may be unregistered, and a registered function may also
    // return null. Both cases leave `manager` null for the check below.
    if (const auto& sheet = flowPanelSlots().childNodeManagerSheet)
        manager = sheet(container, {.args = arguments,
                                    .resolved = resolved,
                                    .draft = draft,
                                    .index = index,
                                    .nodeId = nodeId,
                                    .embedded = true});
    if (!manager) {
        // A named, empty widget stands in for the manager, so the rest of the column is built the
        // same way with or without it.
        manager = new QWidget;
        manager->setObjectName(QStringLiteral("empty-slot-childNodeManagerSheet"));
    }
    column->addWidget(manager);
    // Takes up spare height below the manager, which keeps short content at the top of the scroll
    // area.
    column->addStretch(1);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    body_ = scroll;
    layout()->addWidget(body_);
}

}  // namespace workspace
