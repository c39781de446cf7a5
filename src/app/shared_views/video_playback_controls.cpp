/*
 * Lays a start button and a bottom strip with play/pause and a seek bar over a video, and keeps
 * them in step with a media player. The player's signals update the stored position, duration and
 * playing state, and refresh() turns these into what is shown. Clicks and drags go the other way,
 * to the player or the onPlay callback, and don't change the stored state themselves. When the
 * player is swapped, the old subscriptions must go before the new ones are made.
 */
#include "app/shared_views/video_playback_controls.h"

#include "app/shared_views/video_layer_fill.h"

#include "platform/ui/animation.h"
#include "platform/ui/icons.h"
#include "platform/ui/slider.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace app::shared_views {

namespace ui = platform::ui;

// No value means the length is unknown, which also rules out a division by zero. At 30 s of 120 s
// the result is 0.25; a position past the end gives 1.
std::optional<double> seekBarValue(milliseconds position, milliseconds duration) {
    if (duration.count() < 1) {
        return std::nullopt;
    }
    return std::clamp(static_cast<double>(position.count()) / static_cast<double>(duration.count()), 0.0, 1.0);
}

// The inverse of seekBarValue, rounded to the nearest millisecond: 0.25 of 120000 ms is 30000 ms.
milliseconds seekTargetOf(milliseconds duration, double value) {
    return milliseconds(std::llround(static_cast<double>(duration.count()) * value));
}

namespace {

// A white glyph over video, optionally on a black disc at 54 % opacity.
class OverlayIconButton : public QAbstractButton {
public:
    OverlayIconButton(QString icon, qreal iconSize, bool disc, QWidget* parent = nullptr)
        : QAbstractButton(parent), icon_(std::move(icon)), iconSize_(iconSize), disc_(disc) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        // The disc needs the wider margin: a 56 icon with a disc gives 80 x 80, a 24 icon without
        // one 32 x 32.
        const int side = qRound(disc ? iconSize + 24 : iconSize + 8);
        setFixedSize(side, side);
    }
    void setIcon(const QString& icon) {
        icon_ = icon;
        update();
    }
    [[nodiscard]] const QString& iconName() const { return icon_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (disc_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.54)));
            painter.drawEllipse(QRectF(rect()));
        }
        ui::paintIcon(painter, QRectF(rect()), icon_, Qt::white, iconSize_);
    }

private:
    QString icon_;
    qreal iconSize_;
    bool disc_;
};

}  // namespace

VideoPlaybackControls::VideoPlaybackControls(platform::media::MediaPlayer* player, bool showStartButton,
                                             std::function<void()> onPlay, QWidget* parent)
    : Themed<QWidget>(parent),
      player_(player),
      showStartButton_(showStartButton),
      onPlay_(std::move(onPlay)),
      startButton_(new OverlayIconButton(QStringLiteral("play_circle"), 56, true, this)),
      strip_(new VideoLayerFill(QColor(0, 0, 0, 138), this)),
      playPause_(new OverlayIconButton(ui::icons::playArrow, 24, false)),
      seekBar_(new ui::Slider()) {
    setObjectName(QStringLiteral("video-playback-controls"));
    startButton_->setObjectName(QStringLiteral("video-start-button"));
    playPause_->setObjectName(QStringLiteral("video-play-pause-button"));
    seekBar_->setObjectName(QStringLiteral("video-seek-bar"));
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    // Both widgets were made without a parent; adding them to this layout makes them children of
    // the strip.
    row->addWidget(playPause_);
    row->addWidget(seekBar_, 1);
    seekBar_->setRange(0, 1);
    connect(startButton_, &QAbstractButton::clicked, this, [this]() {
        if (onPlay_) onPlay_();
    });
    connect(playPause_, &QAbstractButton::clicked, this, [this]() { playOrPause(); });
    // Values are ignored while no duration is known, as there is nothing to take a fraction of.
    connect(seekBar_, &ui::Slider::valueChanged, this, [this](double value) {
        if (player_ && seekBarValue(position_, duration_)) {
            player_->seek(seekTargetOf(duration_, value));
        }
    });
    subscribe();
    refresh();
}

// Disconnects while the members still exist, since the handlers use them and the player may live
// on.
VideoPlaybackControls::~VideoPlaybackControls() { unsubscribe(); }

// The early return keeps the existing subscriptions when the same player is set again.
void VideoPlaybackControls::setPlayer(platform::media::MediaPlayer* player) {
    if (player == player_) {
        return;
    }
    unsubscribe();
    player_ = player;
    subscribe();
    refresh();
}

void VideoPlaybackControls::setShowStartButton(bool show) {
    showStartButton_ = show;
    refresh();
}

void VideoPlaybackControls::subscribe() {
    using platform::media::MediaPlayer;
    if (!player_) {
        return;
    }
    auto* player = player_.data();
    // The engine reports a value once, when it changes: a player shared with
    // an earlier view, or one whose media opened before these controls were
    // made, has already told its duration (and maybe started). Its current
    // state is where the controls start.
    position_ = player->position();
    duration_ = player->duration();
    playing_ = player->isPlaying();
    subscriptions_.push_back(connect(player, &MediaPlayer::positionChanged, this, [this](milliseconds position) {
        position_ = position;
        refresh();
    }));
    subscriptions_.push_back(connect(player, &MediaPlayer::durationChanged, this, [this](milliseconds duration) {
        duration_ = duration;
        refresh();
    }));
    subscriptions_.push_back(connect(player, &MediaPlayer::playingChanged, this, [this](bool playing) {
        playing_ = playing;
        refresh();
    }));
    // Pausing and rewinding at the end lets the next play start from the beginning. The player
    // pointer is checked again because the handler runs long after subscribing.
    subscriptions_.push_back(connect(player, &MediaPlayer::completedChanged, this, [this](bool completed) {
        if (completed && player_) {
            player_->pause();
            player_->seek(milliseconds(0));
        }
    }));
}

void VideoPlaybackControls::unsubscribe() {
    for (const auto& subscription : subscriptions_) {
        disconnect(subscription);
    }
    subscriptions_.clear();
}

// Starting is left to the owner's callback, and without one a press does nothing. The icon changes
// only when the player reports its new state.
void VideoPlaybackControls::playOrPause() {
    if (!playing_) {
        if (onPlay_) onPlay_();
    } else if (player_) {
        player_->pause();
    }
}

// Works from stored state alone, so it can be called after any change and in any order. The cast
// holds because the constructor makes playPause_ an OverlayIconButton.
void VideoPlaybackControls::refresh() {
    startButton_->setVisible(showStartButton_);
    static_cast<OverlayIconButton*>(playPause_)->setIcon(playing_ ? ui::icons::pause : ui::icons::playArrow);
    const auto value = seekBarValue(position_, duration_);
    seekBar_->setEnabled(value.has_value());
    // Position reports keep coming during a drag and would pull the handle away from the pointer.
    if (!seekBar_->isDragging()) {
        seekBar_->setValue(value.value_or(0));
    }
}

// The start button is centred on the whole area, not on the part above the strip: at 640 x 360 its
// 80 x 80 disc sits at (280, 140). Raising it keeps it on top where a low view makes the two
// overlap.
void VideoPlaybackControls::resizeEvent(QResizeEvent*) {
    startButton_->move((width() - startButton_->width()) / 2, (height() - startButton_->height()) / 2);
    const int stripHeight = strip_->sizeHint().height();
    strip_->setGeometry(0, height() - stripHeight, width(), stripHeight);
    startButton_->raise();
}

// Left empty because the buttons and the strip draw themselves.
void VideoPlaybackControls::paintEvent(QPaintEvent*) {}

}  // namespace app::shared_views
