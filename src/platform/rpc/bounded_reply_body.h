#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QNetworkReply;

namespace platform::rpc {

// The default caps on what one answer may bring, before anyone has looked
// at it: a runaway or hostile server must not be able to grow the client's
// memory or disk without bound.
inline constexpr qint64 kDefaultCallReplyCap = 64LL * 1024 * 1024;

// Reads a reply's body as it arrives, instead of letting Qt collect it whole,
// and stops the reply once it passes `cap` bytes: a declared length over the
// cap stops it before a byte is read. Made right after the request is sent,
// it keeps Qt's own read buffer small for a long or unknown length, so the
// bytes in memory are what was read here plus one chunk.
//
// With a `sink` the bytes go there (a file, for downloads that can be large)
// and body() stays empty; a sink that refuses a write stops the reply too.
class ArrivingBody;

// Told, on the UI thread, that an answer is to be decoded while it arrives.
using ArrivingAnswer = std::function<void(std::shared_ptr<ArrivingBody>)>;

class BoundedReplyBody {
public:
    BoundedReplyBody(QNetworkReply& reply, qint64 cap, QIODevice* sink = nullptr);
    ~BoundedReplyBody();
    BoundedReplyBody(const BoundedReplyBody&) = delete;
    BoundedReplyBody& operator=(const BoundedReplyBody&) = delete;

    // A 200 answer that declares a length of kOffThreadDecodeThreshold or
    // more (within the cap) goes, as it is read, into an ArrivingBody handed
    // to `start` when its header comes, instead of into body(). Set before
    // the reply's header can arrive.
    void decodeWhileArriving(ArrivingAnswer start) { startArriving_ = std::move(start); }

    // Reads what is left; call once the reply has finished.
    void finish();
    // The arriving body, if there is one: complete (false when bytes are
    // missing) or stopped. Stopped anyway when this reader goes.
    [[nodiscard]] bool arriving() const { return static_cast<bool>(arriving_); }
    bool completeArriving();
    void stopArriving(const QString& reason);

    [[nodiscard]] bool passedCap() const { return passedCap_; }
    [[nodiscard]] bool sinkFailed() const { return sinkFailed_; }
    // Bytes taken from the reply, counting the chunk that passed the cap.
    [[nodiscard]] qint64 received() const { return received_; }
    [[nodiscard]] qint64 cap() const { return cap_; }
    // Fewer bytes came than the answer declared: its connection was lost.
    [[nodiscard]] bool cutShort() const { return declared_ >= 0 && !passedCap_ && received_ < declared_; }
    // The body in one piece. Without a declared length the pieces are joined
    // once, at the end, each let go as it is copied.
    [[nodiscard]] QByteArray takeBody();

private:
    void checkDeclaredLength();
    void drain();
    void drainIntoArriving();
    void stop();

    QNetworkReply* reply_;
    qint64 cap_;
    QIODevice* sink_;
    // With a declared length, the bytes go into one block of that size;
    // without one, into pieces, since growing one block would copy it at
    // every doubling and briefly hold old and new.
    QByteArray body_;
    bool reserved_ = false;
    std::vector<QByteArray> pieces_;
    qint64 received_ = 0;
    qint64 declared_ = -1;
    bool passedCap_ = false;
    bool sinkFailed_ = false;
    ArrivingAnswer startArriving_;
    std::shared_ptr<ArrivingBody> arriving_;
    QMetaObject::Connection readable_;
    QMetaObject::Connection headers_;
};

// "1 GB", "64 MB", "1.5 MB", "512 kB", "300 bytes": a size for log lines.
[[nodiscard]] QString byteSizeText(qint64 bytes);

}  // namespace platform::rpc
