/*
 * Starts a player for a preview and, a quarter of a second later, settles whether the view offers
 * its start button. View and player are held weakly.
 */
#include "app/shared_views/media_preview_playback.h"

#include "platform/async/clock.h"
#include "platform/core/failure.h"

namespace app::shared_views {

using namespace std::chrono_literals;

QCoro::Task<> startMediaPreviewPlayback(MediaPreviewTarget target, QPointer<platform::media::MediaPlayer> player,
                                        bool forced) {
    // `target` is a by-value parameter, so it lives in the coroutine frame and this reference
    // stays good across the wait.
    const auto stillShown = [&target]() { return !target.view.isNull(); };
    bool failed = false;
    try {
        if (!stillShown()) {
            co_return;
        }
        if (!player) {
            throw platform::StateError(QStringLiteral("The player is gone."));
        }
        player->setVolume(100);
        player->play();
        co_await platform::async::sleepFor(250ms);
        // Either object may have been destroyed during the wait, so both checks are made again.
        if (!stillShown()) {
            co_return;
        }
        if (!player) {
            throw platform::StateError(QStringLiteral("The player is gone."));
        }
        if (!player->isPlaying()) {
            target.setShowStartButton(true);
        } else if (forced || target.showStartButton()) {
            target.setShowStartButton(false);
        }
    } catch (...) {
        failed = true;
    }
    if (failed && stillShown()) {
        target.setShowStartButton(true);
    }
}

}  // namespace app::shared_views
