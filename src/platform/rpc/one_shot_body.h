#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QNetworkRequest>

namespace platform::rpc {

// A request body that can be read once and never rewound. Qt's HTTP client
// sends a request a second time, on a new connection, when the first one
// closes before any answer; for a POST the server may already have acted on
// it. Handed to QNetworkAccessManager with DoNotBufferUploadDataAttribute,
// this body makes such a resend fail with ContentReSendError instead, so the
// caller sees the lost connection and nothing is done twice.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes, QObject* parent = nullptr);

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override;
    [[nodiscard]] qint64 size() const override { return bytes_.size(); }
    [[nodiscard]] bool atEnd() const override { return position_ >= bytes_.size(); }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }

    // Sets the length header and the attribute that keep Qt from copying
    // the body into a buffer it could send again.
    static void prepare(QNetworkRequest& request, qint64 length);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 position_ = 0;
};

}  // namespace platform::rpc
