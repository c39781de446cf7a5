/*
 * Gives updater tests an HTTP server in their own process. Answers are registered by path before
 * the request comes in; each connection collects its bytes until the request header is complete,
 * then gets its answer and is closed.
 */
#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <map>

namespace app::updater::testing {

// A loopback HTTP server with one fixed answer per path; a path it does not
// know is accepted and never answered, as a stalled download.
class PackageServer : public QTcpServer {
public:
    PackageServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        // No port is named, so the system picks a free one; url() puts it into the address.
        listen(QHostAddress::LocalHost);
    }

    void serve(const QByteArray& path, int status, QByteArray body) { answers_[path] = {status, std::move(body)}; }
    // An answer whose header declares `declaredLength` bytes, whatever follows.
    void serveDeclaring(const QByteArray& path, qint64 declaredLength, QByteArray body) {
        // A declared length above the body's size makes the download end too early for the client.
        answers_[path] = {200, std::move(body), declaredLength};
    }
    [[nodiscard]] QUrl url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QString::fromLatin1(path)));
    }
    int requests = 0;

private:
    struct Answer {
        int status;
        QByteArray body;
        qint64 declaredLength = -1;
    };

    void answer(QTcpSocket* socket) {
        buffers_[socket] += socket->readAll();
        const QByteArray& request = buffers_[socket];
        // A request may arrive in pieces, so nothing is answered before the blank line that ends
        // its header.
        if (!request.contains("\r\n\r\n")) return;
        // Counted before the lookup, so requests for unknown paths are included.
        ++requests;
        // The second word of the request line: "GET /a HTTP/1.1" gives "/a".
        const QByteArray path = request.split(' ').value(1);
        const auto found = answers_.find(path);
        if (found == answers_.end()) return;
        const qint64 length =
            found->second.declaredLength >= 0 ? found->second.declaredLength : found->second.body.size();
        socket->write("HTTP/1.1 " + QByteArray::number(found->second.status) + " X\r\nContent-Length: " +
                      QByteArray::number(length) + "\r\nConnection: close\r\n\r\n" + found->second.body);
        // Closes after the written bytes have been sent.
        socket->disconnectFromHost();
    }

    std::map<QByteArray, Answer> answers_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace app::updater::testing
