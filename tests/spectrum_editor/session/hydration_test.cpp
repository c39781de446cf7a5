/*
 * Checks how a problem list gets its contents. The hydrate functions decide which content id each
 * problem carries and give fresh empty content to a problem with neither content nor id.
 * collectProblemContentIds lists the ids to read, and fillProblemsFromContentMap puts the contents
 * read into the problems or throws when the map lacks an id.
 */
#include "spectrum_editor/session/hydration/problem_content_hydration.h"
#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

const std::optional<Uuid> kOwner = id(99);

ProblemPtr withPrevious(ProblemPtr problem, int previous) {
    return problem->copyWith({.previousContentId = id(previous)});
}

TEST(HydrationTest, EmptyContentIsFreshAndOwned) {
    // The source problem has a content id, and the result must not keep it. The third argument
    // sets needUpdate and defaults to false. Each call makes its own temp id, even for the same
    // source.
    const auto a = problemWithEmptyContent(kOwner, problemById(50), true);
    const auto b = problemWithEmptyContent(kOwner, problemById(50));
    EXPECT_FALSE(a->contentId());
    EXPECT_TRUE(a->needUpdate());
    EXPECT_FALSE(b->needUpdate());
    EXPECT_EQ(a->content()->content(), QStringLiteral("[{\"insert\":\"\\n\"}]"));
    EXPECT_EQ(a->content()->answer(), QStringLiteral("[{\"insert\":\"\\n\"}]"));
    EXPECT_EQ(a->content()->authUserId(), kOwner);
    EXPECT_FALSE(a->content()->id());
    EXPECT_NE(a->content()->tempId(), b->content()->tempId());
}

TEST(HydrationTest, TheThreeVersionsOfAProblemList) {
    const auto full = withPrevious(problem(50), 40);  // content and content id
    const auto idOnly = withPrevious(problemById(51), 41);
    const auto bare = models::Problem::create({.name = QStringLiteral("空")});
    const ProblemList problems{full, idOnly, bare};

    // Keeps the problems that have a content id as they are; only bare gets empty content.
    const auto edited = hydrateProblemsById(problems, kOwner);
    EXPECT_EQ(edited[0], full);
    EXPECT_EQ(edited[1], idOnly);
    EXPECT_TRUE(edited[2]->content());

    const auto current = hydrateProblemsWithContent(problems, kOwner);
    EXPECT_FALSE(current[0]->content());  // read again by its content id
    EXPECT_EQ(current[0]->contentId(), id(50));
    EXPECT_EQ(current[0]->previousContentId(), id(40));
    EXPECT_TRUE(current[2]->content());

    // Switches to the previous version: the content id 51 is replaced by the previous id 41, which
    // also stays in its own field.
    const auto previous = hydrateProblemsFromMap(problems, kOwner);
    EXPECT_EQ(previous[1]->contentId(), id(41));
    EXPECT_EQ(previous[1]->previousContentId(), id(41));
    EXPECT_FALSE(previous[1]->content());
    EXPECT_TRUE(previous[2]->content());

    // Each problem gives its own id, then its previous one, in list order; bare gives none.
    EXPECT_EQ(collectProblemContentIds(problems).ids(), ids({50, 40, 51, 41}));
    EXPECT_TRUE(collectProblemContentIds({}).empty());
    EXPECT_TRUE(hydrateProblemsById({}, kOwner).empty());
}

TEST(HydrationTest, FillingFromAContentMap) {
    const auto fetched = problem(51)->content();
    const auto fallback = [](const ProblemPtr& p) { return problemWithEmptyContent(kOwner, p); };
    const ProblemList problems{problem(50), problemById(51), problemById(52), models::Problem::create({})};

    // Problem 50 is not in the map but already holds content, so it passes unchanged. For 52 the
    // null entry means that nothing was found, and the fallback also drops its content id.
    const ContentMap contents{{id(51), fetched}, {id(52), nullptr}};
    const auto filled = fillProblemsFromContentMap(contents, fallback, problems);
    EXPECT_EQ(filled[0], problems[0]);
    EXPECT_EQ(filled[1]->content(), fetched);
    EXPECT_EQ(filled[1]->contentId(), id(51));
    EXPECT_TRUE(filled[2]->content());  // a none entry gets the fallback
    EXPECT_FALSE(filled[2]->contentId());
    EXPECT_TRUE(filled[3]->content());

    // Now 52 has no entry at all, which is an error, unlike a null entry. The message names the id
    // that is missing.
    try {
        (void)fillProblemsFromContentMap({{id(51), fetched}}, fallback, problems);
        FAIL() << "filled";
    } catch (const ProblemContentHydrationException& error) {
        EXPECT_EQ(error.hydrationKind(), ProblemContentHydrationKind::prefetchedMapMissing);
        EXPECT_EQ(error.toString(), QStringLiteral("ProblemContentHydrationException(ProblemContentHydrationKind."
                                                   "prefetchedMapMissing): prefetched map missing content for "
                                                   "contentId=") +
                                        id(52).toString());
    }
}

}  // namespace
}  // namespace editor
