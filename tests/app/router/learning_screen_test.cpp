/*
 * Tests how LearningScreen hands the access id of its route to routeLearningAccessIdProvider, from
 * which the learning page reads it. A new id is not written at once: the screen shows loading,
 * queues one callback for after the frame, and builds the page when the provider holds the id. The
 * tests play the frame by calling runPostFrameCallbacks, so each check before that call sees the
 * loading state. The frame queue and the screen registry are shared by the whole process, which is
 * why the fixture empties them.
 */
#include "app/router/learning_screen.h"

#include "app/router/route_learning_access_id_provider.h"
#include "app/router/screen_registry.h"
#include "platform/async/frame_scheduler.h"
#include "router_fixture.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace router_test {
namespace {

using app::router::LearningScreen;
using app::router::routeLearningAccessIdProvider;

class LearningScreenTest : public RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        app::router::clearScreenRegistry();
        // Drop frames other tests left queued.
        platform::async::runPostFrameCallbacks();
        app::router::registerScreen(app::router::screens::learningPage,
                                    [this](const app::router::ScreenContext& context, const app::router::NoArguments&) {
                                        ++pagesBuilt;
                                        const auto id = context.container.read(routeLearningAccessIdProvider);
                                        return new QLabel(QStringLiteral("learning %1").arg(id ? *id : -1));
                                    });
    }
    void TearDown() override {
        // The registered builder captures this fixture, so it has to leave the registry before the
        // fixture is destroyed.
        app::router::clearScreenRegistry();
        RouterFixture::TearDown();
    }
    std::unique_ptr<LearningScreen> screenFor(std::int64_t id) {
        return std::make_unique<LearningScreen>(*container, router(), platform::router::RouteState{}, id);
    }
    std::optional<std::int64_t> providerValue() { return container->read(routeLearningAccessIdProvider); }
    void setProvider(std::optional<std::int64_t> id) {
        container->read(routeLearningAccessIdProvider.notifier())->set(id);
    }

    int pagesBuilt = 0;
};

TEST_F(LearningScreenTest, FirstVisitShowsOneFrameOfLoadingThenTheLearningPage) {
    auto screen = screenFor(3);
    EXPECT_FALSE(screen->showsLearningPage());
    EXPECT_EQ(screen->pendingAccessId(), 3);
    EXPECT_EQ(providerValue(), std::nullopt);
    // This call is the end of the frame: the queued copy runs, the provider changes, and the
    // screen swaps loading for the page within the same call.
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(providerValue(), 3);
    EXPECT_TRUE(screen->showsLearningPage());
    EXPECT_EQ(screen->pendingAccessId(), std::nullopt);
    EXPECT_EQ(pagesBuilt, 1);
    EXPECT_NE(screen->findChild<QLabel*>(), nullptr);
}

TEST_F(LearningScreenTest, ReturningWithTheSameIdShowsThePageAtOnce) {
    setProvider(3);
    auto screen = screenFor(3);
    EXPECT_TRUE(screen->showsLearningPage());
    // The provider already holds 3, so there is nothing to copy and no loading frame; a queued
    // callback here would mean a needless write.
    EXPECT_FALSE(platform::async::hasPostFrameCallbacks());
}

TEST_F(LearningScreenTest, SeveralBuildsBeforeTheFrameScheduleOneCopy) {
    setProvider(1);
    auto screen = screenFor(3);
    // Changes that rebuild the screen before its frame.
    setProvider(2);
    // The provider goes from 1 to 2 to 4, and none of these is the screen's 3. Each change asks
    // for the copy again, but one callback must stay queued, not three.
    setProvider(4);
    int sets = 0;
    const auto sub = container->listen(routeLearningAccessIdProvider, [&](const auto&) { ++sets; });
    platform::async::runPostFrameCallbacks();
    // The listener was added after the last setProvider, so the one call it counts is the screen's
    // own write of 3.
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(providerValue(), 3);
    EXPECT_TRUE(screen->showsLearningPage());
    EXPECT_FALSE(platform::async::hasPostFrameCallbacks());
}

TEST_F(LearningScreenTest, ARouteChangeBeforeTheFrameCancelsTheOldCopy) {
    auto screen = screenFor(3);
    // The new id replaces the pending 3. If the old copy still ran, the list below would be 3 and
    // 5, and pages could briefly load the wrong learning.
    screen->setAccessId(5);
    std::vector<std::optional<std::int64_t>> values;
    const auto sub = container->listen(routeLearningAccessIdProvider, [&](const auto& next) { values.push_back(next); });
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(values, (std::vector<std::optional<std::int64_t>>{5}));
    EXPECT_TRUE(screen->showsLearningPage());

    // Moving on to another id while shown: a frame of loading, then that id.
    screen->setAccessId(6);
    EXPECT_FALSE(screen->showsLearningPage());
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(providerValue(), 6);
    EXPECT_TRUE(screen->showsLearningPage());
}

TEST_F(LearningScreenTest, AScreenGoneBeforeItsFrameCopiesNothing) {
    // The screen is destroyed with its copy still queued. The callback must not write for it, nor
    // touch the destroyed object.
    screenFor(3).reset();
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(providerValue(), std::nullopt);
}

// The id lives while a screen watches it: a later learning never starts
// from the id of one left behind.
TEST_F(LearningScreenTest, TheIdGoesWithTheLastScreenThatShowedIt) {
    auto screen = screenFor(3);
    platform::async::runPostFrameCallbacks();
    ASSERT_EQ(providerValue(), 3);
    screen.reset();
    // The provider is dropped some time after its last watcher has gone, not inside the
    // destructor, so the test lets the event loop run for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return providerValue() == std::nullopt; }, 2000));
}

TEST_F(LearningScreenTest, TheLearningRouteBuildsTheScreenWithTheRoutesId) {
    admit();
    // The host is made before the navigation, so currentPage follows the router to the new page.
    std::unique_ptr<platform::router::PageHost> host(appRouter()->createPageHost(*container));
    router().go(QStringLiteral("/learning/42"));
    auto* screen = qobject_cast<LearningScreen*>(host->currentPage());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->accessId(), 42);
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(providerValue(), 42);
    auto* label = screen->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // The text proves the whole path: 42 from the location, through the screen and the provider,
    // into a page built after the copy.
    EXPECT_EQ(label->text(), "learning 42");
}

}  // namespace
}  // namespace router_test
