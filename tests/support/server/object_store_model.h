#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QHttpServerRequest;
class QTcpSocket;

namespace testing_support {

class LoopbackHttpServer;

// The stand-in's one object store, on a loopback port of its own so that
// signed addresses never point at the RPC server. An object is addressed as
// "/<bucket>/<spectrum>/<owner>/<key>"; every request must carry the store's
// signature:
//   ?q-sign-algorithm=sha1&q-sign-time=<start>;<end>&q-key-time=<start>;<end>&q-signature=<hmac>
// The HMAC-SHA1 covers the method, the path, the validity and, for PUT, the
// content type, under a secret made afresh for each store. A request that is
// unsigned, wrongly signed or out of its time gets 403; a missing object 404;
// a PUT over the limit of its path's prefix 413.
class ObjectStoreModel {
public:
    struct Options {
        std::chrono::seconds validity{30 * 60};
        // Seconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
        // Where the objects, the signing key and the port are kept across
        // restarts; empty: in memory.
        QString folder;
    };
    struct Object {
        QByteArray bytes;
        QByteArray contentType;
    };
    struct Request {
        QByteArray method;
        QString path;
        int status = 0;
        // Names lower-cased, in the order sent.
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    explicit ObjectStoreModel(Options options);
    ObjectStoreModel();
    ~ObjectStoreModel();

    // Binds 127.0.0.1 on a free port; false when that fails.
    [[nodiscard]] bool listen();
    // "http://127.0.0.1:<port>/".
    [[nodiscard]] QUrl url() const;

    // "/<bucket>/<spectrumId>/<owner>/<key>", the path an object lives at.
    [[nodiscard]] static QString objectPath(const QString& bucket, std::int64_t spectrumId, const QString& owner,
                                            const QString& key);
    // A signed address of `path` for `method`, valid from now (or from
    // `startSeconds`) for the store's validity (or `validity`).
    [[nodiscard]] QUrl signedUrl(const QByteArray& method, const QString& path, const QByteArray& contentType = {},
                                 std::optional<std::chrono::seconds> validity = std::nullopt,
                                 std::optional<std::int64_t> startSeconds = std::nullopt) const;

    void put(const QString& path, Object object);
    [[nodiscard]] bool contains(const QString& path) const { return objects_.contains(path); }
    [[nodiscard]] const Object* object(const QString& path) const;
    [[nodiscard]] const std::map<QString, Object>& objects() const { return objects_; }
    // The next PUT, however well signed, is answered 500 and stores nothing.
    void failNextUpload() { failNextUpload_ = true; }
    // PUTs take as long as 256 KB a second would take, for trying a slow
    // upload by hand: the answer trickles meanwhile (so the client sees
    // progress, as on a slow link) and ends, the object stored, when the
    // time is up; a connection closed earlier stores nothing.
    void setSlowUploads(bool slow) { slowUploads_ = slow; }
    [[nodiscard]] bool slowUploads() const { return slowUploads_; }
    // PUTs under `pathPrefix` larger than `maxBytes` are refused with 413.
    void limitUploads(const QString& pathPrefix, qint64 maxBytes) { uploadLimits_[pathPrefix] = maxBytes; }
    // Every request with the status it got, in order.
    [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }

private:
    bool handle(const QHttpServerRequest& request, QTcpSocket* socket);
    [[nodiscard]] QByteArray signature(const QByteArray& method, const QString& path, const QByteArray& validity,
                                       const QByteArray& contentType) const;
    [[nodiscard]] std::int64_t nowSeconds() const;
    [[nodiscard]] bool overLimit(const QString& path, qint64 size) const;
    void store(const QString& path, Object object);
    void erase(const QString& path);
    void loadKept();
    void keepSigningKey();
    void saveIndex() const;

    Options options_;
    QByteArray secret_;
    std::unique_ptr<LoopbackHttpServer> http_;
    quint16 port_ = 0;
    std::map<QString, Object> objects_;
    bool failNextUpload_ = false;
    bool slowUploads_ = false;
    std::vector<Request> requests_;
    std::map<QString, qint64> uploadLimits_;
};

}  // namespace testing_support
