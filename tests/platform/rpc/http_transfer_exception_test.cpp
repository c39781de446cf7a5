/*
 * Checks how a failed HTTP transfer becomes an HttpTransferException: which kind and status it
 * gets, and that its text leaves out the query of the address. Failed replies come from a real
 * QNetworkAccessManager, sent either to a refused port or to a local TestServer. The timeout and
 * the table of error codes go through static functions and need no network.
 */
#include "platform/rpc/http_transfer_exception.h"
#include "platform/rpc/redacted_url.h"
#include "support/server/await_task.h"
#include "support/server/test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

#include <gtest/gtest.h>

#include <memory>

using platform::rpc::HttpTransferErrorKind;
using platform::rpc::HttpTransferException;
using testing_support::Response;
using testing_support::TestServer;

namespace {

// Waits for the reply to finish first, since its error and status are final only then. The reply
// is deleted on return, so the exception is built while it still exists.
HttpTransferException failedGet(QNetworkAccessManager& network, const QUrl& url) {
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    testing_support::awaitTask(qCoro(reply.get()).waitForFinished());
    return HttpTransferException::fromReply(*reply);
}

// User info, query and fragment go, but the port stays and so does the percent-encoding: a%20b
// must not come back as a space.
TEST(HttpTransferException, RedactsSignedAddressesToSchemeHostAndPath) {
    EXPECT_EQ(platform::rpc::redactedUrl(QUrl(QStringLiteral(
                  "https://user:pw@cos.example.com:8443/media/a%20b.png?q-signature=abc&q-key-time=1#frag"))),
              QStringLiteral("https://cos.example.com:8443/media/a%20b.png"));
}

TEST(HttpTransferException, MapsFailedRepliesWithoutTheirQuery) {
    TestServer server;
    ASSERT_TRUE(server.listen());
    QNetworkAccessManager network;

    const auto refused = failedGet(network, QUrl(QStringLiteral("http://127.0.0.1:1/up?sig=secret")));
    EXPECT_EQ(refused.errorKind(), HttpTransferErrorKind::connectionError);
    EXPECT_EQ(refused.message(), QStringLiteral("connection refused: http://127.0.0.1:1/up"));

    server.on("media", "", Response::empty(403));
    const auto forbidden = failedGet(network, QUrl(server.url().toString() + QStringLiteral("media?sig=secret")));
    EXPECT_EQ(forbidden.errorKind(), HttpTransferErrorKind::badStatus);
    EXPECT_EQ(forbidden.statusCode(), 403);
    EXPECT_FALSE(forbidden.message().contains(QStringLiteral("secret")));
    EXPECT_FALSE(forbidden.toString().contains(QStringLiteral("secret")));

    // With false as the second argument the timeout counts as one while receiving; no request is
    // made.
    const auto late = HttpTransferException::timedOut(QUrl(QStringLiteral("https://h/p?sig=secret")), false);
    EXPECT_EQ(late.errorKind(), HttpTransferErrorKind::receiveTimeout);
    EXPECT_EQ(late.message(), QStringLiteral("receiving timed out: https://h/p"));
}

TEST(HttpTransferException, NetworkErrorsFallIntoTheirKinds) {
    struct Case {
        QNetworkReply::NetworkError error;
        HttpTransferErrorKind kind;
    };
    // TimeoutError from the network layer becomes connectionTimeout, not the receiveTimeout that
    // timedOut gave above. ProtocolFailure shows a code that ends as unknown.
    for (const auto& c : {Case{QNetworkReply::ConnectionRefusedError, HttpTransferErrorKind::connectionError},
                          Case{QNetworkReply::HostNotFoundError, HttpTransferErrorKind::connectionError},
                          Case{QNetworkReply::RemoteHostClosedError, HttpTransferErrorKind::connectionError},
                          Case{QNetworkReply::TimeoutError, HttpTransferErrorKind::connectionTimeout},
                          Case{QNetworkReply::OperationCanceledError, HttpTransferErrorKind::cancelled},
                          Case{QNetworkReply::ProtocolFailure, HttpTransferErrorKind::unknown}}) {
        EXPECT_EQ(HttpTransferException::kindOf(c.error), c.kind) << c.error;
    }
}

}  // namespace
