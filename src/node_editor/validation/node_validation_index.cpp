/*
 * Walks the marker and reference lists once and files positions in them, not the records, under
 * node and content ids. Queries look up the ids asked about and sort the positions found, which
 * restores list order without a rescan. Marker positions are resolved through the caller's list at
 * query time, so that list must outlive the index and keep its order.
 */
#include "node_editor/validation/node_validation_index.h"

#include <algorithm>

namespace node_editor {

using editor::FlowPtr;
using editor::FlowScopeIndex;
using editor::MarkerPtr;
using editor::Uuid;

NodeValidationIndex::NodeValidationIndex(const std::vector<FlowPtr>* flows, const std::vector<MarkerPtr>* markers,
                                         const std::vector<editor::ContentRefPtr>* contentRefs)
    : flows_(flows ? FlowScopeIndex(*flows) : FlowScopeIndex({})), markers_(markers) {
    if (markers)
        for (std::size_t i = 0; i < markers->size(); ++i) {
            const auto& marker = (*markers)[i];
            if (marker->field() == QStringLiteral("tags")) continue;
            // A marker with both ids is filed in both maps under the same position, which lets
            // markersOf recognise the duplicate.
            if (const auto node = marker->nodeId()) markersByNode_[*node].push_back(i);
            if (const auto content = marker->problemContentId()) markersByContent_[*content].push_back(i);
        }
    if (contentRefs)
        for (std::size_t i = 0; i < contentRefs->size(); ++i) {
            const auto& ref = (*contentRefs)[i];
            // try_emplace keeps the earliest position: dirty references at 2 and 5 under one
            // parent store 2.
            if (ref->dirty()) firstDirtyRefOf_.try_emplace(ref->refParentId(), i);
        }
}

std::vector<MarkerPtr> NodeValidationIndex::markersOf(const Uuid& nodeId, const std::vector<Uuid>& contentIds) const {
    std::vector<std::size_t> positions;
    const auto gather = [&](const auto& byId, const Uuid& id) {
        if (const auto found = byId.find(id); found != byId.end())
            positions.insert(positions.end(), found->second.begin(), found->second.end());
    };
    gather(markersByNode_, nodeId);
    for (const auto& content : contentIds) gather(markersByContent_, content);
    // A marker on the node and on one of its contents is one finding.
    std::sort(positions.begin(), positions.end());
    // unique drops only adjacent repeats, so it relies on the sort: 1, 4, 4, 2 becomes 1, 2, 4.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<MarkerPtr> found;
    found.reserve(positions.size());
    // With a null marker list both maps are empty, so this loop never dereferences markers_.
    for (const auto at : positions) found.push_back((*markers_)[at]);
    return found;
}

std::vector<Uuid> NodeValidationIndex::contentsWithDirtyRefs(const std::vector<Uuid>& contentIds) const {
    std::vector<std::pair<std::size_t, Uuid>> firsts;
    for (const auto& content : contentIds)
        if (const auto found = firstDirtyRefOf_.find(content); found != firstDirtyRefOf_.end())
            firsts.emplace_back(found->second, content);
    std::sort(firsts.begin(), firsts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Uuid> contents;
    contents.reserve(firsts.size());
    for (const auto& [at, content] : firsts) contents.push_back(content);
    return contents;
}

}  // namespace node_editor
