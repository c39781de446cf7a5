/*
 * Checks the lifetime of the media players behind playerProvider: one per address, shared by its
 * watchers and freed when the last one leaves or the container is disposed. Each test listens
 * through a Container, lets waitUntil run events and microtasks until the local server or the
 * player has got far enough, and then reads livePlayerCount. Closing a watcher is followed by a
 * drain before the count is read, as disposal may wait in the microtask queue. A separate test
 * covers the stored media base address.
 */
#include "app/media/media_base_url.h"
#include "app/media/player_provider.h"
#include "app/updater/package_server.h"
#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/media/media_error.h"
#include "platform/state/container.h"
#include "platform/state/future_provider.h"
#include "platform/media/wav_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace app::media {
namespace {

using platform::state::AsyncValue;
using platform::state::Container;

// The condition is evaluated once more after the loop, so one that comes true in the last pass
// still counts, and it must bear being called repeatedly. A condition that is always false turns
// this into a plain wait of limitMs.
bool waitUntil(const std::function<bool()>& condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        platform::async::drainMicrotasks();
    }
    return condition();
}

class PlayerProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPlayerSettings({QStringLiteral("null"), QStringLiteral("null")});
        server.serve("/clip.wav", 200, platform::media::testing::wavFile(300));
    }
    // Runs after the test's own container and watchers are gone; the drain lets disposals still
    // queued finish first, so any player left now is a leak.
    void TearDown() override {
        platform::async::drainMicrotasks();
        EXPECT_EQ(livePlayerCount(), 0);
    }

    // GoogleTest builds a new fixture for each test, so the requests counted belong to that test
    // alone.
    app::updater::testing::PackageServer server;
};

TEST_F(PlayerProviderTest, TwoWatchersShareOnePlayerDisposedOnceAfterBoth) {
    const QString address = server.url("/clip.wav").toString();
    EXPECT_EQ(playerProvider(address).toString(), QStringLiteral("playerProvider(") + address + u')');
    Container container;
    std::vector<MediaPlayerHandle> seen;
    const auto record = [&](const AsyncValue<MediaPlayerHandle>& value) {
        if (value.hasValue()) seen.push_back(value.value());
    };
    // Each call builds its provider anew; the equal address is what makes both watchers meet at
    // one player.
    auto first = container.listen(playerProvider(address), record);
    auto second = container.listen(playerProvider(address), record);
    ASSERT_TRUE(waitUntil([&] { return container.read(playerProvider(address)).hasValue(); }));
    EXPECT_EQ(livePlayerCount(), 1);
    const auto handle = container.read(playerProvider(address)).value();
    EXPECT_FALSE(handle.player->isPlaying());
    for (const auto& h : seen) EXPECT_EQ(h, handle);

    first.close();
    // Without this drain the next check would prove little, since a player wrongly marked for
    // disposal might still be waiting in the queue.
    platform::async::drainMicrotasks();
    EXPECT_EQ(livePlayerCount(), 1);
    second.close();
    platform::async::drainMicrotasks();
    EXPECT_EQ(livePlayerCount(), 0);
}

TEST_F(PlayerProviderTest, LeavingWhileOpeningStillDisposes) {
    Container container;
    auto watcher = container.listen(playerProvider(server.url("/stalls.wav").toString()),
                                    [](const AsyncValue<MediaPlayerHandle>&) {});
    // Leaves only once the server has seen a request, so the opening is truly under way; the
    // player is already counted by then.
    ASSERT_TRUE(waitUntil([&] { return server.requests > 0; }));
    EXPECT_EQ(livePlayerCount(), 1);
    watcher.close();
    platform::async::drainMicrotasks();
    EXPECT_EQ(livePlayerCount(), 0);
    waitUntil([] { return false; }, 100);  // the failed open lands in nobody
}

// A replaced root container is disposed whole: players open and opening go
// once, and a build still loading lands in no one.
TEST_F(PlayerProviderTest, DisposingTheContainerFreesOpenAndOpeningPlayersOnce) {
    // Declared before the container and the provider, so it outlives both: the slow build holds it
    // by reference and is still waiting on it when the container goes.
    platform::async::Completion late;
    const platform::state::FutureProvider<int> slowProvider{
        QStringLiteral("slowProvider"), [&late](platform::state::Ref&) -> QCoro::Task<int> {
            co_await late.wait();
            co_return 7;
        }};
    auto container = std::make_unique<Container>();
    const QString open = server.url("/clip.wav").toString();
    auto watchOpen = container->listen(playerProvider(open), [](const AsyncValue<MediaPlayerHandle>&) {});
    auto watchOpening = container->listen(playerProvider(server.url("/stalls.wav").toString()),
                                          [](const AsyncValue<MediaPlayerHandle>&) {});
    auto watchSlow = container->listen(slowProvider, [](const AsyncValue<int>&) {});
    ASSERT_TRUE(waitUntil([&] { return container->read(playerProvider(open)).hasValue() && server.requests > 1; }));
    EXPECT_EQ(livePlayerCount(), 2);
    // No drain follows, so disposing the container has to free the open and the opening player at
    // once. The watchers are closed only afterwards, which must do no harm.
    container->dispose();
    EXPECT_EQ(livePlayerCount(), 0);
    watchOpen.close();
    watchOpening.close();
    watchSlow.close();
    container.reset();
    // The slow build resumes only now, with its container already destroyed, and its 7 must reach
    // nobody.
    late.complete();
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(livePlayerCount(), 0);
}

TEST_F(PlayerProviderTest, AnAddressThatIsNotWebMediaIsTheMembersFailure) {
    Container container;
    const QString address = QStringLiteral("file:///etc/passwd");
    auto watcher = container.listen(
        playerProvider(address), [](const AsyncValue<MediaPlayerHandle>&) {},
        platform::state::ErrorCallback([](std::exception_ptr) {}));
    ASSERT_TRUE(waitUntil([&] { return container.read(playerProvider(address)).hasError(); }));
    EXPECT_EQ(livePlayerCount(), 1);  // still registered for disposal
    // The count is not checked here; TearDown drains the queue and expects the failed player to be
    // gone.
    watcher.close();
}

TEST(MediaBaseUrlTest, StoresTheTrimmedAddressOrNone) {
    setMediaBaseUrl(QStringLiteral("  http://127.0.0.1:8080/ "));
    EXPECT_EQ(mediaBaseUrl(), QStringLiteral("http://127.0.0.1:8080/"));
    // A blank address clears the stored one, which also leaves none behind for later tests in the
    // process.
    setMediaBaseUrl(QStringLiteral("   "));
    EXPECT_FALSE(mediaBaseUrl());
}

}  // namespace
}  // namespace app::media
