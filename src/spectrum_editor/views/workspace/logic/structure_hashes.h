#pragma once

#include "spectrum_editor/session/common/flow_list.h"
#include "spectrum_editor/session/common/id_map.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The hashes the workspace's projections are made of: ordered combinations
// of 64-bit values. Node and problem hashes and flow hashes are remembered
// per record (see RecordIdentityMemo), so a projection after a one-node edit
// hashes one node anew and looks the others up. Projections are never
// stored, so the per-run seed of Qt's text hashes does no harm.
namespace workspace {

// Folds one value after another into a hash; the order matters.
class OrderedHash {
public:
    OrderedHash& add(std::size_t value);
    [[nodiscard]] std::size_t value() const { return value_; }

private:
    std::size_t value_ = 0;
};

// None and 0 hash apart.
[[nodiscard]] std::size_t optionalNumberHash(const std::optional<std::int64_t>& value);
[[nodiscard]] std::size_t idHash(const editor::Uuid& id);
// The ids in their order: the root order, the trash, the staging library.
[[nodiscard]] std::size_t orderedIdsHash(const std::vector<editor::Uuid>& ids);
// The ids in any order give one hash (they are sorted first).
[[nodiscard]] std::size_t sortedIdsHash(const editor::IdSet& ids);
// Each entry from its key and value, entries in key order.
[[nodiscard]] std::size_t formerParentsHash(const editor::IdMap& parents);

enum class NodeTags : bool { left, included };

// The node's id, kind, title, ps, intro and its media, to-do count,
// optionally its tags, child ids in order and problems.
[[nodiscard]] std::size_t nodeStructureHash(const editor::NodePtr& node, NodeTags tags);
[[nodiscard]] std::size_t nodeListHash(const editor::NodeList& nodes, NodeTags tags);
[[nodiscard]] std::size_t problemHash(const editor::ProblemPtr& problem);
[[nodiscard]] std::size_t contentRefsHash(const editor::SharedList<editor::ContentRefPtr>& refs);
// Every field of each marker in order, its keywords one by one.
[[nodiscard]] std::size_t violationMarkersHash(const editor::SharedList<editor::MarkerPtr>& markers);
// Each flow by its whole JSON.
[[nodiscard]] std::size_t flowsHash(const editor::FlowList& flows);

}  // namespace workspace
