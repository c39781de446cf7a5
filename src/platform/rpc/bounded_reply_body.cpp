#include "platform/rpc/bounded_reply_body.h"

#include "platform/rpc/arriving_body.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QString>

#include <algorithm>
#include <utility>

namespace platform::rpc {

namespace {

// How much Qt may hold before this reader takes it, and the most taken at
// once: small enough that a chunk costs the event loop little.
constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kLongAnswer = 4 * kChunk;

}  // namespace

BoundedReplyBody::BoundedReplyBody(QNetworkReply& reply, qint64 cap, QIODevice* sink)
    : reply_(&reply), cap_(std::max<qint64>(cap, 0)), sink_(sink) {
    readable_ = QObject::connect(&reply, &QIODevice::readyRead, &reply, [this] { drain(); });
    headers_ = QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply, [this] { checkDeclaredLength(); });
}

BoundedReplyBody::~BoundedReplyBody() {
    QObject::disconnect(readable_);
    QObject::disconnect(headers_);
    stopArriving(QStringLiteral("the reply was dropped"));
}

bool BoundedReplyBody::completeArriving() { return arriving_ && std::exchange(arriving_, nullptr)->complete(); }

void BoundedReplyBody::stopArriving(const QString& reason) {
    if (arriving_) std::exchange(arriving_, nullptr)->stop(reason);
}

void BoundedReplyBody::finish() {
    drain();
    QObject::disconnect(readable_);
    QObject::disconnect(headers_);
}

void BoundedReplyBody::checkDeclaredLength() {
    if (passedCap_ || sinkFailed_) return;
    bool known = false;
    const qint64 declared = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // A small buffer makes Qt's network thread wait for each read, which a
    // short answer does not need and pays for in latency; a long or unknown
    // one gets it, so that Qt never holds more than a chunk of it.
    if (!known || declared < 0 || declared > kLongAnswer) reply_->setReadBufferSize(kChunk);
    if (!known || declared < 0) return;
    if (declared > cap_) {
        received_ = std::max(received_, reply_->bytesAvailable());
        passedCap_ = true;
        stop();
        return;
    }
    // A compressed answer declares the length of what travels, not of what
    // Qt hands over once it has unpacked it.
    const QByteArray encoding = reply_->rawHeader("content-encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") return;
    declared_ = declared;
    if (sink_ || received_ != 0 || reserved_ || arriving_) return;
    const bool ok = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    if (startArriving_ && ok && declared >= kOffThreadDecodeThreshold) {
        arriving_ = ArrivingBody::create(declared);
        std::exchange(startArriving_, nullptr)(arriving_);
        return;
    }
    body_.reserve(declared);
    reserved_ = true;
}

void BoundedReplyBody::drain() {
    if (arriving_) {
        drainIntoArriving();
        return;
    }
    while (!passedCap_ && !sinkFailed_ && reply_->bytesAvailable() > 0) {
        const QByteArray chunk = reply_->read(std::min(reply_->bytesAvailable(), kChunk));
        if (chunk.isEmpty()) return;
        received_ += chunk.size();
        if (received_ > cap_) {
            passedCap_ = true;
            body_ = QByteArray();
            pieces_.clear();
            stop();
            return;
        }
        if (!sink_ && reserved_) {
            body_.append(chunk);
        } else if (!sink_) {
            pieces_.push_back(chunk);
        } else if (sink_->write(chunk) != chunk.size()) {
            sinkFailed_ = true;
            stop();
            return;
        }
    }
}

// Straight from Qt's buffer into the block the decode reads.
void BoundedReplyBody::drainIntoArriving() {
    while (!passedCap_ && reply_->bytesAvailable() > 0) {
        const qint64 room = arriving_->length() - received_;
        // More than it declared: Qt keeps to the length, so this is no answer
        // to trust.
        if (room <= 0) {
            received_ += reply_->bytesAvailable();
            passedCap_ = true;
            stop();
            return;
        }
        const qint64 read = reply_->read(arriving_->space(), std::min({reply_->bytesAvailable(), room, kChunk}));
        if (read <= 0) return;
        received_ += read;
        arriving_->commit(read);
    }
}

QByteArray BoundedReplyBody::takeBody() {
    if (pieces_.size() == 1) body_.append(std::exchange(pieces_.front(), QByteArray()));
    if (pieces_.size() > 1) {
        qint64 total = body_.size();
        for (const auto& piece : pieces_) total += piece.size();
        body_.reserve(total);
        for (auto& piece : pieces_) body_.append(std::exchange(piece, QByteArray()));
    }
    pieces_.clear();
    return std::exchange(body_, QByteArray());
}

void BoundedReplyBody::stop() {
    QObject::disconnect(readable_);
    QObject::disconnect(headers_);
    stopArriving(QStringLiteral("the answer was stopped"));
    reply_->abort();
}

QString byteSizeText(qint64 bytes) {
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = kKilo * 1024;
    constexpr qint64 kGiga = kMega * 1024;
    if (bytes >= kGiga && bytes % kGiga == 0) return QStringLiteral("%1 GB").arg(bytes / kGiga);
    if (bytes >= kMega && bytes % kMega == 0) return QStringLiteral("%1 MB").arg(bytes / kMega);
    if (bytes >= kMega) return QStringLiteral("%1 MB").arg(double(bytes) / double(kMega), 0, 'f', 1);
    if (bytes >= kKilo) return QStringLiteral("%1 kB").arg(bytes / kKilo);
    return QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace platform::rpc
