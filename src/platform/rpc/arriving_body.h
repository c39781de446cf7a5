#pragma once

#include "platform/json/arriving_text.h"

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

namespace platform::rpc {

// Answers from this size on are decoded on a worker thread, so that a large
// answer never stalls the window; below it the hand-over would cost more
// than the decode. An answer of this size or more that declares its length
// is decoded while it arrives.
inline constexpr qsizetype kOffThreadDecodeThreshold = 256 * 1024;

// The body of an answer that is decoded while it arrives: the transport
// writes each piece as it reads it (on the UI thread) into one block of the
// declared length, and a decode on a worker reads behind it, waiting where
// it catches up. The transport ends it as complete, or stops it (a failed,
// cut, timed-out or cancelled transfer), which wakes the decode at once.
class ArrivingBody final : public platform::json::ArrivingText {
public:
    // UI thread; the block is allocated but not touched until written.
    [[nodiscard]] static std::shared_ptr<ArrivingBody> create(qint64 length);
    ~ArrivingBody() override;
    ArrivingBody(const ArrivingBody&) = delete;
    ArrivingBody& operator=(const ArrivingBody&) = delete;

    [[nodiscard]] qint64 length() const { return length_; }

    // The transport's side, UI thread: it reads into space() (room for the
    // rest of the declared length) and then commits what it read, which the
    // decode may then read. Once complete or stopped, nothing changes.
    [[nodiscard]] char* space() { return block_.get() + written_; }
    void commit(qint64 size);
    // Complete only with every declared byte in; false (and stopped) else.
    bool complete();
    void stop(const QString& reason);

    // The decode's side, any thread.
    [[nodiscard]] const char* data() const override { return block_.get(); }
    [[nodiscard]] std::size_t awaitMore(std::size_t have) override;
    [[nodiscard]] std::string_view whole() override;

private:
    enum class State { arriving, complete, stopped };
    explicit ArrivingBody(qint64 length);
    void settle(State state, const QString& reason);

    const qint64 length_;
    std::unique_ptr<char[]> block_;
    std::mutex mutex_;
    std::condition_variable moved_;
    std::size_t arrived_ = 0;
    // UI thread only: what was written, committed or not.
    std::size_t written_ = 0;
    State state_ = State::arriving;
    QString stopReason_;
    std::uint64_t exitRelease_ = 0;
};

}  // namespace platform::rpc
