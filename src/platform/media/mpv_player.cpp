#include "platform/media/mpv_player.h"

#include "platform/media/media_error.h"
#include "platform/async/completion.h"

#include <QMetaObject>
#include <QPointer>

#include "platform/media/mpv_library.h"

#include <clocale>
#include <cmath>
#include <utility>

namespace platform::media {

namespace {

// Options that keep the engine from reading or running anything of its own
// accord. A failure to set one of these is a failure to create the player.
constexpr std::pair<const char*, const char*> kLockedDown[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"load-unsafe-playlists", "no"},
    {"access-references", "no"},
    {"demuxer-lavf-o", "protocol_whitelist=[http,https,tcp,tls]"},
    {"keep-open", "yes"},
    {"idle", "yes"},
};

constexpr quint64 kObservePosition = 1;
constexpr quint64 kObserveDuration = 2;
constexpr quint64 kObservePause = 3;
constexpr quint64 kObserveEof = 4;

void setOption(mpv_handle* mpv, const char* name, const QByteArray& value) {
    if (const int status = mpvLibrary().set_option_string(mpv, name, value.constData()); status < 0)
        throw MediaError(QStringLiteral("cannot set %1: %2")
                             .arg(QString::fromLatin1(name), QString::fromLatin1(mpvLibrary().error_string(status))));
}

milliseconds seconds(double value) { return milliseconds(std::llround(value * 1000.0)); }

}  // namespace

// Shared with the waiting open(), so that it can finish after the player is
// gone.
struct MpvPlayer::PendingOpen {
    quint64 request = 0;
    QString error;
    platform::async::Completion done;
};

bool isPlayableAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

MpvPlayer::MpvPlayer(const MpvSettings& settings, QObject* parent) : MediaPlayer(parent) {
    // libmpv refuses to start unless numbers are read the C way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpvLibrary().create();
    if (mpv_ == nullptr) throw MediaError(QStringLiteral("the media engine could not be created"));
    try {
        for (const auto& [name, value] : kLockedDown) setOption(mpv_, name, value);
        setOption(mpv_, "vo", settings.videoOutput.toUtf8());
        if (!settings.audioOutput.isEmpty()) setOption(mpv_, "ao", settings.audioOutput.toUtf8());
        // A machine without a sound device still shows the picture.
        setOption(mpv_, "audio-fallback-to-null", "yes");
        if (const int status = mpvLibrary().initialize(mpv_); status < 0)
            throw MediaError(QString::fromLatin1(mpvLibrary().error_string(status)));
    } catch (...) {
        mpvLibrary().terminate_destroy(std::exchange(mpv_, nullptr));
        throw;
    }
    mpvLibrary().observe_property(mpv_, kObservePosition, "time-pos", MPV_FORMAT_DOUBLE);
    mpvLibrary().observe_property(mpv_, kObserveDuration, "duration", MPV_FORMAT_DOUBLE);
    mpvLibrary().observe_property(mpv_, kObservePause, "pause", MPV_FORMAT_FLAG);
    mpvLibrary().observe_property(mpv_, kObserveEof, "eof-reached", MPV_FORMAT_FLAG);
    // Called on the engine's thread: only post, and let the UI thread drain.
    mpvLibrary().set_wakeup_callback(
        mpv_,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvPlayer*>(self), &MpvPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
}

MpvPlayer::~MpvPlayer() {
    // libmpv holds its wakeup lock while calling back, so once this returns
    // no callback can post to this object any more.
    mpvLibrary().set_wakeup_callback(mpv_, nullptr, nullptr);
    // An open still waiting ends with a failure instead of never.
    settleOpen(QStringLiteral("the player was disposed"));
    mpvLibrary().terminate_destroy(mpv_);
}

QCoro::Task<> MpvPlayer::open(QUrl url) {
    if (!isPlayableAddress(url))
        throw MediaError(QStringLiteral("only http and https media can be played"));
    settleOpen(QStringLiteral("replaced by a later open"));
    auto pending = std::make_shared<PendingOpen>();
    pending->request = ++openRequest_;
    pending_ = pending;
    setFlag("pause", true);
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    opened_ = address;
    const char* command[] = {"loadfile", address.constData(), "replace", nullptr};
    if (const int status = mpvLibrary().command_async(mpv_, pending->request, command); status < 0) {
        pending_.reset();
        throw MediaError(QString::fromLatin1(mpvLibrary().error_string(status)));
    }
    // `this` may be gone when the wait ends; only the shared state is used.
    co_await pending->done.wait();
    if (!pending->error.isEmpty()) throw MediaError(pending->error);
}

void MpvPlayer::settleOpen(const QString& error) {
    const auto pending = std::exchange(pending_, nullptr);
    if (!pending) return;
    pending->error = error;
    pending->done.complete();
}

// A file whose video went with its render context has ended; it is loaded
// again from the start, keeping the pause state, so that the new context
// draws it. A load still on its way takes the new context by itself.
void MpvPlayer::restoreVideo() {
    if (mpv_ == nullptr || opened_.isEmpty() || pending_) return;
    const char* command[] = {"loadfile", opened_.constData(), "replace", nullptr};
    mpvLibrary().command_async(mpv_, 0, command);
}

void MpvPlayer::play() {
    if (completed_) seek(milliseconds(0));
    setFlag("pause", false);
}

void MpvPlayer::pause() { setFlag("pause", true); }

void MpvPlayer::seek(milliseconds position) {
    const QByteArray target = QByteArray::number(static_cast<double>(position.count()) / 1000.0, 'f', 3);
    const char* command[] = {"seek", target.constData(), "absolute", nullptr};
    mpvLibrary().command_async(mpv_, 0, command);
}

void MpvPlayer::setVolume(double volume) {
    double value = std::clamp(volume, 0.0, 100.0);
    mpvLibrary().set_property_async(mpv_, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::setFlag(const char* name, bool value) {
    int flag = value ? 1 : 0;
    mpvLibrary().set_property(mpv_, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::drainEvents() {
    while (mpv_ != nullptr) {
        const mpv_event* event = mpvLibrary().wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        QPointer guard(this);
        handle(*event);
        if (!guard) return;
    }
}

void MpvPlayer::handle(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (pending_ && event.reply_userdata == pending_->request && event.error < 0)
            settleOpen(QString::fromLatin1(mpvLibrary().error_string(event.error)));
        return;
    case MPV_EVENT_FILE_LOADED:
        settleOpen(QString());
        return;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            settleOpen(QString::fromLatin1(mpvLibrary().error_string(end->error)));
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (property->format == MPV_FORMAT_DOUBLE) {
            const milliseconds value = seconds(*static_cast<const double*>(property->data));
            if (event.reply_userdata == kObservePosition && value != position_) {
                position_ = value;
                emit positionChanged(value);
            } else if (event.reply_userdata == kObserveDuration && value != duration_) {
                duration_ = value;
                emit durationChanged(value);
            }
        } else if (property->format == MPV_FORMAT_FLAG) {
            const bool flag = *static_cast<const int*>(property->data) != 0;
            if (event.reply_userdata == kObservePause) {
                paused_ = flag;
            } else if (event.reply_userdata == kObserveEof && flag != completed_) {
                emit completedChanged(completed_ = flag);
            }
            // At the end the engine may report the end before it pauses.
            if (const bool playing = !paused_ && !completed_; playing != playing_)
                emit playingChanged(playing_ = playing);
        }
        return;
    }
    default:
        return;
    }
}

}  // namespace platform::media
