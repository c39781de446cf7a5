/*
 * Sends one HTTP PUT or DELETE per call and turns the outcome into a plain return or an
 * HttpTransferException. put and remove both end in send, which waits on a single reply while a
 * stall timer and a cancel token may abort it. Both abort through the same reply, so one wait
 * covers finish, stall and cancel, and two local flags tell afterwards which it was.
 */
#include "content/media/object_store_client.h"

#include "platform/async/timer.h"
#include "platform/rpc/http_transfer_exception.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

namespace content::media {

namespace {

using platform::rpc::HttpTransferErrorKind;
using platform::rpc::HttpTransferException;

// Keeps no cookie and offers none.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

}  // namespace

bool isUsableSignedUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !url.host().trimmed().isEmpty();
}

ObjectStoreClient::ObjectStoreClient(std::chrono::milliseconds stallLimit)
    : stallLimit_(stallLimit), network_(std::make_unique<QNetworkAccessManager>()) {
    // The manager takes ownership of the jar, so nothing here deletes it.
    network_->setCookieJar(new NoCookies(network_.get()));
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ObjectStoreClient::~ObjectStoreClient() = default;

QCoro::Task<> ObjectStoreClient::put(QUrl url, QByteArray bytes, QString contentType,
                                     platform::async::CancelToken cancel) {
    co_await send("PUT", std::move(url), std::move(bytes), std::move(contentType), std::move(cancel));
}

QCoro::Task<> ObjectStoreClient::remove(QUrl url) { co_await send("DELETE", std::move(url), {}, {}, {}); }

QCoro::Task<> ObjectStoreClient::send(QByteArray verb, QUrl url, QByteArray body, QString contentType,
                                      platform::async::CancelToken cancel) {
    if (cancel.isCancelled()) throw HttpTransferException(HttpTransferErrorKind::cancelled, QStringLiteral("cancelled"));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType.toUtf8());
    // A verb other than "PUT" goes out as DELETE, and the body is then ignored.
    QNetworkReply* reply = verb == "PUT" ? network_->put(request, body) : network_->deleteResource(request);
    const QPointer<QNetworkReply> alive(reply);

    // An aborted reply carries the same error whether the timer or the token aborted it. The flags
    // are therefore set before abort(), which emits finished and may wake the wait below.
    bool stalled = false;
    bool sending = true;
    platform::async::OneShotTimer stall;
    // Restarted on progress in either direction, so the limit bounds silence and not total length:
    // with 60 s, progress at 50 s moves the deadline to 110 s.
    const auto arm = [&] {
        stall.start(stallLimit_, [&stalled, alive] {
            stalled = true;
            if (alive) alive->abort();
        });
    };
    arm();
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64, qint64) { arm(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64, qint64) {
        // The first download progress marks the end of the sending phase; timedOut is given this
        // flag.
        sending = false;
        arm();
    });
    bool cancelled = false;
    const auto onCancel = cancel.onCancel([&cancelled, alive] {
        cancelled = true;
        if (alive) alive->abort();
    });
    co_await qCoro(reply).waitForFinished();
    stall.cancel();
    // Must precede any use of reply, which dangles once alive is null.
    if (!alive) throw HttpTransferException(HttpTransferErrorKind::unknown, QStringLiteral("the request was dropped"));
    // The progress handlers hold references into this frame.
    QObject::disconnect(reply, &QNetworkReply::uploadProgress, reply, nullptr);
    QObject::disconnect(reply, &QNetworkReply::downloadProgress, reply, nullptr);
    reply->deleteLater();
    // Cancel is tested before stall, and both before the reply's own error, because an aborted
    // reply would otherwise be reported by fromReply.
    if (cancelled)
        throw HttpTransferException(HttpTransferErrorKind::cancelled, QStringLiteral("cancelled"));
    if (stalled) throw HttpTransferException::timedOut(url, sending);
    // Without a status the attribute converts to 0 and fails the range test. A 302 is not
    // followed, arrives here with its own status and fails too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        throw HttpTransferException::fromReply(*reply);
}

}  // namespace content::media
