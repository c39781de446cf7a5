/*
 * Shows one video from a URL inside a box whose child is swapped as the provider's value changes.
 * The watcher calls update, which puts up a loading or error banner, or passes a ready handle to
 * showHandle to build the picture and control layers. The first set of layers also schedules one
 * automatic start. Automatic and tapped starts both go through startPreview, whose target reports
 * back whether the start button must show.
 */
#include "app/shared_views/help_video_player.h"

#include "app/shared_views/media_preview_playback.h"
#include "app/shared_views/screen_awake.h"
#include "app/shared_views/status_banner.h"
#include "app/shared_views/video_layer_fill.h"
#include "app/shared_views/video_playback_controls.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/media/mpv_video_controller.h"
#include "platform/state/provider_watcher.h"

#include <QGuiApplication>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app::shared_views {

HelpVideoPlayer::HelpVideoPlayer(QString url, platform::state::Container& container, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), box_(new AspectRatioBox(nullptr, 8)), awake_(new ScreenAwake(this)) {
    setObjectName(QStringLiteral("help-video-player"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box_);
    // A blank address ends construction here, so watcher_ stays null and update is not wired to
    // anything.
    if (url_.trimmed().isEmpty()) {
        box_->setChild(new StatusBanner(AppVideoPlaceholderMode::neutral, QStringLiteral("视频地址为空"), true));
        return;
    }
    watcher_ = new platform::state::ProviderWatcher(this, container, [this]() { update(); });
    watcher_->refresh();
    // The video does not resume by itself once the application is back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        // handle_ is read when the signal arrives, so the pause reaches the current player and not
        // the one present at construction.
        if (appState != Qt::ApplicationActive && handle_.player != nullptr) {
            handle_.player->pause();
        }
    });
}

HelpVideoPlayer::~HelpVideoPlayer() = default;

void HelpVideoPlayer::update() {
    const auto value = watcher_->watch(app::media::playerProvider(url_));
    // A value is tested first, so it wins over an error carried by the same result.
    if (value.hasValue()) {
        showHandle(value.value());
        return;
    }
    // The old controls leave with the box's child, so the pointer is cleared before the swap. The
    // null also makes showHandle rebuild the layers if an equal handle comes back.
    handle_ = {};
    controls_ = nullptr;
    awake_->release();
    if (value.hasError()) {
        box_->setChild(new StatusBanner(AppVideoPlaceholderMode::error, QStringLiteral("视频加载失败"), true));
    } else {
        box_->setChild(new StatusBanner(AppVideoPlaceholderMode::loading, std::nullopt, true));
    }
}

void HelpVideoPlayer::showHandle(const app::media::MediaPlayerHandle& handle) {
    // An unchanged handle keeps its layers. After a drawing failure controls_ is null, so the same
    // handle is tried again.
    if (handle == handle_ && controls_ != nullptr) {
        return;
    }
    handle_ = handle;
    // Through OpenGL, else libmpv's software renderer; when neither can
    // draw, the failure shows instead of a black box.
    platform::media::MpvVideoView* view = handle.video != nullptr ? handle.video->createView() : nullptr;
    if (view != nullptr && !view->canShowPicture()) {
        delete view;
        controls_ = nullptr;
        box_->setChild(new StatusBanner(AppVideoPlaceholderMode::error, QStringLiteral("视频加载失败"), true));
        return;
    }
    if (!state_.autoplayScheduled) {
        // Set when scheduling and not when playing, so a second handle arriving before the frame
        // ends adds no second start.
        state_.autoplayScheduled = true;
        platform::async::addPostFrameCallback([guard = QPointer<HelpVideoPlayer>(this)]() {
            if (guard) guard->startPreview(false);
        });
    }
    auto* layers = new QWidget();
    auto* stack = new QStackedLayout(layers);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* surface = new VideoLayerFill(Qt::black);
    surface->setObjectName(QStringLiteral("help-video-surface"));
    auto* surfaceColumn = new QVBoxLayout(surface);
    surfaceColumn->setContentsMargins(0, 0, 0, 0);
    if (view != nullptr) {
        surfaceColumn->addWidget(view);
    }
    // New controls take over the remembered button state. A tap forces the start, while the
    // automatic one passes false.
    controls_ = new VideoPlaybackControls(handle.player, state_.showStartButton, [this]() { startPreview(true); });
    stack->addWidget(surface);
    stack->addWidget(controls_);
    controls_->raise();
    box_->setChild(layers);
    if (handle.player != nullptr) {
        // With the controls as context, the connection ends when they are destroyed.
        connect(handle.player, &platform::media::MediaPlayer::playingChanged, controls_, [this](bool playing) {
            if (playing) {
                awake_->hold();
            } else {
                awake_->release();
            }
        });
    }
}

void HelpVideoPlayer::setShowStartButton(bool show) {
    if (state_.showStartButton == show) {
        return;
    }
    state_.showStartButton = show;
    if (controls_ != nullptr) {
        controls_->setShowStartButton(show);
    }
}

void HelpVideoPlayer::startPreview(bool forced) {
    // The detached start may outlast this widget, so its callbacks go through the guard: the
    // button then reads as hidden and changes to it are dropped.
    const QPointer<HelpVideoPlayer> guard(this);
    MediaPreviewTarget target{
        QPointer<QObject>(guard.data()), [guard]() { return guard && guard->state_.showStartButton; },
        [guard](bool show) {
            if (guard) guard->setShowStartButton(show);
        }};
    platform::async::startDetached(startMediaPreviewPlayback(std::move(target), handle_.player, forced),
                                   QStringLiteral("HelpVideoPlayer.startMediaPreviewPlayback"));
}

}  // namespace app::shared_views
