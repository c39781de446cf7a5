#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/media/mpv_player.h"
#include "platform/media/mpv_video_controller.h"
#include "platform/state/make_family.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace app::media {

// A member's player and the controller that draws its picture. Both belong
// to the member and go when it is disposed: views use them, never free them.
struct MediaPlayerHandle {
    platform::media::MediaPlayer* player = nullptr;
    platform::media::MpvVideoController* video = nullptr;

    friend bool operator==(const MediaPlayerHandle&, const MediaPlayerHandle&) = default;
};

// The engine settings every new player gets (tests choose null outputs).
void setPlayerSettings(platform::media::MpvSettings settings);
// Players made by members and not yet disposed.
[[nodiscard]] int livePlayerCount();

// One member's body: a player registered for disposal with the member, its
// video controller, and the address opened paused.
[[nodiscard]] QCoro::Task<MediaPlayerHandle> createPlayer(platform::state::Ref& ref, QString address);

// One player per media address, shared by every view that watches it and
// disposed when the last one leaves.
inline const auto playerProvider = platform::state::family<QString>(
    QStringLiteral("playerProvider"),
    [](platform::state::Ref& ref, const QString& address) { return createPlayer(ref, address); },
    app::state::catalogueOptions("playerProvider"));

}  // namespace app::media
