#pragma once

#include "spectrum_editor/session/common/records.h"

#include <optional>

namespace platform::state {
class Container;
}

// Problems and nodes made when there is nothing to load, and the one form
// every loaded problem content is brought into.
namespace node_editor {

using editor::ContentPtr;
using editor::NodePtr;
using editor::ProblemPtr;
using protocol::Uuid;

// Display-only nodes (placeholder cards) carry this id.
inline constexpr char kPlaceholderNodeId[] = "00000000-0000-4000-8000-000000000001";

// A problem with a new blank content owned by `author`: empty stem and
// answer documents, no media, a new temporary id, no content id, needUpdate
// set. A platform::StateError "当前未登录，无法创建空白题目" without an author.
[[nodiscard]] ProblemPtr createBlankProblem(const std::optional<Uuid>& author);
// The same for the user signed in on the container's client.
[[nodiscard]] ProblemPtr createBlankProblem(platform::state::Container& container);

// A new problem node (new id, no children, empty title) holding one blank problem.
[[nodiscard]] NodePtr newBlankProblemNode(const std::optional<Uuid>& author);

// The answer in its canonical delta JSON; a content with an id loses its
// temporary id, one without keeps a non-empty temporary id or gets a new one.
[[nodiscard]] ContentPtr normalizeProblemContent(const ContentPtr& content);
[[nodiscard]] ProblemPtr canonicalizeProblem(const ProblemPtr& problem);

}  // namespace node_editor
