/*
 * Keeps what each list row shows from one pass to the next, so that unchanged rows cost little. A
 * pass is beginPass, then row for each node, then endPass; row reads the state that beginPass
 * borrowed and endPass drops. Between passes, sync changes update the entries and post one call to
 * the owner.
 */
#include "spectrum_editor/views/staging/node_list_row_cache.h"

#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/staging/search_past_cursor.h"

#include <QMetaObject>
#include <QPointer>

namespace workspace {

struct NodeListRowCache::Entry {
    editor::NodePtr node;
    Row row;
    // The row's marks were worked out for the map of this pass.
    bool marked = false;
    // 0 matches no pass, as pass_ starts at 1.
    std::uint64_t listedIn = 0;
    platform::state::Subscription sync;

    // The low bit carries `isolated`: an extra of 3 gives 7 when isolated and 6 when not, so the
    // two cannot be mixed up.
    void rehash() { row.key = nodeListRowHash(0, *node, row.looks, row.extra * 2 + (row.isolated ? 1 : 0)); }
};

NodeListRowCache::NodeListRowCache(QObject* owner, platform::state::Container& container, std::function<void()> changed)
    : owner_(owner), container_(&container), changed_(std::move(changed)) {}

NodeListRowCache::~NodeListRowCache() = default;

const WorkspaceMindmapDisplay& NodeListRowCache::beginPass(const editor::EditMindmapState& state,
                                                           const editor::RollbackState* rollback) {
    state_ = &state;
    const void* snapshot = state.snapshotPtr().get();
    const void* spectrum = state.spectrum().get();
    // Snapshot and spectrum are compared by address. rollback_ still holds the last pass's value
    // here, so the first pass after the rollback view closes is worked out anew too.
    mapChanged_ = rollback || rollback_ || snapshot != snapshot_ || spectrum != spectrum_;
    if (mapChanged_) {
        display_ = buildNodeListDisplay(rollback ? *rollback : editor::RollbackState{}, state);
        snapshot_ = snapshot;
        spectrum_ = spectrum;
        rollback_ = rollback != nullptr;
    }
    return display_;
}

const NodeListRowCache::Row& NodeListRowCache::row(const editor::NodePtr& node, int extra,
                                                   const std::function<bool()>& isolated) {
    Entry* found = nullptr;
    if (Entry* const* near = searchPastCursor(lastOrder_, cursor_, [&](const Entry* e) { return e->node == node; }))
        found = *near;
    if (!found) {
        const auto at = entries_.find(node.get());
        if (at != entries_.end()) found = at->second.get();
    }
    // A node listed twice gets its first row again, and the second call's `extra` is ignored. It
    // must not enter order_ twice, or endPass could visit an entry it has just erased.
    if (found && found->listedIn == pass_) return found->row;
    if (!found) {
        auto entry = std::make_unique<Entry>();
        found = entry.get();
        entry->node = node;
        // The entry lives on the heap, so this address stays valid when its unique_ptr moves into
        // the table.
        Entry* raw = entry.get();
        const auto provider = authorNodeSyncVisualStateProvider()(node);
        entry->sync = container_->listen(
            provider,
            [this, raw](const std::optional<editor::NodeSyncVisualState>& value) {
                raw->row.looks.sync = toCardSyncState(value);
                raw->rehash();
                if (*posted_) return;
                *posted_ = true;
                // The posted call holds copies instead of `this`, so it does not need the cache,
                // and Qt drops it if the owner is destroyed first. The flag is cleared before
                // changed(), so a change made during that call can post again.
                QMetaObject::invokeMethod(
                    owner_,
                    [posted = posted_, changed = changed_] {
                        *posted = false;
                        changed();
                    },
                    Qt::QueuedConnection);
            },
            platform::state::ErrorCallback([](std::exception_ptr) {}));
        entry->row.looks.sync = toCardSyncState(container_->read(provider));
        entries_.emplace(node.get(), std::move(entry));
    }
    Entry& entry = *found;
    entry.listedIn = pass_;
    order_.push_back(&entry);
    if (mapChanged_ || !entry.marked || entry.row.extra != extra) {
        entry.row.looks.destructive = nodeListRowIsDestructive(*state_, display_, node);
        entry.row.isolated = isolated && isolated();
        entry.row.extra = extra;
        entry.marked = true;
        entry.rehash();
    }
    return entry.row;
}

void NodeListRowCache::endPass() {
    // Also after a pass that listed nothing (an empty or failed list). The
    // table holds exactly the last pass's entries and this one's.
    for (Entry* entry : lastOrder_)
        if (entry->listedIn != pass_) entries_.erase(entry->node.get());
    lastOrder_ = std::move(order_);
    order_.clear();
    cursor_ = 0;
    // Makes each entry's listedIn out of date at once, without visiting them.
    ++pass_;
    state_ = nullptr;
}

std::optional<editor::RollbackState> watchShownRollback(platform::state::ProviderWatcher& watcher) {
    if (!watcher.watch(editor::rollbackSwitchesProvider.select(editor::isRollbackModeOf)))
        return std::nullopt;
    return watcher.watch(editor::rollbackProvider);
}

}  // namespace workspace
