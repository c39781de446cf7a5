#pragma once

#include "platform/media/media_player.h"

#include <QString>

#include <memory>

struct mpv_handle;
struct mpv_event;

namespace platform::media {

// How players are made. Views render through libmpv's render interface;
// tests use the null outputs.
struct MpvSettings {
    QString videoOutput = QStringLiteral("libmpv");
    QString audioOutput;  // empty: the engine's default
};

// A libmpv player fed addresses that come from the server. It is made with
// no configuration files, scripts, user scripts, youtube-dl helper or input
// bindings, and its demuxer may only speak http(s): a served playlist cannot
// send it to local files or other protocols.
class MpvPlayer final : public MediaPlayer {
    Q_OBJECT

public:
    explicit MpvPlayer(const MpvSettings& settings = {}, QObject* parent = nullptr);
    ~MpvPlayer() override;

    [[nodiscard]] milliseconds position() const override { return position_; }
    [[nodiscard]] milliseconds duration() const override { return duration_; }
    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] bool isCompleted() const override { return completed_; }

    [[nodiscard]] QCoro::Task<> open(QUrl url) override;
    void play() override;
    void pause() override;
    void seek(milliseconds position) override;
    void setVolume(double volume) override;

    // The engine's handle, for the video controller's render context.
    [[nodiscard]] mpv_handle* handle() const { return mpv_; }
    // Loads the opened address again for a new render context: the engine
    // ends a file whose render context is freed (the controller's standby
    // one, or a replaced view's), so each new context asks for it.
    void restoreVideo();

private:
    struct PendingOpen;

    // Ends the open that is waiting, if any: an empty error means accepted.
    void settleOpen(const QString& error);

    void drainEvents();
    void handle(const mpv_event& event);
    void setFlag(const char* name, bool value);

    mpv_handle* mpv_ = nullptr;
    milliseconds position_{0};
    milliseconds duration_{0};
    bool paused_ = true;
    bool playing_ = false;
    bool completed_ = false;
    std::shared_ptr<PendingOpen> pending_;
    quint64 openRequest_ = 0;
    // The address last opened, for loading it again.
    QByteArray opened_;
};

// Whether an address may be handed to the engine: http or https with a host.
[[nodiscard]] bool isPlayableAddress(const QUrl& url);

}  // namespace platform::media
