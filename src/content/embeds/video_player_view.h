#pragma once

#include "app/media/player_provider.h"
#include "app/shared_views/video_playback_controls.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::state {
class ProviderWatcher;
}

namespace app::shared_views {
class AspectRatioBox;
}

namespace content::embeds {

// The address a video may be played from: a trimmed absolute http(s)
// address with a host, or a "/api/media/" path made absolute against the
// media base. Anything else (a storage reference, a data URI, a file path,
// a device, a relative path without a base) is none: stored content is
// outside input and must not choose what the media engine opens.
[[nodiscard]] std::optional<QString> playableVideoAddress(const QString& address);

// One video at 16:9 over the player shared per address: the status strip
// while the player is made, "视频加载失败" when it fails or the address may
// not be played (then no player is made at all), else the picture with the
// shared controls. The player opens paused; nothing starts by itself. The
// view finds its state container when first shown.
class VideoPlayerView : public QWidget {
    Q_OBJECT

public:
    explicit VideoPlayerView(QString address, QWidget* parent = nullptr);
    ~VideoPlayerView() override;

    [[nodiscard]] const std::optional<QString>& playedAddress() const { return played_; }
    [[nodiscard]] app::shared_views::VideoPlaybackControls* controls() const { return controls_; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return qRound(width * 9.0 / 16.0); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update();
    void showHandle(const app::media::MediaPlayerHandle& handle);
    void showError();

    std::optional<QString> played_;
    app::shared_views::AspectRatioBox* box_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    app::media::MediaPlayerHandle handle_;
    QPointer<app::shared_views::VideoPlaybackControls> controls_;
};

}  // namespace content::embeds
