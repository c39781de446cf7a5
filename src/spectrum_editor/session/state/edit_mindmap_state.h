#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"
#include "spectrum_editor/session/state/mindmap_snapshot.h"

#include <memory>
#include <optional>

namespace editor {

class MindMapIndex;

// The spectrum in edit as every view of the structure editor sees it. An
// immutable value: each change publishes a new one. Copies are cheap (they
// share the snapshot and every list).
class EditMindmapState {
public:
    struct Fields {
        SnapshotPtr snapshot;
        bool canUndo = false;
        bool canRedo = false;
        int historyLength = 1;
        bool isSyncing = false;
        // The loaded spectrum carrying the remote baseline's nodes, root
        // order and flows.
        SpectrumPtr spectrum;
        SharedList<MarkerPtr> violationMarkers;
        bool hasUnsavedChanges = false;
        bool isSavedLocally = true;
        bool isSynced = true;
        bool isBaselineSynced = true;
        // The staging library as of the load or the last local save.
        SharedList<Uuid> pastedNodeIds;
    };

    // Absent fields are kept.
    struct Patch {
        std::optional<SnapshotPtr> snapshot;
        std::optional<bool> canUndo;
        std::optional<bool> canRedo;
        std::optional<int> historyLength;
        std::optional<bool> isSyncing;
        std::optional<SpectrumPtr> spectrum;
        std::optional<SharedList<MarkerPtr>> violationMarkers;
        std::optional<bool> hasUnsavedChanges;
        std::optional<bool> isSavedLocally;
        std::optional<bool> isSynced;
        std::optional<bool> isBaselineSynced;
        std::optional<SharedList<Uuid>> pastedNodeIds;
    };

    explicit EditMindmapState(Fields fields);

    [[nodiscard]] const SnapshotPtr& snapshotPtr() const { return f_.snapshot; }
    [[nodiscard]] const MindmapSnapshot& snapshot() const { return *f_.snapshot; }
    [[nodiscard]] bool canUndo() const { return f_.canUndo; }
    [[nodiscard]] bool canRedo() const { return f_.canRedo; }
    [[nodiscard]] int historyLength() const { return f_.historyLength; }
    [[nodiscard]] bool isSyncing() const { return f_.isSyncing; }
    [[nodiscard]] const SpectrumPtr& spectrum() const { return f_.spectrum; }
    [[nodiscard]] const SharedList<MarkerPtr>& violationMarkers() const { return f_.violationMarkers; }
    [[nodiscard]] bool hasUnsavedChanges() const { return f_.hasUnsavedChanges; }
    [[nodiscard]] bool isSavedLocally() const { return f_.isSavedLocally; }
    [[nodiscard]] bool isSynced() const { return f_.isSynced; }
    [[nodiscard]] bool isBaselineSynced() const { return f_.isBaselineSynced; }
    [[nodiscard]] const SharedList<Uuid>& pastedNodeIds() const { return f_.pastedNodeIds; }

    // The copy keeps the index cache only while its snapshot and spectrum
    // are the very same objects.
    [[nodiscard]] EditMindmapState copyWith(const Patch& patch) const;

    // The index of the snapshot's nodes and root order (strict while the
    // root order is established), built on first use and then kept. A
    // platform::StateError when a child id names no node.
    [[nodiscard]] const MindMapIndex& mindMapIndex() const;
    [[nodiscard]] std::shared_ptr<const MindMapIndex> mindMapIndexPtr() const;
    [[nodiscard]] bool hasBuiltIndex() const;

    // From the index when it is built and holds the id, else the first node
    // of the snapshot with that id; none when there is none.
    [[nodiscard]] NodePtr findNode(const Uuid& id) const;
    [[nodiscard]] NodePtr findNodeOr(const Uuid& id, NodePtr fallback) const;

    // Equal states show the same: the same snapshot and spectrum objects and
    // equal flags and lists.
    friend bool operator==(const EditMindmapState& a, const EditMindmapState& b);

private:
    struct IndexCache;

    Fields f_;
    std::shared_ptr<IndexCache> cache_;
};

// The ids structure edits keep out of the tree: the trash and the staging
// library.
[[nodiscard]] IdSet detachedNodeIds(const EditMindmapState& state, const std::vector<Uuid>& pastedNodeIds);

}  // namespace editor
