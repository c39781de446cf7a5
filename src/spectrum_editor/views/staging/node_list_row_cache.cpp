#include "spectrum_editor/views/staging/node_list_row_cache.h"

#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/highlights/rollback_state.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"

#include <QMetaObject>
#include <QPointer>

namespace workspace {

struct NodeListRowCache::Entry {
    editor::NodePtr node;
    Row row;
    // The row's marks were worked out for the map of this pass.
    bool marked = false;
    platform::state::Subscription sync;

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
    mapChanged_ = rollback || rollback_ || snapshot != snapshot_ || spectrum != spectrum_;
    if (mapChanged_) {
        display_ = buildWorkspaceMindmapDisplay(rollback ? *rollback : editor::RollbackState{}, state);
        snapshot_ = snapshot;
        spectrum_ = spectrum;
        rollback_ = rollback != nullptr;
    }
    listed_.clear();
    return display_;
}

const NodeListRowCache::Row& NodeListRowCache::row(const editor::NodePtr& node, int extra,
                                                   const std::function<bool()>& isolated) {
    const void* id = node.get();
    if (auto found = listed_.find(id); found != listed_.end()) return found->second->row;
    std::unique_ptr<Entry> entry;
    if (auto found = entries_.find(id); found != entries_.end()) {
        entry = std::move(found->second);
        entries_.erase(found);
    } else {
        entry = std::make_unique<Entry>();
        entry->node = node;
        Entry* raw = entry.get();
        const auto provider = authorNodeSyncVisualStateProvider()(node);
        entry->sync = container_->listen(
            provider,
            [this, raw](const std::optional<editor::NodeSyncVisualState>& value) {
                raw->row.looks.sync = toCardSyncState(value);
                raw->rehash();
                if (*posted_) return;
                *posted_ = true;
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
    }
    if (mapChanged_ || !entry->marked || entry->row.extra != extra) {
        entry->row.looks.destructive = nodeListRowIsDestructive(*state_, display_, node);
        entry->row.isolated = isolated && isolated();
        entry->row.extra = extra;
        entry->marked = true;
        entry->rehash();
    }
    return listed_.emplace(id, std::move(entry)).first->second->row;
}

void NodeListRowCache::endPass() {
    entries_ = std::move(listed_);
    listed_.clear();
    state_ = nullptr;
}

std::optional<editor::RollbackState> watchShownRollback(platform::state::ProviderWatcher& watcher) {
    if (!watcher.watch(editor::rollbackSwitchesProvider.select(editor::isRollbackModeOf)))
        return std::nullopt;
    return watcher.watch(editor::rollbackProvider);
}

}  // namespace workspace
