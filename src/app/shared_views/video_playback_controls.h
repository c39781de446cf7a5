#pragma once

#include "platform/media/media_player.h"
#include "platform/ui/themed.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;

namespace platform::ui {
class Slider;
}  // namespace platform::ui

namespace app::shared_views {

using std::chrono::milliseconds;

// The seek bar's value for a position, or none while the duration is under
// 1 ms (the bar is disabled then). Whole milliseconds, rounded down.
[[nodiscard]] std::optional<double> seekBarValue(milliseconds position, milliseconds duration);
// Where a bar value seeks to: round(duration x value) ms.
[[nodiscard]] milliseconds seekTargetOf(milliseconds duration, double value);

// The overlay controls of a video: a large start button while playback waits
// for the user, and a play/pause button with a seek bar along the bottom.
class VideoPlaybackControls : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    VideoPlaybackControls(platform::media::MediaPlayer* player, bool showStartButton, std::function<void()> onPlay,
                          QWidget* parent = nullptr);
    ~VideoPlaybackControls() override;

    // Another player cancels every update of the old one.
    void setPlayer(platform::media::MediaPlayer* player);
    void setShowStartButton(bool show);
    void setOnPlay(std::function<void()> onPlay) { onPlay_ = std::move(onPlay); }

    [[nodiscard]] milliseconds position() const { return position_; }
    [[nodiscard]] milliseconds duration() const { return duration_; }
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] int subscriptionCount() const { return static_cast<int>(subscriptions_.size()); }
    [[nodiscard]] QAbstractButton* startButton() const { return startButton_; }
    [[nodiscard]] QAbstractButton* playPauseButton() const { return playPause_; }
    [[nodiscard]] platform::ui::Slider* seekBar() const { return seekBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void subscribe();
    void unsubscribe();
    void refresh();
    void playOrPause();

    QPointer<platform::media::MediaPlayer> player_;
    bool showStartButton_;
    std::function<void()> onPlay_;
    milliseconds position_{0};
    milliseconds duration_{0};
    bool playing_ = false;
    std::vector<QMetaObject::Connection> subscriptions_;
    QAbstractButton* startButton_;
    QWidget* strip_;
    QAbstractButton* playPause_;
    platform::ui::Slider* seekBar_;
};

}  // namespace app::shared_views
