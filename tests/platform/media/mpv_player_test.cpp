#include "platform/media/media_engine.h"
#include "platform/media/media_error.h"
#include "platform/media/mpv_library.h"
#include "platform/media/mpv_player.h"
#include "platform/media/mpv_video_controller.h"
#include "app/updater/package_server.h"
#include "support/server/await_task.h"
#include "help_video_clip.h"
#include "wav_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>

namespace platform::media {
namespace {

using testing_support::awaitTask;

const MpvSettings kHeadless{QStringLiteral("null"), QStringLiteral("null")};

bool waitUntil(const std::function<bool()>& condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

TEST(MediaEngineTest, SetsTheCNumberLocaleAndLoadsTheLibraryOnce) {
    std::setlocale(LC_NUMERIC, "");
    initializeMediaEngine();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    preloadMediaEngine();
    preloadMediaEngine();  // a second start in the same process finds it loading or loaded
    const auto& library = mpvLibrary();
    EXPECT_EQ(&library, &mpvLibrary());
    EXPECT_EQ(library.client_api_version() >> 16, MPV_CLIENT_API_VERSION >> 16);
    MpvPlayer player(kHeadless);
    EXPECT_FALSE(player.isPlaying());
}

class MpvPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { server.serve("/tone.wav", 200, testing::wavFile(400)); }
    app::updater::testing::PackageServer server;
};

TEST_F(MpvPlayerTest, OpensPausedThenPlaysToTheEnd) {
    MpvPlayer player(kHeadless);
    awaitTask(player.open(server.url("/tone.wav")));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(waitUntil([&] { return player.duration().count() > 0; }));
    EXPECT_NEAR(static_cast<double>(player.duration().count()), 400.0, 50.0);

    bool completedSignal = false;
    QObject::connect(&player, &MediaPlayer::completedChanged, [&](bool completed) { completedSignal |= completed; });
    player.setVolume(100);
    player.play();
    EXPECT_TRUE(waitUntil([&] { return player.isPlaying() || player.isCompleted(); }));
    EXPECT_TRUE(waitUntil([&] { return player.isCompleted(); }));
    EXPECT_TRUE(completedSignal);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(MpvPlayerTest, RefusesAddressesThatAreNotWebMedia) {
    MpvPlayer player(kHeadless);
    for (const char* address : {"file:///etc/passwd", "/tmp/tone.wav", "lavf://x", "http:///nohost", "ytdl://x"})
        EXPECT_THROW(awaitTask(player.open(QUrl(QString::fromLatin1(address)))), MediaError) << address;
    EXPECT_EQ(server.requests, 0);
}

TEST_F(MpvPlayerTest, FailuresToOpenEndTheWait) {
    server.serve("/gone.wav", 404, "gone");
    server.serve("/noise.wav", 200, QByteArray(64, 'x'));
    MpvPlayer player(kHeadless);
    EXPECT_THROW(awaitTask(player.open(server.url("/gone.wav"))), MediaError);
    EXPECT_THROW(awaitTask(player.open(server.url("/noise.wav"))), MediaError);

    // Disposed while the server stalls: the open fails instead of hanging.
    auto stalled = std::make_unique<MpvPlayer>(kHeadless);
    bool failed = false;
    auto run = [&](MpvPlayer* p) -> QCoro::Task<> {
        try {
            co_await p->open(server.url("/stalls.wav"));
        } catch (const MediaError&) {
            failed = true;
        }
    };
    auto running = run(stalled.get());
    ASSERT_TRUE(waitUntil([&] { return server.requests >= 3; }));
    stalled.reset();
    EXPECT_TRUE(waitUntil([&] { return failed; }));
}

TEST_F(MpvPlayerTest, VideoViewsComeOneAtATimeAndGoBeforeThePlayer) {
    // Not shown: the offscreen platform has no OpenGL, and Qt 6.4 crashes
    // flushing a shown OpenGL widget there. The views draw in software.
    ASSERT_FALSE(openGlAvailable());
    auto player = std::make_unique<MpvPlayer>(MpvSettings{QStringLiteral("libmpv"), QStringLiteral("null")});
    auto controller = std::make_unique<MpvVideoController>(*player);
    std::unique_ptr<MpvVideoView> first(controller->createView());
    ASSERT_TRUE(first->drawsInSoftware());
    // The engine allows one render context per player: the second view gets
    // it because the first gave its own up.
    std::unique_ptr<MpvVideoView> second(controller->createView());
    EXPECT_FALSE(first->drawsInSoftware());
    EXPECT_TRUE(second->drawsInSoftware());
    // The controller goes first (as the player's owner disposes it) and frees
    // the live view's context, so the player may go; the views may outlive
    // both.
    controller.reset();
    EXPECT_FALSE(second->drawsInSoftware());
    player.reset();
    second.reset();
    first.reset();
}

// Without OpenGL (the offscreen platform), the view draws through libmpv's
// software renderer: once a served clip plays, its picture is not black.
TEST_F(MpvPlayerTest, WithoutOpenGlTheSoftwareRendererShowsTheClipsPicture) {
    const QByteArray clip = makeHelpVideoClip(QColor(0x4C, 0x6F, 0xFF), QColor(0xE8, 0x4A, 0x7A));
    ASSERT_FALSE(clip.isEmpty()) << "the clip encoder is missing";
    server.serve("/help.mp4", 200, clip);
    ASSERT_FALSE(openGlAvailable());
    MpvPlayer player(MpvSettings{QStringLiteral("libmpv"), QStringLiteral("null")});
    MpvVideoController controller(player);
    std::unique_ptr<MpvVideoView> view(controller.createView());
    ASSERT_TRUE(view->canShowPicture());
    EXPECT_TRUE(view->drawsInSoftware());
    view->resize(320, 180);
    view->show();
    awaitTask(player.open(server.url("/help.mp4")));
    player.play();
    const auto hasPicture = [&] {
        view->repaint();
        const QImage& frame = view->lastFrame();
        if (frame.isNull()) return false;
        for (int y = 0; y < frame.height(); y += 9)
            for (int x = 0; x < frame.width(); x += 9)
                if (qGray(frame.pixel(x, y)) > 40) return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(hasPicture, 8000));
    if (qEnvironmentVariableIsSet("LORVAN_RENDER_DIR"))
        view->grab().save(qEnvironmentVariable("LORVAN_RENDER_DIR") + QStringLiteral("/help_video_software.png"));
    view->release();
}

// The program's shared player opens its address before any view has given
// the engine a render context, with the engine's own audio output (none on
// a machine without a sound device): the clip still opens, and its picture
// shows once a view comes, and again in a later view.
TEST_F(MpvPlayerTest, AClipOpenedBeforeItsViewAndWithoutAnAudioDeviceShowsItsPicture) {
    const QByteArray clip = makeHelpVideoClip(QColor(0x4C, 0x6F, 0xFF), QColor(0xE8, 0x4A, 0x7A));
    ASSERT_FALSE(clip.isEmpty()) << "the clip encoder is missing";
    server.serve("/lecture.mp4", 200, clip);
    ASSERT_FALSE(openGlAvailable());
    // "alsa" without a device to open stands for a machine without sound.
    qputenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf");
    MpvPlayer player(MpvSettings{QStringLiteral("libmpv"), QStringLiteral("alsa")});
    MpvVideoController controller(player);
    awaitTask(player.open(server.url("/lecture.mp4")));
    const auto pictureIn = [&](MpvVideoView& view) {
        return [&] {
            view.repaint();
            const QImage& frame = view.lastFrame();
            if (frame.isNull()) return false;
            for (int y = 0; y < frame.height(); y += 9)
                for (int x = 0; x < frame.width(); x += 9)
                    if (qGray(frame.pixel(x, y)) > 40) return true;
            return false;
        };
    };
    std::unique_ptr<MpvVideoView> first(controller.createView());
    first->resize(320, 180);
    first->show();
    player.play();
    EXPECT_TRUE(waitUntil(pictureIn(*first), 8000));
    std::unique_ptr<MpvVideoView> second(controller.createView());
    second->resize(320, 180);
    second->show();
    player.seek(milliseconds(0));
    player.play();
    EXPECT_TRUE(waitUntil(pictureIn(*second), 8000));
    second->release();
    qunsetenv("ALSA_CONFIG_PATH");
}

}  // namespace
}  // namespace platform::media
