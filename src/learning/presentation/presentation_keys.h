#pragma once

#include "protocol/models/spectrum.h"

#include <QString>

#include <optional>

namespace learning {

namespace models = protocol::models;
using NodePtr = models::Ptr<models::ServerNode>;

// The board of a node and question: one blackboard surface and one lecture
// scroll offset. Two problems of one node have separate boards.
[[nodiscard]] std::optional<QString> boardKeyOf(const NodePtr& node, int problemIndex);

// The slot of a remembered reveal count and flow transform. It does not
// depend on the question index, and two nodes holding one problem content
// share it; none for a problem without content id and for other nodes.
[[nodiscard]] std::optional<QString> memoryKeyOf(const NodePtr& node, int problemIndex);

// The node's title as trimmed plain text; when empty, the fallback, else
// "精讲" for a section, "导学" for a directory, "" for a problem node.
[[nodiscard]] QString nodeDisplayTitle(const NodePtr& node, const QString& fallback = {});

// The index clamped to the node's problems (0 without problems).
[[nodiscard]] int clampedProblemIndex(const models::ServerNode& node, int problemIndex);

}  // namespace learning
