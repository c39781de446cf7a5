#pragma once

#include "platform/media/media_player.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

namespace app::shared_views {

// The view that asks for a preview start: gone once `view` is, and its
// start-button flag read and written through the two functions.
struct MediaPreviewTarget {
    QPointer<QObject> view;
    std::function<bool()> showStartButton;
    std::function<void(bool)> setShowStartButton;
};

// Volume 100, play, wait 250 ms, then show the start button when the player
// is not playing, or hide it when it plays and the start was forced or the
// button is shown. Any failure shows the button. Nothing touches the view
// once it is gone.
QCoro::Task<> startMediaPreviewPlayback(MediaPreviewTarget target, QPointer<platform::media::MediaPlayer> player,
                                        bool forced = false);

}  // namespace app::shared_views
