#include "app/media/player_provider.h"

#include <QUrl>

#include <memory>

namespace app::media {

namespace {

platform::media::MpvSettings& settings() {
    static platform::media::MpvSettings current;
    return current;
}

int& live() {
    static int count = 0;
    return count;
}

// What the member owns; the controller goes before its player.
struct OwnedPlayer {
    std::unique_ptr<platform::media::MpvPlayer> player;
    std::unique_ptr<platform::media::MpvVideoController> video;

    void dispose() {
        video.reset();
        if (player) --live();
        player.reset();
    }
};

}  // namespace

void setPlayerSettings(platform::media::MpvSettings replacement) { settings() = std::move(replacement); }

int livePlayerCount() { return live(); }

QCoro::Task<MediaPlayerHandle> createPlayer(platform::state::Ref& ref, QString address) {
    auto owned = std::make_shared<OwnedPlayer>();
    owned->player = std::make_unique<platform::media::MpvPlayer>(settings());
    ++live();
    // Registered before opening, so that a member left while it opens still
    // frees its player (and the open then fails into nobody).
    ref.onDispose([owned] { owned->dispose(); });
    owned->video = std::make_unique<platform::media::MpvVideoController>(*owned->player);
    const MediaPlayerHandle handle{owned->player.get(), owned->video.get()};
    co_await handle.player->open(QUrl(address.trimmed(), QUrl::StrictMode));
    co_return handle;
}

}  // namespace app::media
