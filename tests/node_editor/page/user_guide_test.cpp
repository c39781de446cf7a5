/*
 * Checks that a user guide's completion is asked of the server and recorded there no more often
 * than needed. Calls go through the controller read from the fixture's container, and the counters
 * on guides show how many queries and marks got through. The first tests drive the controller
 * directly, then one opens a problem node and lets the help card start by itself, and the last
 * lets a card outlive its container.
 */
#include "page_fixture.h"

#include "app/shared_views/help_topic_card.h"
#include "node_editor/guides/first_enter_guide.h"
#include "node_editor/guides/user_guide_controller.h"
#include "platform/state/container.h"

#include <QTest>

namespace {

using namespace node_page_testing;
using node_editor::userGuideControllerProvider;
using testing_support::awaitTask;

const QString kProblemGuide = QString::fromLatin1(node_editor::kProblemEditorFirstEnterGuide);

class UserGuideTest : public NodeEditPageTest {
protected:
    std::shared_ptr<node_editor::UserGuideController> controller() {
        return container->read(userGuideControllerProvider.notifier());
    }
};

TEST_F(UserGuideTest, AKeyIsAskedOnceAndAMarkReachesTheServerOnce) {
    // The key padded with blanks and the bare key share one answer: the second resolve leaves the
    // query count at 1.
    EXPECT_FALSE(awaitTask(controller()->resolveGuideCompleted(QStringLiteral("  ") + kProblemGuide + " ")));
    EXPECT_EQ(guides->queryCount(), 1);
    EXPECT_FALSE(awaitTask(controller()->resolveGuideCompleted(kProblemGuide)));
    EXPECT_EQ(guides->queryCount(), 1);
    // Both marks start before either is awaited, so the second meets the first still under way.
    // The key must read as completed at once, before the server has answered, and the pair must
    // add up to one mark.
    auto first = controller()->markGuideCompleted(kProblemGuide);
    auto second = controller()->markGuideCompleted(kProblemGuide);
    EXPECT_TRUE(controller()->isGuideCompleted(kProblemGuide));
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(guides->markCount(), 1);
    EXPECT_TRUE(guides->isCompleted(kAuthor, kProblemGuide));
}

TEST_F(UserGuideTest, AFailedQueryCountsItsKeysAsCompleted) {
    guides->failNextQuery();
    // The failed query still counts as the one query. Its answer is kept, so the second resolve
    // returns true without asking again.
    EXPECT_TRUE(awaitTask(controller()->resolveGuideCompleted(kProblemGuide)));
    EXPECT_TRUE(awaitTask(controller()->resolveGuideCompleted(kProblemGuide)));
    EXPECT_EQ(guides->queryCount(), 1);
}

TEST_F(UserGuideTest, UnknownAndBlankKeysAreNeverSent) {
    EXPECT_TRUE(awaitTask(controller()->resolveGuideCompleted(QStringLiteral("author.guide.other"))));
    EXPECT_TRUE(awaitTask(controller()->resolveGuideCompleted(QStringLiteral("   "))));
    EXPECT_TRUE(awaitTask(controller()->queryGuideStates({QStringLiteral("author.guide.other")})).isEmpty());
    awaitTask(controller()->markGuideCompleted(QStringLiteral("author.guide.other")));
    EXPECT_EQ(guides->queryCount(), 0);
    EXPECT_EQ(guides->markCount(), 0);
}

TEST_F(UserGuideTest, TheFirstEnterCardOpensByItselfOnceAndIsRecorded) {
    (void)openLoaded();
    openNode(firstProblemNode());
    auto* frame = awaitFrame();
    ASSERT_TRUE(awaitContent());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            runFrames();
            return guides->isCompleted(kAuthor, kProblemGuide);
        },
        5000));
    // A handled request leaves the provider below zero, while the card remembers that it was
    // request 1 it ran.
    EXPECT_LT(container->read(node_editor::problemEditorGuideRequestProvider), 0);
    EXPECT_EQ(frame->helpCard()->triggerState().lastHandledRequest, 1);
    awaitTask(frame->handleBack());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->isReady(); }, 5000));

    // Counted after the first visit, so a query made by the second opening alone would show as a
    // difference.
    const int queries = guides->queryCount();
    openNode(firstProblemNode());
    ASSERT_TRUE(awaitContent());
    runFrames();
    QTest::qWait(50);
    runFrames();
    EXPECT_EQ(guides->queryCount(), queries);
    EXPECT_EQ(container->read(node_editor::problemEditorGuideRequestProvider), -1);
}

// The card's replay runs after the frame, and on after its view went; the
// screen's container may be gone by then (a workspace closed at once).
TEST_F(UserGuideTest, AReplayOutlivingItsScreensContainerMarksNothing) {
    window->show();
    auto screen = std::make_unique<platform::state::Container>();
    // One bump makes followFirstEnterGuide put request 1 into the options, so the card is built
    // with a replay waiting.
    screen->read(node_editor::problemEditorGuideRequestProvider.notifier())->bumpCounterState();
    app::shared_views::HelpTopicCard::Options options{.key = QStringLiteral("guide-card"), .label = QStringLiteral("说明")};
    node_editor::followFirstEnterGuide(options, *screen, node_editor::FirstEnterGuideKind::problemEditor);
    ASSERT_EQ(options.replayRequest, 1);
    auto* card = new app::shared_views::HelpTopicCard(options, page);
    card->show();
    // Must come before runFrames: the replay is then still pending and runs without its container.
    // The card notes request 1 as handled, yet no mark is sent.
    screen.reset();
    runFrames();
    QTest::qWait(50);
    runFrames();
    EXPECT_EQ(card->triggerState().lastHandledRequest, 1);
    EXPECT_EQ(guides->markCount(), 0);
}

}  // namespace
