#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <unordered_set>
#include <vector>

// Comparing nodes by the JSON text of their normalised wire form: which
// nodes of a cached draft differ from the remote baseline, and whether an
// open editor's node differs from the mind map's for real or only by noise.
namespace editor {

// A copy with the title as one plain line, the intro normalised, the media
// index copied, todoCount none as 0, tags sorted, and every problem reduced
// to its name and its normalised content. id, kind and ps are kept.
[[nodiscard]] NodePtr normalizedNodeForCompare(const models::ServerNode& node);
// A copy with the content normalised, the answer canonical, media entries
// reduced to their key and content type, and id, tempId, accesses and
// authUser cleared.
[[nodiscard]] ContentPtr normalizedProblemContentForCompare(const models::ProblemContent& content);

[[nodiscard]] bool nodesEqualNormalised(const models::ServerNode& a, const models::ServerNode& b);

// Same length and the same id at every place.
[[nodiscard]] bool sameIdOrder(const std::vector<Uuid>& a, const std::vector<Uuid>& b);

// Current nodes without a baseline node of their id or with another
// normalised text, then baseline nodes no current node has; when the root
// orders differ, every id of the current order and then of the baseline
// order.
[[nodiscard]] IdSet detectChangedNodes(const std::vector<NodePtr>& baselineNodes,
                                       const std::vector<Uuid>& baselineRootOrder,
                                       const std::vector<NodePtr>& currentNodes,
                                       const std::vector<Uuid>& currentRootOrder);

// The first JSON path at which the normalised wire forms differ ("root",
// ".key", "[i]", ".length"; keys in sorted order), or "unknown".
[[nodiscard]] QString firstMismatchPath(const models::ServerNode& a, const models::ServerNode& b);
// The same for two nodes already normalised (normalizedNodeForCompare).
[[nodiscard]] QString firstMismatchPathOfNormalised(const models::ServerNode& a, const models::ServerNode& b);

// The mismatch is only a title, tag or problem name the mind map changed
// after the editor opened (never for a node edited since the last save).
[[nodiscard]] bool classifyStaleSessionMismatch(const QString& path, const std::unordered_set<Uuid>& editedSinceSave,
                                                const Uuid& nodeId);

// The mismatch is only problem content that the mind map has not loaded.
[[nodiscard]] bool classifyHydrationGap(const models::ServerNode& edited, const models::ServerNode& mindMap,
                                        const QString& path, const std::unordered_set<Uuid>& editedSinceSave,
                                        const Uuid& nodeId);

// False only when the root order, the staging library and the trash are
// all empty.
[[nodiscard]] bool hasStructure(const models::EditSpectrum& editSpectrum, const std::vector<Uuid>& rootOrder);

}  // namespace editor
