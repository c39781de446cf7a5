#pragma once

#include "spectrum_editor/session/cloning/flow_scope_index.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace node_editor {

// The spectrum-wide lists the node checks read, keyed by what one node asks
// of them. Built once for a pass over many nodes, so that each node's checks
// cost what the node holds rather than what the spectrum holds; every answer
// is the one a scan of the lists in order gives.
class NodeValidationIndex {
public:
    NodeValidationIndex(const std::vector<editor::FlowPtr>* flows, const std::vector<editor::MarkerPtr>* markers,
                        const std::vector<editor::ContentRefPtr>* contentRefs);

    // The first flow of the kind whose scope reference equals the key, both
    // without surrounding blanks; null when none.
    [[nodiscard]] editor::FlowPtr flowOf(editor::models::SolutionFlowScopeKind kind, const QString& key) const {
        return flows_.find(kind, key);
    }
    [[nodiscard]] const editor::FlowScopeIndex& flows() const { return flows_; }

    // The markers, other than those on tags, on the node or on one of the
    // contents, in their order in the list.
    [[nodiscard]] std::vector<editor::MarkerPtr> markersOf(const editor::Uuid& nodeId,
                                                           const std::vector<editor::Uuid>& contentIds) const;

    // The contents that hold a reference which lost its target, in the order
    // of their first such reference.
    [[nodiscard]] std::vector<editor::Uuid> contentsWithDirtyRefs(const std::vector<editor::Uuid>& contentIds) const;

private:
    editor::FlowScopeIndex flows_;
    const std::vector<editor::MarkerPtr>* markers_ = nullptr;
    std::unordered_map<editor::Uuid, std::vector<std::size_t>> markersByNode_;
    std::unordered_map<editor::Uuid, std::vector<std::size_t>> markersByContent_;
    std::unordered_map<editor::Uuid, std::size_t> firstDirtyRefOf_;
};

}  // namespace node_editor
