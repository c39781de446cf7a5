#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/records.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// Filling a node's problems with their content in three versions: as edited,
// at their current content and at their previous content. Every operation
// keeps the order of its input and changes no input.
namespace editor {

using ProblemList = std::vector<ProblemPtr>;

// Every content id and previous content id present, in problem order.
[[nodiscard]] IdSet collectProblemContentIds(const ProblemList& problems);

// The problem with a new empty content owned by `ownerId` (empty content
// and answer documents, no media, a new temporary id, no id), its content
// id cleared, and needUpdate set when given.
[[nodiscard]] ProblemPtr problemWithEmptyContent(const std::optional<Uuid>& ownerId, const ProblemPtr& problem,
                                                 std::optional<bool> needUpdate = std::nullopt);

// As edited: a problem with neither content nor content id gets an empty
// content; the others stay.
[[nodiscard]] ProblemList hydrateProblemsById(const ProblemList& problems, const std::optional<Uuid>& ownerId);
// At their current content: read again by content id (the content dropped),
// or an empty content without one.
[[nodiscard]] ProblemList hydrateProblemsWithContent(const ProblemList& problems, const std::optional<Uuid>& ownerId);
// At their previous content: read by the previous content id (as both ids),
// or an empty content without one.
[[nodiscard]] ProblemList hydrateProblemsFromMap(const ProblemList& problems, const std::optional<Uuid>& ownerId);

// Content id to the fetched content; an entry may hold none.
using ContentMap = std::unordered_map<Uuid, ContentPtr>;

// The problems without content but with a content id take theirs from the
// map; a ProblemContentHydrationException (prefetchedMapMissing) when the
// map lacks one. A problem without content or content id, or whose entry is
// none, takes the fallback's result.
[[nodiscard]] ProblemList fillProblemsFromContentMap(const ContentMap& contents,
                                                     const std::function<ProblemPtr(const ProblemPtr&)>& fallback,
                                                     const ProblemList& problems);

}  // namespace editor
