#pragma once

#include "platform/async/cancellation.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace content::media {

// Whether a signed address may be used: http(s) with a host. Anything else
// (a "file:" address above all, which Qt would write to the local disk)
// counts as no address.
[[nodiscard]] bool isUsableSignedUrl(const QUrl& url);

// The uploader's own HTTP client for signed object-store addresses, apart
// from the RPC client: no cookies kept or sent, no authorization, no
// redirect followed (a signed address that points elsewhere is a failure).
// A transfer with no progress for `stallLimit` fails as timed out, so a
// hung PUT cannot hold every later upload.
class ObjectStoreClient {
public:
    static constexpr std::chrono::milliseconds kStallLimit{60'000};

    explicit ObjectStoreClient(std::chrono::milliseconds stallLimit = kStallLimit);
    ~ObjectStoreClient();

    // PUT of `bytes` with only "Content-Type" set. Throws
    // HttpTransferException (cancelled when `cancel` fired).
    QCoro::Task<> put(QUrl url, QByteArray bytes, QString contentType, platform::async::CancelToken cancel);
    // DELETE of the object; throws HttpTransferException.
    QCoro::Task<> remove(QUrl url);

private:
    QCoro::Task<> send(QByteArray verb, QUrl url, QByteArray body, QString contentType,
                       platform::async::CancelToken cancel);

    std::chrono::milliseconds stallLimit_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace content::media
