/*
 * Shows one video, going from an address to a player to a picture with controls. The constructor
 * decides whether the address may be played and leaves played_ empty if not; the first show event
 * that finds a state container creates the watcher, which drives update() from then on. That picks
 * the loading banner, the error banner or showHandle(), and each sets the box's child. handle_ and
 * controls_ describe the layers on display, so putting a banner in their place resets both.
 */
#include "content/embeds/video_player_view.h"

#include "app/dialogs/provider_scope.h"
#include "app/shared_views/status_banner.h"
#include "app/shared_views/video_layer_fill.h"
#include "app/shared_views/video_playback_controls.h"
#include "content/format/media_references.h"
#include "platform/core/failure.h"
#include "platform/media/media_player.h"
#include "platform/media/mpv_video_controller.h"
#include "platform/state/provider_watcher.h"

#include <QDebug>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace content::embeds {

namespace shared = app::shared_views;

std::optional<QString> playableVideoAddress(const QString& address) {
    const auto absolute = content::format::absoluteMediaUrl(address);
    if (!absolute) return std::nullopt;
    const QUrl url(*absolute, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    return *absolute;
}

VideoPlayerView::VideoPlayerView(QString address, QWidget* parent)
    : QWidget(parent), box_(new shared::AspectRatioBox(nullptr, 8)) {
    setObjectName(QStringLiteral("video-player-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box_);
    // A blank address is not an error: it gets the neutral banner, and with played_ unset
    // showEvent never makes a watcher.
    if (address.trimmed().isEmpty()) {
        box_->setChild(new shared::StatusBanner(shared::AppVideoPlaceholderMode::neutral, QStringLiteral("视频地址为空"), true));
        return;
    }
    played_ = playableVideoAddress(address);
    if (!played_) {
        showError();
        return;
    }
    box_->setChild(new shared::StatusBanner(shared::AppVideoPlaceholderMode::loading, std::nullopt, true));
}

VideoPlayerView::~VideoPlayerView() = default;

void VideoPlayerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events repeat, so an existing watcher ends the work here. When no container is found
    // nothing is kept, and the next show event tries again.
    if (watcher_ != nullptr || !played_) return;
    auto* container = app::dialogs::ProviderScope::containerOf(this);
    if (container == nullptr) return;
    watcher_ = new platform::state::ProviderWatcher(this, *container, [this] { update(); });
    watcher_->refresh();
}

void VideoPlayerView::showError() {
    handle_ = {};
    controls_ = nullptr;
    box_->setChild(new shared::StatusBanner(shared::AppVideoPlaceholderMode::error, QStringLiteral("视频加载失败"), true));
}

// Hides QWidget::update(): a bare update() in this class picks the content instead of scheduling a
// repaint. It needs both watcher_ and played_, which showEvent has checked or set before it can
// run.
void VideoPlayerView::update() {
    const auto value = watcher_->watch(app::media::playerProvider(*played_));
    if (value.hasValue()) {
        showHandle(value.value());
        return;
    }
    if (value.hasError()) {
        // One line, without the address (a signed one carries its signature).
        QString reason = QStringLiteral("unknown failure");
        try {
            std::rethrow_exception(value.error());
        } catch (const platform::Failure& failure) {
            reason = failure.toString();
        } catch (const std::exception& failure) {
            reason = QString::fromUtf8(failure.what());
        } catch (...) {
        }
        qWarning().noquote() << QStringLiteral("[VideoPlayerView] the player failed: ") + reason;
        showError();
        return;
    }
    handle_ = {};
    controls_ = nullptr;
    box_->setChild(new shared::StatusBanner(shared::AppVideoPlaceholderMode::loading, std::nullopt, true));
}

void VideoPlayerView::showHandle(const app::media::MediaPlayerHandle& handle) {
    // The same handle reported again keeps the current layers instead of rebuilding them.
    // controls_ is a QPointer, so it turns null if the controls were destroyed, and the layers are
    // then built anew.
    if (handle == handle_ && controls_) return;
    handle_ = handle;
    // Through OpenGL, else libmpv's software renderer; when neither can
    // draw, the failure shows instead of a black box.
    platform::media::MpvVideoView* view = handle.video != nullptr ? handle.video->createView() : nullptr;
    if (view != nullptr && !view->canShowPicture()) {
        // The view is in no layout yet, so it is deleted by hand. showError() also clears the
        // handle stored above, which lets a later update try again.
        delete view;
        qWarning().noquote() << QStringLiteral("[VideoPlayerView] no renderer can draw the picture here");
        showError();
        return;
    }
    auto* layers = new QWidget();
    auto* stack = new QStackedLayout(layers);
    // StackAll keeps both layers visible; the default StackOne would show either the picture or
    // the controls.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* surface = new shared::VideoLayerFill(Qt::black);
    surface->setObjectName(QStringLiteral("video-player-surface"));
    auto* surfaceColumn = new QVBoxLayout(surface);
    surfaceColumn->setContentsMargins(0, 0, 0, 0);
    if (view != nullptr) surfaceColumn->addWidget(view);
    auto* player = handle.player;
    const bool playing = player != nullptr && player->isPlaying();
    // The controls are also the context object of the connection below, so it ends with them even
    // if the player lives on.
    controls_ = new shared::VideoPlaybackControls(player, !playing, [player] {
        if (player != nullptr) player->play();
    });
    // The start button waits for the reader: it goes while the video plays
    // and comes back once it is paused or has ended.
    if (player != nullptr)
        connect(player, &platform::media::MediaPlayer::playingChanged, controls_,
                [controls = controls_](bool now) { controls->setShowStartButton(!now); });
    stack->addWidget(surface);
    stack->addWidget(controls_);
    controls_->raise();
    box_->setChild(layers);
}

}  // namespace content::embeds
