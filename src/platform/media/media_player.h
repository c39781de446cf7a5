#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace platform::media {

using std::chrono::milliseconds;

// One player of the media engine. Its state arrives as change signals (the
// streams views listen to) and can be read at any time.
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual milliseconds position() const = 0;
    [[nodiscard]] virtual milliseconds duration() const = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual bool isCompleted() const = 0;

    // Opens one address as a one-item playlist, positioned on it and
    // paused; finishes once the engine has accepted the media, and throws
    // MediaError when it cannot.
    [[nodiscard]] virtual QCoro::Task<> open(QUrl url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(milliseconds position) = 0;
    // 0 to 100.
    virtual void setVolume(double volume) = 0;

signals:
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void playingChanged(bool playing);
    void completedChanged(bool completed);
};

}  // namespace platform::media
