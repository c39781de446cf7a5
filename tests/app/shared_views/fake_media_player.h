/*
 * Gives view tests a media player without an engine: commands act synchronously, leave their name
 * in a log and announce new state through the player's signals. Tests push state from the engine's
 * side with setPlaying() and report(), which add nothing to that log.
 */
#pragma once

#include "platform/media/media_error.h"
#include "platform/media/media_player.h"

#include <string>
#include <vector>

namespace shared_views_testing {

using std::chrono::milliseconds;

// A player that does what it is told at once; `refusesPlay` keeps it paused
// as a platform that wants a user gesture would; `failsPlay` throws.
class FakeMediaPlayer : public platform::media::MediaPlayer {
public:
    [[nodiscard]] milliseconds position() const override { return position_; }
    [[nodiscard]] milliseconds duration() const override { return duration_; }
    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] bool isCompleted() const override { return false; }
    QCoro::Task<> open(QUrl) override { co_return; }
    void play() override {
        // Logged before the throw, so a failed attempt still counts while the playing state stays
        // as it was.
        calls.push_back("play");
        if (failsPlay) throw std::runtime_error("engine failed");
        if (!refusesPlay) setPlaying(true);
    }
    void pause() override {
        calls.push_back("pause");
        setPlaying(false);
    }
    void seek(milliseconds position) override {
        calls.push_back("seek");
        seeks.push_back(position);
        // Stored before the signal, so a slot that reads position() sees the new value.
        position_ = position;
        emit positionChanged(position);
    }
    void setVolume(double value) override {
        calls.push_back("volume");
        // Kept as given, without clamping or a signal.
        volume = value;
    }

    void setPlaying(bool playing) {
        playing_ = playing;
        emit playingChanged(playing);
    }
    void report(milliseconds position, milliseconds duration) {
        position_ = position;
        duration_ = duration;
        // Both values are stored before either signal goes out, so a slot on the first one already
        // reads a matching pair.
        emit durationChanged(duration);
        emit positionChanged(position);
    }

    bool refusesPlay = false;
    bool failsPlay = false;
    double volume = 0;
    std::vector<std::string> calls;
    std::vector<milliseconds> seeks;

private:
    milliseconds position_{0};
    milliseconds duration_{0};
    bool playing_ = false;
};

}  // namespace shared_views_testing
