/*
 * Prepares a node's problems for showing one of three versions, then puts fetched contents into
 * them. The hydrate functions settle which content id each problem is to be read by, or give it an
 * empty content at once. fillProblemsFromContentMap then completes the problems that still have an
 * id but no content. Problems are never altered in place; changed ones are new objects in a new
 * list.
 */
#include "spectrum_editor/session/hydration/problem_content_hydration.h"

#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"
#include "spectrum_editor/session/services/stored_format.h"

namespace editor {

using models::Problem;

IdSet collectProblemContentIds(const ProblemList& problems) {
    std::vector<Uuid> ids;
    for (const auto& problem : problems) {
        if (problem->contentId()) ids.push_back(*problem->contentId());
        if (problem->previousContentId()) ids.push_back(*problem->previousContentId());
    }
    return IdSet::of(ids);
}

ProblemPtr problemWithEmptyContent(const std::optional<Uuid>& ownerId, const ProblemPtr& problem,
                                   std::optional<bool> needUpdate) {
    // One empty document serves as both content and answer, so both fields hold text that the
    // stored format itself produced.
    const QString empty = storedFormat().emptyDeltaJson();
    auto content = models::ProblemContent::create({.content = empty,
                                                   .answer = empty,
                                                   .cosIndexes = std::vector<CosIndexPtr>{},
                                                   .isPublishedSnapshot = false,
                                                   .authUserId = ownerId,
                                                   .tempId = Uuid::v4().toString()});
    Problem::Patch patch{.content = std::move(content), .contentId = std::nullopt};
    // Left unset when the caller gives no value, as the hydrate functions here do.
    if (needUpdate) patch.needUpdate = *needUpdate;
    return problem->copyWith(patch);
}

ProblemList hydrateProblemsById(const ProblemList& problems, const std::optional<Uuid>& ownerId) {
    ProblemList result;
    // A problem with an id but no content passes through as it is, ready for
    // fillProblemsFromContentMap.
    for (const auto& problem : problems)
        result.push_back(!problem->content() && !problem->contentId() ? problemWithEmptyContent(ownerId, problem)
                                                                      : problem);
    return result;
}

ProblemList hydrateProblemsWithContent(const ProblemList& problems, const std::optional<Uuid>& ownerId) {
    ProblemList result;
    for (const auto& problem : problems) {
        // Only the id counts here: a problem that holds content but no content id still gets an
        // empty one, unlike in hydrateProblemsById.
        if (!problem->contentId()) {
            result.push_back(problemWithEmptyContent(ownerId, problem));
            continue;
        }
        // Content is left out on purpose, because fillProblemsFromContentMap skips problems that
        // already have one.
        result.push_back(Problem::create({.name = problem->name(),
                                          .contentId = problem->contentId(),
                                          .previousContentId = problem->previousContentId(),
                                          .needUpdate = problem->needUpdate()}));
    }
    return result;
}

ProblemList hydrateProblemsFromMap(const ProblemList& problems, const std::optional<Uuid>& ownerId) {
    ProblemList result;
    for (const auto& problem : problems) {
        if (!problem->previousContentId()) {
            result.push_back(problemWithEmptyContent(ownerId, problem));
            continue;
        }
        // The previous id also goes into contentId, since that is the id the map is searched by: a
        // problem with current id B and previous id A comes out with A in both.
        result.push_back(Problem::create({.name = problem->name(),
                                          .contentId = problem->previousContentId(),
                                          .previousContentId = problem->previousContentId(),
                                          .needUpdate = problem->needUpdate()}));
    }
    return result;
}

ProblemList fillProblemsFromContentMap(const ContentMap& contents,
                                       const std::function<ProblemPtr(const ProblemPtr&)>& fallback,
                                       const ProblemList& problems) {
    // Checked for the whole list first, so a missing entry throws before the fallback has been
    // called for any problem. An entry that is present but holds none passes this check.
    for (const auto& problem : problems)
        if (!problem->content() && problem->contentId() && !contents.contains(*problem->contentId()))
            throw ProblemContentHydrationException(
                ProblemContentHydrationKind::prefetchedMapMissing,
                QStringLiteral("prefetched map missing content for contentId=") + problem->contentId()->toString());

    ProblemList result;
    for (const auto& problem : problems) {
        if (problem->content()) {
            result.push_back(problem);
            continue;
        }
        // at() cannot throw here, as the loop above has found an entry for each id that reaches
        // this line.
        const ContentPtr found = problem->contentId() ? contents.at(*problem->contentId()) : nullptr;
        if (!found) {
            result.push_back(fallback(problem));
            continue;
        }
        // The ids and needUpdate are carried over unchanged; only the content is new.
        result.push_back(Problem::create({.name = problem->name(),
                                          .content = found,
                                          .contentId = problem->contentId(),
                                          .previousContentId = problem->previousContentId(),
                                          .needUpdate = problem->needUpdate()}));
    }
    return result;
}

}  // namespace editor
