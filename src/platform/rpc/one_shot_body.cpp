#include "platform/rpc/one_shot_body.h"

#include <algorithm>
#include <cstring>

namespace platform::rpc {

OneShotBody::OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const { return bytes_.size() - position_ + QIODevice::bytesAvailable(); }

void OneShotBody::prepare(QNetworkRequest& request, qint64 length) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, length);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // HTTP/1.1 only: the guard above is what keeps a POST from going twice.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
}

qint64 OneShotBody::readData(char* data, qint64 maxSize) {
    if (position_ >= bytes_.size()) return -1;
    const qint64 count = std::min(maxSize, bytes_.size() - position_);
    std::memcpy(data, bytes_.constData() + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

}  // namespace platform::rpc
