/*
 * Builds the staging library's dialog and redraws it when what it watches changes. One rebuild
 * turns the staged ids into entries, with looks and keys from a row cache, and gives the list
 * callbacks that share those entries. The last pass's snapshot and nodes spare lookups while the
 * map stays the same, and the row keys and signature tell an open list what changed. Within a
 * pass, rows are asked for between beginPass and endPass.
 */
#include "spectrum_editor/views/staging/paste_board_list_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/staging/permanent_delete.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/lists/node_list_view.h"
#include "spectrum_editor/views/staging/branch_usage_pages.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"
#include "spectrum_editor/views/staging/paste_board_add_node_sheet.h"
#include "spectrum_editor/views/staging/paste_board_help.h"
#include "spectrum_editor/views/staging/reported_flow.h"
#include "spectrum_editor/views/staging/search_past_cursor.h"

#include <QHashFunctions>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <unordered_set>

namespace workspace {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

// One staged id as this pass sees it. A null node marks a missing entry: its looks stay at their
// defaults, `isolated` stays false and its key comes from the id alone.
struct StagedEntry {
    editor::Uuid id;
    editor::NodePtr node;
    NodeListRowLooks looks;
    bool isolated = false;
    // What the row shows: its tile stays while this does.
    qint64 key = 0;
};

// The roots and the trashed nodes: a node that is one of them is kept there.
std::unordered_set<editor::Uuid> rootsAndTrash(const editor::EditMindmapState& state) {
    const auto& snapshot = state.snapshot();
    std::unordered_set<editor::Uuid> ids(snapshot.rootNodeOrder().begin(), snapshot.rootNodeOrder().end());
    ids.insert(snapshot.removedNodes().begin(), snapshot.removedNodes().end());
    return ids;
}

// Nothing in what the map shows holds the node, and it is neither a root nor
// in the trash: removing it from the library would lose it.
bool isIsolated(const std::unordered_set<editor::Uuid>& rootsAndTrash, const editor::MindMapIndex& shown,
                const editor::Uuid& id) {
    // A root has no parents either, so the second test matters: a root's id is in the set and
    // gives false, while a staged node with no parents and no place in the set gives true.
    return shown.parents(id).empty() && !rootsAndTrash.contains(id);
}

QWidget* deleteButton(QWidget* owner, Container& container, const StagedEntry& entry) {
    // The same flag picks the button's colour, its tooltip and the argument of the removal, so the
    // warning shown and the action taken agree.
    auto* button = ui::Button::iconButton(QStringLiteral("delete_outline"),
                                          entry.isolated ? ui::ButtonVariant::destructive : ui::ButtonVariant::ghost);
    button->setObjectName(QStringLiteral("paste-board-row-delete"));
    new ui::Tooltip(button, entry.isolated ? QStringLiteral("该节点仅存在于暂存库，删除后可能无法找回")
                                           : QStringLiteral("从暂存库移除，不影响题谱中的原节点"));
    Container* c = &container;
    auto running = std::make_shared<bool>(false);
    // The dialog, not the button, is both receiver and flow context, because a removal can take
    // the row and its button away while the flow is still running. The entry's fields are copied
    // since `entry` is only a reference.
    QObject::connect(button, &QAbstractButton::clicked, owner,
                     [owner, c, id = entry.id, node = entry.node, isolated = entry.isolated, running] {
                         startReportedFlowOnce(owner, QStringLiteral("PasteBoardListDialog.delete"), running,
                                               [c, id, node, isolated](QPointer<QWidget> context) -> QCoro::Task<> {
                                                   co_await editor::removeFromPasteBoardAction(*c, id, node, isolated,
                                                                                              context);
                                               });
                     });
    return button;
}

}  // namespace

// An id starting "3f2a9c71" gives "节点缺失 (3f2a9c)"; an id shorter than six characters is shown
// whole.
QString missingStagedNodeTitle(const QString& id) {
    return QStringLiteral("节点缺失 (") + id.left(6) + QStringLiteral(")");
}

// The cache's callback reads `watcher_` when it is called, not now. The field is still null at
// this point and is set at the end of the constructor, so the callback must not fire before then.
PasteBoardListDialog::PasteBoardListDialog(Container& container, int replayCount, QWidget* parent)
    : ListDialogFrame(parent), rows_(this, container, [this] { watcher_->refresh(); }), replayCount_(replayCount) {
    setObjectName(QStringLiteral("paste-board-list-dialog"));
    header()->addWidget(new ui::Label(QStringLiteral("暂存库"), ui::TextRole::titleLarge));
    help_ = new app::shared_views::HelpTopicCard({.key = QStringLiteral("paste_board_list_dialog_replay"),
                                                  .title = QString::fromUtf8(kPasteBoardHelpTitle),
                                                  .body = pasteBoardHelpText(),
                                                  .topicKey = QStringLiteral("mindmap.paste_board"),
                                                  .iconSize = 16,
                                                  .label = QStringLiteral("点击可再次打开帮助"),
                                                  .replayRequest = replayCount,
                                                  .onReplayTaken = [this] {
                                                      // Once the card has taken the request the count
                                                      // drops to 0, so replayCount() no longer reports a
                                                      // pending replay.
                                                      if (replayCount_ != 0) replayCount_ = 0;
                                                  }});
    header()->addWidget(help_);
    header()->addStretch(1);
    header()->addWidget(buildPasteBoardAddNodeButton(container));
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { rebuild(); });
    watcher_->refresh();
}

void PasteBoardListDialog::rebuild() {
    // Watched ahead of the library, whose read can throw before the map has loaded; with this
    // watch already placed, the loading itself brings the next pass.
    const auto value = watcher_->watch(editor::editMindmapProvider);
    std::vector<editor::Uuid> ids;
    try {
        ids = watcher_->watch(editor::pasteBoardProvider).nodeIds;
    } catch (...) {
        // The staging library builds once the spectrum has loaded.
    }
    const auto* state = value.valueOrNull();
    // A library that could not be read leaves `ids` empty, so it shows the same empty view as one
    // with no entries or a map without a value.
    if (ids.empty() || !state) {
        rows_.endPass();
        // The empty view takes the list's place as body, so the pointer is cleared; the next pass
        // with entries then builds a new list.
        list_ = nullptr;
        setBody(new app::shared_views::EmptyStateView(
            {.title = QStringLiteral("暂存库为空"),
             .description = QStringLiteral("从图谱中点击节点选择「加入暂存库」，\n或点击右上角\u201c+\u201d新增节点至此。")}));
        return;
    }
    const auto rollback = watchShownRollback(*watcher_);
    const auto& display = rows_.beginPass(*state, rollback ? &*rollback : nullptr);
    // Isolation is judged against the index on display, so under a rollback view with its own
    // index the parents are those of that view, not of the current edit state.
    const auto& shown = display.index ? *display.index : state->mindMapIndex();
    // The list calls back after this method has returned, so its callbacks share ownership of the
    // entries. Each pass fills a new vector and leaves the one held by older callbacks untouched.
    auto entries = std::make_shared<std::vector<StagedEntry>>();
    entries->reserve(ids.size());
    qint64 signature = 0;
    // Collecting roots and trash walks both lists, so it waits until a row needs it and is then
    // reused for the rest of the pass.
    std::optional<std::unordered_set<editor::Uuid>> keptElsewhere;
    // Comparing addresses is enough because `lastSnapshot_` keeps the old snapshot alive: a new
    // one cannot take its address. On the first pass the field is null and nothing is reused.
    const bool sameMap = lastSnapshot_ == state->snapshotPtr();
    std::vector<std::pair<editor::Uuid, editor::NodePtr>> nodes;
    nodes.reserve(ids.size());
    std::size_t cursor = 0;
    const auto nodeOf = [&](const editor::Uuid& id) -> editor::NodePtr {
        // A miss in the remembered nodes falls through to findNode, so the shortcut saves work
        // without being relied on. A remembered null is returned as null and keeps the entry
        // missing.
        if (sameMap)
            if (const auto* near = searchPastCursor(lastNodes_, cursor, [&](const auto& last) { return last.first == id; }))
                return near->second;
        return state->findNode(id);
    };
    for (const auto& id : ids) {
        StagedEntry entry{.id = id, .node = nodeOf(id)};
        nodes.emplace_back(id, entry.node);
        if (entry.node) {
            // The callback refers to locals of this pass, `keptElsewhere` and `shown` among them,
            // so it is only good while this method runs.
            const auto& row = rows_.row(entry.node, 0, [&] {
                if (!keptElsewhere) keptElsewhere = rootsAndTrash(*state);
                return isIsolated(*keptElsewhere, shown, id);
            });
            entry.looks = row.looks;
            entry.isolated = row.isolated;
            entry.key = row.key;
        } else {
            entry.key = qint64(std::hash<editor::Uuid>()(id));
        }
        // Each key is mixed with the result so far, so order counts as well as content: keys a, b
        // fold as h(h(0, a), b), and swapping them or taking one out gives another signature,
        // barring a hash collision.
        signature = qint64(qHashMulti(size_t(signature), entry.key));
        entries->push_back(std::move(entry));
    }
    rows_.endPass();
    // Snapshot and nodes are replaced together, and only after the loop, since nodeOf still
    // searches the old nodes during it. Updating one without the other would pair nodes with the
    // wrong map.
    lastSnapshot_ = state->snapshotPtr();
    lastNodes_ = std::move(nodes);
    Container* c = &watcher_->container();
    // Kept as a pointer for the tap handler, which runs long after this pass; `shown` is a plain
    // reference and would not be fit for that. The preview thus opens on the index the list was
    // drawn from.
    const auto index = display.index ? display.index : state->mindMapIndexPtr();
    // 0 stands in when there is no spectrum or it has no id yet.
    const std::int64_t spectrumId = state->spectrum() && state->spectrum()->id() ? *state->spectrum()->id() : 0;
    // An open list keeps the rows that did not change: a removal takes one
    // row out and leaves the others' widgets.
    const bool fresh = !list_;
    if (fresh) {
        list_ = new mindmap::lists::NodeListView;
        list_->setObjectName(QStringLiteral("paste-board-list"));
    }
    list_->setInputs({
        .count = int(entries->size()),
        .signature = signature,
        .nodeAt = [entries](int i) { return (*entries)[std::size_t(i)].node; },
        .onNodeTap =
            [c, index, spectrumId](QWidget* context, const editor::NodePtr& node) {
                startReportedFlow(context, QStringLiteral("PasteBoardListDialog.preview"),
                                  [c, node, index, spectrumId](QPointer<QWidget> view) -> QCoro::Task<> {
                                      // The tapped view may be gone by the time the flow starts,
                                      // and then no preview is pushed.
                                      if (view) co_await pushNodeBranchPreview(view, *c, node, index, spectrumId);
                                  });
            },
        .syncStateAt = [entries](int i) { return (*entries)[std::size_t(i)].looks.sync; },
        .alertAt = [entries](int i) { return (*entries)[std::size_t(i)].looks.destructive; },
        .suffixAt = [this, c, entries](QWidget*, int i) -> QWidget* {
            const auto& entry = (*entries)[std::size_t(i)];
            // A missing entry gets no delete button, as the removal takes a node that it does not
            // have.
            return entry.node ? deleteButton(this, *c, entry) : nullptr;
        },
        .missingAt = [entries](QWidget*, int i) -> QWidget* {
            auto* tile = new ui::ListTile(missingStagedNodeTitle((*entries)[std::size_t(i)].id.toString()),
                                          QStringLiteral("该节点已被永久移除"));
            tile->setObjectName(QStringLiteral("paste-board-missing"));
            return tile;
        },
        .rowKeyAt = [entries](int i) { return (*entries)[std::size_t(i)].key; },
    });
    // A reused list is already the body, so only a new one is set, and only after it has its
    // inputs.
    if (fresh) setBody(list_);
}

QCoro::Task<> showPasteBoardListDialog(QWidget* context, Container& container, bool helpShown) {
    Container* c = &container;
    // The flag becomes a count because the help card takes a replay request as a number: help just
    // shown gives 1, otherwise 0.
    const int replay = helpShown ? 1 : 0;
    (void)co_await app::dialogs::showAppDialog([c, replay] { return new PasteBoardListDialog(*c, replay); }, context);
}

}  // namespace workspace
