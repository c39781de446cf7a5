/*
 * Serves objects by path over a loopback HTTP server and signs the addresses that lead to them. A
 * request is checked against its signature and time window first and only then handled by method;
 * uploads and direct puts meet in store(), which updates memory and, when a folder is set, the
 * files beside it. The signing key and the kept objects are loaded on construction. listen() must
 * succeed before addresses are handed out, since they carry its port.
 */
#include "support/server/object_store_model.h"

#include "support/server/loopback_http_server.h"

#include "platform/json/json.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QSaveFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <utility>

namespace testing_support {

namespace {

// How often a slowed PUT shows progress: well inside any stall limit.
constexpr std::chrono::milliseconds kTrickleInterval{200};

// Content-Length is sent even for an empty body, so the client knows where the reply ends without
// the connection closing.
void answer(QTcpSocket& socket, int status, const QByteArray& reason, const QByteArray& body = {},
            const QByteArray& contentType = {}) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!contentType.isEmpty()) reply += "Content-Type: " + contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    reply += body;
    socket.write(reply);
}

// The name returned here goes into the signed text, so it must match the method passed to
// signedUrl() letter for letter.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Head: return "HEAD";
    default: return "OTHER";
    }
}

// Declared ahead for listen() and keepSigningKey(), which come before its definition.
bool writeWhole(const QString& file, const QByteArray& bytes);

}  // namespace

ObjectStoreModel::ObjectStoreModel() : ObjectStoreModel(Options{}) {}

ObjectStoreModel::ObjectStoreModel(Options options)
    : options_(std::move(options)),
      http_(std::make_unique<LoopbackHttpServer>(
          [this](const QHttpServerRequest& request, QTcpSocket* socket) { return handle(request, socket); })) {
    keepSigningKey();
    loadKept();
}

// Defaulted here, where LoopbackHttpServer is a complete type, as the owning pointer needs for
// deleting it.
ObjectStoreModel::~ObjectStoreModel() = default;

// A kept store listens where it did before when it can, so that addresses
// signed before a restart still lead to their objects until they expire.
bool ObjectStoreModel::listen() {
    if (port_ != 0) return true;
    const QString portFile = options_.folder.isEmpty() ? QString() : QDir(options_.folder).filePath(QStringLiteral("port"));
    if (!portFile.isEmpty()) {
        QFile file(portFile);
        bool ok = false;
        const int previous = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt(&ok) : 0;
        if (ok && previous > 0 && previous < 65536) port_ = http_->listen(QHostAddress::LocalHost, quint16(previous));
    }
    // Port 0 lets the system choose a free one. This is the way for a store in memory, and the
    // fallback when the previous port is unreadable or taken.
    if (port_ == 0) port_ = http_->listen(QHostAddress::LocalHost, 0);
    // The port in use is written back, so a fallback port is the one tried next time. A failed
    // write does not fail the listening.
    if (port_ != 0 && !portFile.isEmpty() && QDir().mkpath(options_.folder))
        (void)writeWhole(portFile, QByteArray::number(port_));
    return port_ != 0;
}

// The signing key: made afresh for a store in memory; a kept store keeps it
// beside its objects, so its signed addresses outlive a restart as a real
// store's do.
void ObjectStoreModel::keepSigningKey() {
    const QString file = options_.folder.isEmpty() ? QString() : QDir(options_.folder).filePath(QStringLiteral("signing.key"));
    if (!file.isEmpty()) {
        QFile kept(file);
        if (kept.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = kept.readAll();
            // A key file of another length is ignored and replaced by a new key below, after which
            // addresses signed earlier no longer match.
            if (bytes.size() == 32) {
                secret_ = bytes;
                return;
            }
        }
    }
    secret_.resize(32);
    for (auto& byte : secret_) byte = char(QRandomGenerator::system()->bounded(256));
    if (!file.isEmpty() && QDir().mkpath(options_.folder)) (void)writeWhole(file, secret_);
}

QUrl ObjectStoreModel::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_)); }

// Bucket "media", spectrum 7, owner "u1" and key "a.png" give "/media/7/u1/a.png". Owner and key
// go in by one arg call, so a place marker inside the owner is not filled with the key.
QString ObjectStoreModel::objectPath(const QString& bucket, std::int64_t spectrumId, const QString& owner,
                                     const QString& key) {
    return QStringLiteral("/%1/%2/%3/%4").arg(bucket).arg(spectrumId).arg(owner, key);
}

std::int64_t ObjectStoreModel::nowSeconds() const {
    return options_.now ? options_.now() : QDateTime::currentSecsSinceEpoch();
}

// Method, path, window and content type are all bound in, so an address signed for GET fails for
// PUT, and a changed window no longer fits its signature. handle() must build the same text from
// the request.
QByteArray ObjectStoreModel::signature(const QByteArray& method, const QString& path, const QByteArray& validity,
                                       const QByteArray& contentType) const {
    const QByteArray text = method + '\n' + path.toUtf8() + '\n' + validity + '\n' + contentType;
    return QMessageAuthenticationCode::hash(text, secret_, QCryptographicHash::Sha1).toHex();
}

// Start 1000 with a validity of 600 seconds gives the window "1000;1600"; a start far enough back
// gives an address that has already expired. For PUT the content type must equal the header the
// client will send; for other methods it must be empty, as handle() checks them with an empty one.
QUrl ObjectStoreModel::signedUrl(const QByteArray& method, const QString& path, const QByteArray& contentType,
                                 std::optional<std::chrono::seconds> validity,
                                 std::optional<std::int64_t> startSeconds) const {
    const auto start = startSeconds.value_or(nowSeconds());
    const auto end = start + validity.value_or(options_.validity).count();
    const QByteArray window = QByteArray::number(start) + ';' + QByteArray::number(end);
    QUrl address = url();
    address.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q-sign-algorithm"), QStringLiteral("sha1"));
    query.addQueryItem(QStringLiteral("q-sign-time"), QString::fromLatin1(window));
    query.addQueryItem(QStringLiteral("q-key-time"), QString::fromLatin1(window));
    query.addQueryItem(QStringLiteral("q-signature"), QString::fromLatin1(signature(method, path, window, contentType)));
    address.setQuery(query);
    return address;
}

// Goes past the upload limits, the forced failure and the slowing, which handle() applies to
// requests alone.
void ObjectStoreModel::put(const QString& path, Object object) { store(path, std::move(object)); }

// A size equal to the limit passes: with a limit of 100, 100 bytes are accepted and 101 are not.
// When several prefixes match, the smallest limit decides.
bool ObjectStoreModel::overLimit(const QString& path, qint64 size) const {
    for (const auto& [prefix, limit] : uploadLimits_)
        if (path.startsWith(prefix) && size > limit) return true;
    return false;
}

// --- Keeping the objects: one file per object, named by the hash of its
// path, and an index of paths and content types beside them. ---

namespace {

// The hash turns a path with slashes into one flat file name. It cannot be turned back, which is
// why the index has to hold the paths.
QString blobName(const QString& path) {
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed or broken-off
// write leaves the previous contents whole.
bool writeWhole(const QString& file, const QByteArray& bytes) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(bytes);
    return out.commit();
}

}  // namespace

// The bytes are written before the index, so a stop in between does not leave a new index entry
// without its file.
void ObjectStoreModel::store(const QString& path, Object object) {
    if (!options_.folder.isEmpty() && QDir().mkpath(options_.folder))
        (void)writeWhole(QDir(options_.folder).filePath(blobName(path)), object.bytes);
    objects_[path] = std::move(object);
    saveIndex();
}

void ObjectStoreModel::erase(const QString& path) {
    if (objects_.erase(path) == 0) return;
    if (!options_.folder.isEmpty()) QFile::remove(QDir(options_.folder).filePath(blobName(path)));
    saveIndex();
}

void ObjectStoreModel::saveIndex() const {
    if (options_.folder.isEmpty() || !QDir().mkpath(options_.folder)) return;
    platform::json::Json index = platform::json::Json::object();
    for (const auto& [path, object] : objects_) index[path.toStdString()] = object.contentType.toStdString();
    (void)writeWhole(QDir(options_.folder).filePath(QStringLiteral("index.json")), platform::json::encodeBytes(index));
}

void ObjectStoreModel::loadKept() {
    if (options_.folder.isEmpty()) return;
    QFile file(QDir(options_.folder).filePath(QStringLiteral("index.json")));
    if (!file.open(QIODevice::ReadOnly)) return;
    platform::json::Json index;
    try {
        index = platform::json::parse(file.readAll());
    } catch (...) {
        return;  // a damaged index: the store starts empty
    }
    if (!index.is_object()) return;
    for (const auto& [path, type] : index.items()) {
        // An entry that is not text, or whose object file cannot be opened, is skipped; the next
        // saveIndex() then drops it from the index too.
        if (!type.is_string()) continue;
        const QString key = QString::fromStdString(path);
        QFile blob(QDir(options_.folder).filePath(blobName(key)));
        if (!blob.open(QIODevice::ReadOnly)) continue;
        objects_[key] = Object{blob.readAll(), QByteArray::fromStdString(type.get<std::string>())};
    }
}

// The pointer leads into objects_: do not keep it across an erase() or a new put() of the same
// path.
const ObjectStoreModel::Object* ObjectStoreModel::object(const QString& path) const {
    const auto found = objects_.find(path);
    return found == objects_.end() ? nullptr : &found->second;
}

// Every branch records the request with its status, answers on the socket and returns true. The
// signature check comes first, so a request without a valid one gets 403 whether or not the object
// exists.
bool ObjectStoreModel::handle(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QByteArray method = methodName(request.method());
    const QString path = request.url().path();
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const auto& [name, value] : request.headers()) headers.append({name.toLower(), value});
    const auto record = [&](int status) { requests_.push_back({method, path, status, headers}); };
    const QUrlQuery query(request.url());
    const QByteArray window = query.queryItemValue(QStringLiteral("q-sign-time")).toLatin1();
    const QByteArray given = query.queryItemValue(QStringLiteral("q-signature")).toLatin1();
    const QByteArray contentType = method == "PUT" ? request.value("content-type") : QByteArray();
    const auto parts = window.split(';');
    bool inTime = false;
    // Both ends of the window count as inside: for "1000;1600" the second 1600 is accepted and
    // 1601 is not. A window that is missing or not two numbers leaves inTime false.
    if (parts.size() == 2) {
        bool startOk = false;
        bool endOk = false;
        const auto start = parts[0].toLongLong(&startOk);
        const auto end = parts[1].toLongLong(&endOk);
        const auto now = nowSeconds();
        inTime = startOk && endOk && start <= now && now <= end;
    }
    if (!inTime || given.isEmpty() || given != signature(method, path, window, contentType) ||
        query.queryItemValue(QStringLiteral("q-sign-algorithm")) != QStringLiteral("sha1")) {
        record(403);
        answer(*socket, 403, "Forbidden");
        return true;
    }
    if (method == "GET") {
        const auto found = objects_.find(path);
        if (found == objects_.end()) {
            record(404);
            answer(*socket, 404, "Not Found");
            return true;
        }
        record(200);
        answer(*socket, 200, "OK", found->second.bytes, found->second.contentType);
        return true;
    }
    // The exchange clears the flag as it reads it, so one PUT fails and the next goes through.
    // Other methods and requests refused above do not use it up; a PUT over its limit does, as the
    // limit is checked afterwards.
    if (method == "PUT" && std::exchange(failNextUpload_, false)) {
        record(500);
        answer(*socket, 500, "Internal Server Error");
        return true;
    }
    if (method == "PUT" && overLimit(path, request.body().size())) {
        record(413);
        answer(*socket, 413, "Payload Too Large");
        return true;
    }
    if (method == "PUT") {
        // Recorded before a slowed upload is complete, so a recorded 200 does not yet mean that
        // the object is stored.
        record(200);
        if (slowUploads_) {
            // The transfer's time at 256 KB/s, with a byte of the answer
            // every tick meanwhile: a slow link keeps showing progress, so
            // the client's stall limit is not what ends a large upload.
            // The object is kept only once the time is up.
            const qint64 delayMs = std::min<qint64>(request.body().size() * 1000 / (256 * 1024), 3'600'000);
            // An upload of 1 MiB takes 1048576 * 1000 / 262144 = 4000 ms, and the delay is capped
            // at one hour. Chunked encoding lets the status go out now and the body grow with each
            // tick.
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            auto* trickle = new QTimer(socket);
            QElapsedTimer started;
            started.start();
            // The request is not available after handle() returns, so body and content type are
            // copied into the callback. The socket is the timer's parent and the connection's
            // context, so its destruction ends the ticks.
            QObject::connect(trickle, &QTimer::timeout, socket,
                             [this, trickle, socket, started, delayMs, path,
                              object = Object{request.body(), contentType}]() mutable {
                                 // A client that has gone before the time is up leaves no object
                                 // behind.
                                 if (socket->state() != QAbstractSocket::ConnectedState) {
                                     trickle->stop();
                                     trickle->deleteLater();
                                     return;
                                 }
                                 if (started.elapsed() < delayMs) {
                                     socket->write("1\r\n \r\n");
                                     return;
                                 }
                                 // Stopped first, so that no later tick stores the object again
                                 // after it has been moved from.
                                 trickle->stop();
                                 trickle->deleteLater();
                                 // Stored before the closing chunk, so a client that sees the
                                 // answer end can fetch the object.
                                 store(path, std::move(object));
                                 socket->write("0\r\n\r\n");
                             });
            trickle->start(kTrickleInterval);
            return true;
        }
        store(path, Object{request.body(), contentType});
        answer(*socket, 200, "OK");
        return true;
    }
    // An unknown path gets 204 as well, since erase() does nothing for it.
    if (method == "DELETE") {
        erase(path);
        record(204);
        answer(*socket, 204, "No Content");
        return true;
    }
    // Reached by correctly signed requests of other methods, HEAD among them.
    record(405);
    answer(*socket, 405, "Method Not Allowed");
    return true;
}

}  // namespace testing_support
