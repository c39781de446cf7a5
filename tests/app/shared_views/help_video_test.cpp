/*
 * Drives the help video views over two kinds of player: the real engine, loading a WAV file from a
 * test server, and a fake put in through an override of the player provider. A test shows a view
 * on a state container, waits for its controls or a banner, then steps frames and virtual time to
 * bring out the automatic start. Progress of the real engine is waited for with realWait(), while
 * frame() and advance() move the view's own timing, so tests on that engine alternate between
 * them. The fixture ends by checking that no live player is left.
 */
#include "app/media/player_provider.h"
#include "app/shared_views/help_topic_body.h"
#include "app/shared_views/help_video_player.h"
#include "app/shared_views/screen_awake.h"
#include "app/shared_views/status_banner.h"
#include "app/shared_views/video_playback_controls.h"
#include "app/updater/package_server.h"
#include "fake_media_player.h"
#include "platform/media/mpv_player.h"
#include "platform/media/mpv_video_controller.h"
#include "platform/media/wav_file.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/label.h"
#include "shared_views_test.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;
using namespace std::chrono_literals;

// The expected boxes fit 16:9 into the width less 32, capped at 960: 432 gives 400 by 225, and 999
// gives 967, cut to 960 by 540. At width 800 a height of 300 is the tighter limit, so the width
// follows from it as 16 * 300 / 9, about 533.3. A width of 20 leaves no room and must give an
// empty box, not a negative one. A height of 0 sets no limit and gives the same box as 1000.
TEST(HelpVideoBoxTest, SizingTable) {
    struct Case {
        qreal width;
        qreal height;
        QSizeF box;
    };
    for (const auto& c : {Case{999, 900, {960, 540}}, Case{800, 300, {16.0 * 300 / 9, 300}}, Case{20, 500, {0, 0}},
                          Case{432, 0, {400, 225}}, Case{432, 1000, {400, 225}}}) {
        const auto box = helpVideoBoxSize(c.width, c.height);
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9) << c.width << "x" << c.height;
        EXPECT_NEAR(box.height(), c.box.height(), 1e-9) << c.width << "x" << c.height;
    }
}

class HelpVideoTest : public SharedViewsTest {
protected:
    void SetUp() override {
        SharedViewsTest::SetUp();
        // The settings and the served file have to be in place before a test shows a view, because
        // showing it may already ask the provider for a player.
        app::media::setPlayerSettings({QStringLiteral("null"), QStringLiteral("null")});
        server.serve("/help.wav", 200, platform::media::testing::wavFile(3000));
    }
    void TearDown() override {
        SharedViewsTest::TearDown();
        // Work queued while the views went down has to run before the count is read. The container
        // is still alive at this point, so the count proves that players go when their views do,
        // not when the container is destroyed.
        platform::async::drainMicrotasks();
        EXPECT_EQ(app::media::livePlayerCount(), 0);
    }
    // The engine works in real time; the views' own waits run on the
    // virtual clock.
    bool realWait(const std::function<bool()>& done) {
        // Microtasks are drained before each look at the condition, so that a coroutine whose
        // result has just arrived can update the view first. The result is false after eight
        // seconds without success, which is why callers assert on it.
        return async_testing::pumpEventsUntil(
            [&] {
                platform::async::drainMicrotasks();
                return done();
            },
            8000ms);
    }

    // Members are destroyed in reverse order, so the server outlives the container and whatever
    // the container still holds.
    app::updater::testing::PackageServer server;
    platform::state::Container container;
};

TEST_F(HelpVideoTest, BlankAddressShowsItsPlaceholderAndAsksForNoPlayer) {
    auto* player = show(new HelpVideoPlayer(QStringLiteral("   "), container), {480, 300});
    auto* banner = player->findChild<StatusBanner*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->mode(), AppVideoPlaceholderMode::neutral);
    EXPECT_EQ(banner->findChild<platform::ui::Label*>()->text(), QStringLiteral("视频地址为空"));
    // Both counts stay at zero, so the blank address was caught before the provider or the network
    // was involved.
    EXPECT_EQ(app::media::livePlayerCount(), 0);
    EXPECT_EQ(server.requests, 0);
}

TEST_F(HelpVideoTest, AnAddressThatFailsShowsTheFailurePlaceholder) {
    auto* player = show(new HelpVideoPlayer(QStringLiteral("file:///etc/hostname"), container), {480, 300});
    ASSERT_TRUE(realWait([&] {
        // The banner is looked up again at each poll, because the player may swap one banner for
        // another as its state changes.
        auto* banner = player->findChild<StatusBanner*>();
        return banner != nullptr && banner->mode() == AppVideoPlaceholderMode::error;
    }));
    EXPECT_EQ(player->findChild<StatusBanner*>()->findChild<platform::ui::Label*>()->text(),
              QStringLiteral("视频加载失败"));
}

TEST_F(HelpVideoTest, ServedVideoStartsByItselfAndPausesThroughTheControls) {
    int closes = 0;
    auto* dialog = show(new HelpVideoDialog(server.url("/help.wav").toString(), QStringLiteral("如何编辑题谱"),
                                            [&] { ++closes; }, container),
                        {800, 560});
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("如何编辑题谱"));
    auto* player = dialog->player();
    EXPECT_EQ(player->objectName(), QStringLiteral("help-video-player-") + server.url("/help.wav").toString());
    // 800 x (560 - 48): 768 wide at 16:9.
    EXPECT_EQ(player->size(), QSize(768, 432));
    // Before the wait for the controls, the view still fills its place with a banner.
    EXPECT_NE(player->findChild<StatusBanner*>(), nullptr);
    ASSERT_TRUE(realWait([&] { return player->controls() != nullptr; }));
    // This fails only if the start is both scheduled and under way, since the automatic start
    // belongs to the next frame.
    EXPECT_FALSE(player->state().autoplayScheduled && player->player()->isPlaying());

    frame();
    EXPECT_TRUE(player->state().autoplayScheduled);
    ASSERT_TRUE(realWait([&] { return player->player()->isPlaying(); }));
    // The engine must be seen playing before the virtual clock moves. The same 250 ms step brings
    // up the start button when a start is refused, as the next test shows.
    advance(250ms);
    EXPECT_FALSE(player->state().showStartButton);
    EXPECT_FALSE(player->controls()->startButton()->isVisible());
    // The controls keep a playing flag of their own, so it is waited for separately from the
    // engine's.
    ASSERT_TRUE(realWait([&] { return player->controls()->playing(); }));

    // A second frame does not start it again; the pause button pauses.
    frame();
    QTest::mouseClick(player->controls()->playPauseButton(), Qt::LeftButton);
    ASSERT_TRUE(realWait([&] { return !player->player()->isPlaying() && !player->controls()->playing(); }));
    // A further second of virtual time would let a leftover timer start the video again after the
    // pause.
    advance(1000ms);
    EXPECT_FALSE(player->player()->isPlaying());

    // Escape leaves the choice to the caller.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Escape and the close button both just run the callback. It only counts here, so the dialog
    // stays visible and the second request can still arrive.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 2);
    window.reset();
    settle();
}

TEST_F(HelpVideoTest, RefusedStartOffersTheButtonWhichStartsAndGoes) {
    FakeMediaPlayer fake;
    fake.refusesPlay = true;
    // The override hands out the fake without suspending, so the controls exist as soon as show()
    // returns and no real wait is needed. The handle carries a plain pointer to a local, so the
    // view has to go before this test ends.
    platform::state::Container fakes({app::media::playerProvider.overrideWith(
        [&fake](platform::state::Ref&, const QString&) -> QCoro::Task<app::media::MediaPlayerHandle> {
            co_return app::media::MediaPlayerHandle{&fake, nullptr};
        })});
    auto* player = show(new HelpVideoPlayer(QStringLiteral("https://media.example.cn/help.mp4"), fakes), {480, 300});
    ASSERT_NE(player->controls(), nullptr);
    frame();
    EXPECT_EQ(fake.volume, 100);
    advance(250ms);
    EXPECT_TRUE(player->state().showStartButton);
    EXPECT_TRUE(player->controls()->startButton()->isVisible());

    // Only one automatic start per view state.
    frame();
    advance(250ms);
    // The fake records a call to play even when it refuses it, so this count covers attempts, not
    // successes.
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "play"), 1);

    fake.refusesPlay = false;
    QTest::mouseClick(player->controls()->startButton(), Qt::LeftButton);
    EXPECT_TRUE(fake.isPlaying());
    advance(250ms);
    EXPECT_FALSE(player->state().showStartButton);
    EXPECT_FALSE(player->controls()->startButton()->isVisible());
    EXPECT_TRUE(player->controls()->playing());
    EXPECT_TRUE(player->screenAwake()->held());

    // Leaving the foreground pauses; coming back does not resume.
    // The offscreen platform never changes state, so the change is announced
    // as the platform would.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    settle();
    EXPECT_FALSE(fake.isPlaying());
    EXPECT_FALSE(player->screenAwake()->held());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
    EXPECT_FALSE(fake.isPlaying());
    // The container and the fake are locals, while the window belongs to the fixture and would
    // outlive them, so it is destroyed here.
    window.reset();
    settle();
}

// The video's layers paint their own black and veil without a style sheet,
// which would cut the controls on them off the theme's palette and style.
TEST_F(HelpVideoTest, TheVideoLayersPaintWithoutAStyleSheet) {
    auto* player = show(new HelpVideoPlayer(server.url("/help.wav").toString(), container), {480, 300});
    ASSERT_TRUE(realWait([&] { return player->controls() != nullptr; }));
    for (const QWidget* widget : player->findChildren<QWidget*>())
        EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->metaObject()->className();
    const QImage picture = player->grab().toImage();
    // In a 480 by 300 picture the sampled point is (240, 100), centred across but above the
    // middle.
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() / 3)), QColor(Qt::black));
    window.reset();
    settle();
}

TEST_F(HelpVideoTest, ClosingWhilePendingTouchesNothing) {
    auto* player = show(new HelpVideoPlayer(server.url("/help.wav").toString(), container), {480, 300});
    ASSERT_TRUE(realWait([&] { return player->controls() != nullptr; }));
    frame();
    // The frame has scheduled the automatic start, so the window goes while the view's wait is
    // pending. The 250 ms then run out with no view left, and a callback that still reached for it
    // would show up here.
    window.reset();
    settle();
    advance(250ms);
    EXPECT_TRUE(reports.empty());
}

// Where neither OpenGL nor libmpv's software renderer can draw (here the
// player's one render context is already taken), the player shows its
// failure instead of a black box.
TEST_F(HelpVideoTest, WithNoWayToDrawThePictureTheFailureShows) {
    const QString url = server.url("/help.wav").toString();
    // Listening keeps the provider's player in use, so the view shown later for the same address
    // gets the engine whose context is taken here.
    auto keep = container.listen(app::media::playerProvider(url), [](const auto&) {});
    ASSERT_TRUE(realWait([&] { return container.read(app::media::playerProvider(url)).hasValue(); }));
    const auto handle = container.read(app::media::playerProvider(url)).value();
    auto* engine = dynamic_cast<platform::media::MpvPlayer*>(handle.player);
    ASSERT_NE(engine, nullptr);
    // The controller's standby context goes with its first view; that view
    // gives the context up, and a view of nobody's takes it.
    std::unique_ptr<platform::media::MpvVideoView> first(handle.video->createView());
    first->release();
    auto taken = std::make_unique<platform::media::MpvVideoView>(*engine, nullptr);
    // Without this check the test could go on with the context still free, and the failure banner
    // would prove nothing.
    ASSERT_TRUE(taken->canShowPicture());

    auto* player = show(new HelpVideoPlayer(url, container), {480, 300});
    ASSERT_TRUE(realWait([&] {
        const auto* banner = player->findChild<StatusBanner*>();
        return banner && banner->mode() == AppVideoPlaceholderMode::error;
    }));
    EXPECT_EQ(player->findChild<StatusBanner*>()->findChild<platform::ui::Label*>()->text(),
              QStringLiteral("视频加载失败"));
    EXPECT_EQ(player->controls(), nullptr);
    EXPECT_EQ(player->findChild<platform::media::MpvVideoView*>(), nullptr);
    // Both extra views draw from the engine, so they go before the subscription and the window let
    // go of the player.
    taken.reset();
    first.reset();
    keep.close();
    window.reset();
    settle();
}

}  // namespace
}  // namespace app::shared_views
