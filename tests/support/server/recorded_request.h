#pragma once

#include "support/server/scripted_response.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QHttpServerRequest;

namespace testing_support {

// One HTTP request as the client sent it.
struct RecordedRequest {
    int index = 0;         // arrival order over the server's life, from 0
    QString httpMethod;    // "POST" for every endpoint call
    QString endpoint;      // the path without its leading "/": "user", "module.endpoint"
    QString method;        // the body's "method"; empty when absent
    QList<QPair<QByteArray, QByteArray>> headers;  // names lower-cased, in the order sent
    QByteArray body;       // the raw bytes
    bool bodyIsJsonObject = false;
    Json args = Json::object();  // the body's members but "method", in their order

    // The header's value, or an empty array when it was not sent.
    [[nodiscard]] QByteArray header(QByteArrayView name) const;
    [[nodiscard]] bool hasHeader(QByteArrayView name) const;
    [[nodiscard]] QByteArray authorization() const { return header("authorization"); }
    [[nodiscard]] QByteArray contentType() const { return header("content-type"); }
};

[[nodiscard]] RecordedRequest recordRequest(const QHttpServerRequest& request, int index);

}  // namespace testing_support
