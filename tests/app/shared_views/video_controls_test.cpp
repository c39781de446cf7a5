/*
 * Drives the playback controls, the preview start and the status banner with a fake player that
 * records calls and reports position, duration and completion on demand. Player reports flow into
 * the seek bar and the play state, while clicks flow back as pauses, seeks or the play callback.
 * The preview start runs as a task on the fixture's virtual clock, so advance() decides exactly
 * when its wait ends. The pure conversions between time and bar value are checked apart, without a
 * window.
 */
#include "app/shared_views/media_preview_playback.h"
#include "app/shared_views/status_banner.h"
#include "app/shared_views/video_playback_controls.h"
#include "fake_media_player.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "shared_views_test.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;
using namespace std::chrono_literals;

TEST(VideoSeekTest, SeekBarValueAndTargetTable) {
    struct Case {
        milliseconds position;
        milliseconds duration;
        std::optional<double> value;
    };
    // The value is position / duration held within 0 and 1: 250 / 1000 = 0.25, 1500 / 1000 becomes
    // 1.0 and -5 becomes 0.0. A zero duration has no value at all, which also avoids the division.
    for (const auto& c : {Case{0ms, 0ms, std::nullopt}, Case{500ms, 0ms, std::nullopt}, Case{0ms, 1ms, 0.0},
                          Case{250ms, 1000ms, 0.25}, Case{1500ms, 1000ms, 1.0}, Case{-5ms, 1000ms, 0.0}}) {
        EXPECT_EQ(seekBarValue(c.position, c.duration), c.value) << c.position.count() << "/" << c.duration.count();
    }
    struct Seek {
        milliseconds duration;
        double value;
        milliseconds target;
    };
    // The product is rounded to the nearest millisecond: 999 * 0.5 = 499.5 gives 500, 3 * 0.1 =
    // 0.3 gives 0, and 10000 * 0.33333 = 3333.3 gives 3333.
    for (const auto& c : {Seek{1000ms, 0.5, 500ms}, Seek{999ms, 0.5, 500ms}, Seek{3ms, 0.1, 0ms},
                          Seek{10001ms, 1.0, 10001ms}, Seek{10000ms, 0.33333, 3333ms}}) {
        EXPECT_EQ(seekTargetOf(c.duration, c.value), c.target) << c.duration.count() << " x " << c.value;
    }
}

class VideoControlsTest : public SharedViewsTest {
protected:
    // As a member it outlives the window, which TearDown resets, so the controls are destroyed
    // before the player they point to.
    FakeMediaPlayer player;
};

TEST_F(VideoControlsTest, FollowsThePlayerAndRewindsAtTheEnd) {
    int plays = 0;
    auto* controls = show(new VideoPlaybackControls(&player, false, [&] { ++plays; }), {480, 270});
    EXPECT_EQ(controls->subscriptionCount(), 4);
    EXPECT_FALSE(controls->startButton()->isVisible());
    // Until a duration is known there is nothing to seek in.
    EXPECT_FALSE(controls->seekBar()->isEnabled());

    player.report(2500ms, 10000ms);
    EXPECT_TRUE(controls->seekBar()->isEnabled());
    EXPECT_DOUBLE_EQ(controls->seekBar()->value(), 0.25);
    // A position past the end, 12000 of 10000, is held at 1.0.
    player.report(12000ms, 10000ms);
    EXPECT_DOUBLE_EQ(controls->seekBar()->value(), 1.0);

    // While paused, a click runs the play callback. This callback only counts, so the test sets
    // the player playing itself.
    QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
    EXPECT_EQ(plays, 1);
    player.setPlaying(true);
    EXPECT_TRUE(controls->playing());
    // While playing, the same button pauses the player directly and the callback count stays at 1.
    QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(plays, 1);

    player.setPlaying(true);
    // Clearing the record leaves only the calls made in answer to completion, whose order matters:
    // pause first, then seek to the start.
    player.calls.clear();
    emit player.completedChanged(true);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"pause", "seek"}));
    EXPECT_EQ(player.seeks.back(), 0ms);
    EXPECT_FALSE(controls->playing());
    EXPECT_DOUBLE_EQ(controls->seekBar()->value(), 0.0);
}

TEST_F(VideoControlsTest, DraggingTheBarSeeksToRoundedMilliseconds) {
    auto* controls = show(new VideoPlaybackControls(&player, false, {}), {480, 270});
    player.report(0ms, 999ms);
    auto* bar = controls->seekBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    ASSERT_FALSE(player.seeks.empty());
    const double value = bar->value();
    // The expected target is worked out from the value the bar took, so it does not depend on
    // which value the clicked pixel maps to.
    EXPECT_EQ(player.seeks.back(), milliseconds(std::llround(999 * value)));

    // With the duration back at zero a click must not reach the player as a seek.
    player.report(0ms, 0ms);
    player.seeks.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 4, bar->height() / 2));
    EXPECT_TRUE(player.seeks.empty());
}

// The engine reports the duration once, as the media opens: controls made
// later (the view gets its player after the open) or shown over a shared
// player start from its state, not from nothing.
TEST_F(VideoControlsTest, ControlsMadeAfterThePlayerReportedStartFromItsState) {
    player.report(2500ms, 10000ms);
    player.setPlaying(true);
    auto* controls = show(new VideoPlaybackControls(&player, false, {}), {480, 270});
    EXPECT_TRUE(controls->seekBar()->isEnabled());
    EXPECT_DOUBLE_EQ(controls->seekBar()->value(), 0.25);
    EXPECT_TRUE(controls->playing());
    QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
    EXPECT_FALSE(player.isPlaying());

    FakeMediaPlayer other;
    other.report(1000ms, 4000ms);
    controls->setPlayer(&other);
    // 1000 / 4000 is again 0.25, the value the bar had before, so it is the duration below that
    // proves the new player's state was read.
    EXPECT_DOUBLE_EQ(controls->seekBar()->value(), 0.25);
    EXPECT_EQ(controls->duration(), 4000ms);
}

TEST_F(VideoControlsTest, AnotherPlayerStopsUpdatesFromTheOldOne) {
    auto* controls = show(new VideoPlaybackControls(&player, true, {}), {480, 270});
    EXPECT_TRUE(controls->startButton()->isVisible());
    FakeMediaPlayer other;
    controls->setPlayer(&other);
    // Still 4 and not 8: setPlayer drops the old player's subscriptions before or while adding the
    // new ones.
    EXPECT_EQ(controls->subscriptionCount(), 4);
    player.report(1000ms, 2000ms);
    // The old player's report is ignored, and the new one has not reported yet, so the duration is
    // zero.
    EXPECT_EQ(controls->duration(), 0ms);
    other.report(500ms, 2000ms);
    EXPECT_EQ(controls->duration(), 2000ms);
    emit player.completedChanged(true);
    // Completion of the old player must not make the controls pause or rewind it.
    EXPECT_TRUE(player.calls.empty());
}

// Stands in for a view that owns the start button flag. The target carries the object itself next
// to a getter and a setter that capture it, so both may be called only while the host is alive.
struct PreviewHost : QObject {
    bool showStartButton = false;
    MediaPreviewTarget target() {
        return {this, [this] { return showStartButton; }, [this](bool show) { showStartButton = show; }};
    }
};

TEST_F(VideoControlsTest, PreviewStartTable) {
    struct Case {
        const char* name;
        bool refuses;
        bool fails;
        bool forced;
        bool buttonBefore;
        bool buttonAfter;
    };
    // With a start that does not fail, the button is settled after 250 ms by whether the player is
    // playing: hidden if it is, shown if it refused. The third and fourth rows differ only in
    // forced and end alike.
    for (const auto& c : {Case{"plays: button stays hidden", false, false, false, false, false},
                          Case{"refused: button after 250 ms", true, false, false, false, true},
                          Case{"forced and playing: button goes", false, false, true, true, false},
                          Case{"shown button goes once playing", false, false, false, true, false},
                          Case{"a failing start shows the button", false, true, false, false, true}}) {
        FakeMediaPlayer preview;
        preview.refusesPlay = c.refuses;
        preview.failsPlay = c.fails;
        PreviewHost host;
        host.showStartButton = c.buttonBefore;
        auto outcome = async_testing::observe(startMediaPreviewPlayback(host.target(), &preview, c.forced));
        // A failing start shows the button without the wait, so that row goes straight to
        // settle().
        if (!c.fails) {
            EXPECT_EQ(preview.volume, 100) << c.name;
            advance(249ms);
            EXPECT_FALSE(outcome->done) << c.name;
            // One millisecond before the end nothing has changed yet, even for a button that is
            // about to go.
            EXPECT_EQ(host.showStartButton, c.buttonBefore) << c.name;
            advance(1ms);
        }
        settle();
        EXPECT_TRUE(outcome->done) << c.name;
        EXPECT_EQ(host.showStartButton, c.buttonAfter) << c.name;
    }
}

TEST_F(VideoControlsTest, PreviewStartLeavesAViewThatWentAlone) {
    FakeMediaPlayer preview;
    preview.refusesPlay = true;
    auto host = std::make_unique<PreviewHost>();
    bool touched = false;
    // The setter captures a local flag and not the host, so a call made after the host is gone is
    // recorded without using the deleted object.
    MediaPreviewTarget target{host.get(), [] { return false; }, [&](bool) { touched = true; }};
    auto outcome = async_testing::observe(startMediaPreviewPlayback(std::move(target), &preview));
    host.reset();
    advance(250ms);
    // The task still has to finish when its view is gone; it only skips the setter.
    EXPECT_TRUE(outcome->done);
    EXPECT_FALSE(touched);
}

TEST_F(VideoControlsTest, StatusBannerModes) {
    auto* neutral = show(new StatusBanner(AppVideoPlaceholderMode::neutral, std::nullopt, false));
    // With the last argument false the banner keeps 300 x 200 inside the larger window. With true,
    // further down, the width follows the window and the height stays 200.
    EXPECT_EQ(neutral->size(), QSize(300, 200));
    auto* message = neutral->findChild<platform::ui::Label*>(QStringLiteral("app-video-placeholder-message"));
    ASSERT_NE(message, nullptr);
    // In neutral mode a missing message leaves an empty label in place, while loading mode has no
    // label at all.
    EXPECT_EQ(message->text(), QString());
    EXPECT_EQ(message->effectiveColor(), theme().colors.mutedForeground);
    EXPECT_NE(neutral->findChild<QWidget*>(QStringLiteral("app-video-placeholder-icon")), nullptr);
    EXPECT_EQ(neutral->grab().toImage().pixelColor(2, 2), theme().colors.muted);

    auto* failed = show(new StatusBanner(AppVideoPlaceholderMode::error, QStringLiteral("视频加载失败"), true), {500, 300});
    EXPECT_EQ(failed->width(), 500);
    EXPECT_EQ(failed->height(), 200);
    EXPECT_EQ(failed->findChild<platform::ui::Label*>()->text(), QStringLiteral("视频加载失败"));

    auto* loading = show(new StatusBanner(AppVideoPlaceholderMode::loading, std::nullopt, false));
    EXPECT_EQ(loading->findChild<platform::ui::Label*>(), nullptr);
    // Near the corner the neutral banner shows the muted color, and loading must draw something
    // else there.
    EXPECT_NE(loading->grab().toImage().pixelColor(2, 2), theme().colors.muted);
}

}  // namespace
}  // namespace app::shared_views
