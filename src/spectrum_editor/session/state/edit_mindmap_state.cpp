#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include "spectrum_editor/session/index/mind_map_index.h"

namespace editor {

// Shared by the copies that keep the same snapshot and spectrum, so an index
// one of them builds serves them all.
struct EditMindmapState::IndexCache {
    std::shared_ptr<const MindMapIndex> index;
};

namespace {

bool sameIndexInputs(const MindmapSnapshot& a, const MindmapSnapshot& b) {
    return a.nodes().sameAs(b.nodes()) && a.rootNodeOrder().sameAs(b.rootNodeOrder()) &&
           a.hasRootOrder() == b.hasRootOrder();
}

}  // namespace

EditMindmapState::EditMindmapState(Fields fields) : f_(std::move(fields)), cache_(std::make_shared<IndexCache>()) {}

EditMindmapState EditMindmapState::copyWith(const Patch& patch) const {
    EditMindmapState copy = *this;
    Fields& f = copy.f_;
    if (patch.snapshot) f.snapshot = *patch.snapshot;
    if (patch.canUndo) f.canUndo = *patch.canUndo;
    if (patch.canRedo) f.canRedo = *patch.canRedo;
    if (patch.historyLength) f.historyLength = *patch.historyLength;
    if (patch.isSyncing) f.isSyncing = *patch.isSyncing;
    if (patch.spectrum) f.spectrum = *patch.spectrum;
    if (patch.violationMarkers) f.violationMarkers = *patch.violationMarkers;
    if (patch.hasUnsavedChanges) f.hasUnsavedChanges = *patch.hasUnsavedChanges;
    if (patch.isSavedLocally) f.isSavedLocally = *patch.isSavedLocally;
    if (patch.isSynced) f.isSynced = *patch.isSynced;
    if (patch.isBaselineSynced) f.isBaselineSynced = *patch.isBaselineSynced;
    if (patch.pastedNodeIds) f.pastedNodeIds = *patch.pastedNodeIds;
    if (f.snapshot != f_.snapshot || f.spectrum != f_.spectrum) {
        copy.cache_ = std::make_shared<IndexCache>();
        // The index is built from the snapshot's nodes and root order alone:
        // a snapshot that shares both (an edit of the trash, the changed or
        // pending ids) keeps the one already built instead of a full build.
        if (cache_->index && f.snapshot && f_.snapshot && sameIndexInputs(*f.snapshot, *f_.snapshot))
            copy.cache_->index = cache_->index;
    }
    return copy;
}

// Read through the cache without copying its shared pointer: lookups on a
// hot path call this once per lookup.
const MindMapIndex& EditMindmapState::mindMapIndex() const {
    if (!cache_->index) (void)mindMapIndexPtr();
    return *cache_->index;
}

std::shared_ptr<const MindMapIndex> EditMindmapState::mindMapIndexPtr() const {
    if (!cache_->index) {
        const auto& snapshot = *f_.snapshot;
        cache_->index = std::make_shared<const MindMapIndex>(
            MindMapIndex::build(snapshot.nodes(), snapshot.rootNodeOrder().vector(), snapshot.hasRootOrder()));
    }
    return cache_->index;
}

bool EditMindmapState::hasBuiltIndex() const { return static_cast<bool>(cache_->index); }

NodePtr EditMindmapState::findNode(const Uuid& id) const {
    if (cache_->index)
        if (NodePtr found = cache_->index->node(id)) return found;
    return f_.snapshot->findNode(id);
}

NodePtr EditMindmapState::findNodeOr(const Uuid& id, NodePtr fallback) const {
    NodePtr found = findNode(id);
    return found ? found : std::move(fallback);
}

bool operator==(const EditMindmapState& a, const EditMindmapState& b) {
    const auto& x = a.f_;
    const auto& y = b.f_;
    return x.snapshot == y.snapshot && x.spectrum == y.spectrum && x.canUndo == y.canUndo && x.canRedo == y.canRedo &&
           x.historyLength == y.historyLength && x.isSyncing == y.isSyncing &&
           x.hasUnsavedChanges == y.hasUnsavedChanges && x.isSavedLocally == y.isSavedLocally &&
           x.isSynced == y.isSynced && x.isBaselineSynced == y.isBaselineSynced &&
           x.violationMarkers == y.violationMarkers && x.pastedNodeIds == y.pastedNodeIds;
}

IdSet detachedNodeIds(const EditMindmapState& state, const std::vector<Uuid>& pastedNodeIds) {
    std::vector<Uuid> ids = state.snapshot().removedNodes().vector();
    ids.insert(ids.end(), pastedNodeIds.begin(), pastedNodeIds.end());
    return IdSet::of(ids);
}

}  // namespace editor
