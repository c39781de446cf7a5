#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace testing_support::client {

// What the client side of a test saw of one call.
struct HttpAnswer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = -1;  // -1 when no status line arrived
    QByteArray contentType;
    QByteArray body;
};

// One POST as the RPC client sends it; `timeout` zero waits as long as it takes.
inline QCoro::Task<HttpAnswer> post(QNetworkAccessManager* network, QUrl url, QByteArray body,
                                     QList<QPair<QByteArray, QByteArray>> headers = {},
                                     std::chrono::milliseconds timeout = {}) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    if (timeout.count() > 0) request.setTransferTimeout(static_cast<int>(timeout.count()));
    std::unique_ptr<QNetworkReply> reply(network->post(request, body));
    co_await qCoro(reply.get()).waitForFinished();
    HttpAnswer answer{.error = reply->error(), .body = reply->readAll()};
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) answer.status = status.toInt();
    answer.contentType = reply->rawHeader("content-type");
    co_return answer;
}

}  // namespace testing_support::client
