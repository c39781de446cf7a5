/*
 * Builds the string keys under which boards and remembered reveal state are looked up, and picks
 * the title a node is shown with. Both key builders take the problem through contentIdAt, which
 * clamps the index, so an index out of range yields the key of an existing problem. Nothing here
 * keeps state.
 */
#include "learning/presentation/presentation_keys.h"

#include "content/format/plain_text.h"
#include "protocol/models/solution_flow.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include <algorithm>

namespace learning {

namespace {

std::optional<QString> contentIdAt(const models::ServerNode& node, int problemIndex) {
    // Must come before the lookup: without problems the clamped index is still 0, which would read
    // past the end of an empty vector.
    if (node.problems().empty()) return std::nullopt;
    const auto& problem = node.problems()[static_cast<std::size_t>(clampedProblemIndex(node, problemIndex))];
    return problem ? editor::ProblemSlotIdentity::contentIdOf(*problem) : std::nullopt;
}

}  // namespace

int clampedProblemIndex(const models::ServerNode& node, int problemIndex) {
    const auto count = static_cast<int>(node.problems().size());
    // std::clamp needs its upper bound not below its lower one, and an empty node would give -1.
    // With 3 problems, 7 becomes 2 and -1 becomes 0.
    return count == 0 ? 0 : std::clamp(problemIndex, 0, count - 1);
}

std::optional<QString> boardKeyOf(const NodePtr& node, int problemIndex) {
    if (!node) return std::nullopt;
    const auto id = node->id().toString();
    if (node->kind() == models::ServerNodeKind::section) return QStringLiteral("board:section:") + id;
    if (node->problems().empty()) return QStringLiteral("board:problem-node:") + id + QStringLiteral(":question:0");
    const auto i = QString::number(clampedProblemIndex(*node, problemIndex));
    // Two nodes holding the same problem content at the same question index share a board; without
    // a content id the node's own id keeps boards apart.
    if (const auto contentId = contentIdAt(*node, problemIndex))
        return QStringLiteral("board:problem:") + *contentId + QStringLiteral(":question:") + i;
    return QStringLiteral("board:problem-node:") + id + QStringLiteral(":question:") + i;
}

std::optional<QString> memoryKeyOf(const NodePtr& node, int problemIndex) {
    if (!node) return std::nullopt;
    if (node->kind() == models::ServerNodeKind::section) return QStringLiteral("section:") + node->id().toString();
    if (node->problems().empty()) return std::nullopt;
    const auto contentId = contentIdAt(*node, problemIndex);
    if (!contentId) return std::nullopt;
    return QStringLiteral("problem:") + *contentId;
}

QString nodeDisplayTitle(const NodePtr& node, const QString& fallback) {
    if (!node) return fallback;
    const auto title = content::format::deltaJsonToPlainText(node->title()).trimmed();
    if (!title.isEmpty()) return title;
    if (!fallback.isEmpty()) return fallback;
    switch (node->kind()) {
    case models::ServerNodeKind::section:
        return QStringLiteral("精讲");
    case models::ServerNodeKind::directory:
        return QStringLiteral("导学");
    case models::ServerNodeKind::problem:
        break;
    }
    return {};
}

}  // namespace learning
