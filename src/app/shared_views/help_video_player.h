#pragma once

#include "app/media/player_provider.h"
#include "platform/state/async_value.h"

#include <QPointer>
#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace app::shared_views {

class AspectRatioBox;
class ScreenAwake;
class VideoPlaybackControls;

struct HelpVideoPlayerState {
    bool autoplayScheduled = false;
    bool showStartButton = false;
};

// One help video at 16:9 with the shared controls. It starts playback by
// itself once, on the first frame that has a player, and offers the start
// button when that start is refused.
class HelpVideoPlayer : public QWidget {
    Q_OBJECT

public:
    HelpVideoPlayer(QString url, platform::state::Container& container, QWidget* parent = nullptr);
    ~HelpVideoPlayer() override;

    [[nodiscard]] const HelpVideoPlayerState& state() const { return state_; }
    [[nodiscard]] VideoPlaybackControls* controls() const { return controls_; }
    [[nodiscard]] platform::media::MediaPlayer* player() const { return handle_.player; }
    [[nodiscard]] ScreenAwake* screenAwake() const { return awake_; }

private:
    void update();
    void showHandle(const app::media::MediaPlayerHandle& handle);
    void setShowStartButton(bool show);
    void startPreview(bool forced);

    QString url_;
    HelpVideoPlayerState state_;
    AspectRatioBox* box_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    app::media::MediaPlayerHandle handle_;
    VideoPlaybackControls* controls_ = nullptr;
    ScreenAwake* awake_;
};

}  // namespace app::shared_views
