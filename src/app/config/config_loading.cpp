/*
 * Loads the configuration in two layers: the bundled file with any address override, then the
 * server's copy written over it. The local apiUrl decides which server is asked, and
 * AppConfig::fromMap turns the merged object into fields. A failed fetch just leaves the local
 * layer, but a bad bundled file or a wrongly typed text key throws to the caller. The asset root
 * and the override are shared by the whole process and read at each load, so they must be set
 * before the load they are meant for.
 */
#include "app/config/config_loading.h"

#include "platform/async/with_timeout.h"
#include "platform/core/failure.h"
#include "platform/json/json_access.h"
#include "platform/json/json_text.h"
#include "platform/rpc/bounded_reply_body.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace app::config {

namespace {

QString& assetRoot() {
    static QString root = QStringLiteral(":/assets");
    return root;
}

std::optional<QString>& overrideAddress() {
    static std::optional<QString> address;
    return address;
}

Json localConfigMap() {
    Json map = loadBundledConfigMap();
    // Written into the map before anything is fetched, so the override also decides which server
    // is asked for its copy.
    if (const auto address = serverUrlOverride()) map["apiUrl"] = platform::json::toStdString(*address);
    return map;
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// Stops when `cancel` is cancelled (the time limit passed) or the body
// passes kServerConfigCap: the reply is aborted, not left to stream on.
QCoro::Task<std::optional<Json>> fetchCopy(QUrl url, platform::async::CancelToken cancel) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // This limit counts time without any progress, so a reply that trickles in could outlast it.
    // The limit on the whole fetch comes from `cancel`.
    request.setTransferTimeout(int(kServerConfigLimit.count()));
    // Locals are destroyed in reverse order, so the reply goes before the manager that made it,
    // and `body` and `stop` go before the reply they refer to.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    platform::rpc::BoundedReplyBody body(*reply, kServerConfigCap);
    const auto stop = cancel.onCancel([&reply] { reply->abort(); });
    co_await qCoro(reply.get()).waitForFinished();
    body.finish();
    // Checked before the reply's own state, so a body cut short is never parsed as if it were
    // whole.
    if (cancel.isCancelled() || body.passedCap()) co_return std::nullopt;
    if (reply->error() != QNetworkReply::NoError) co_return std::nullopt;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) co_return std::nullopt;
    const QString text =
        decodeConfigBody(body.takeBody(), reply->header(QNetworkRequest::ContentTypeHeader).toString());
    // Text that is not JSON throws here; fetchServerConfigCopy turns that into nothing.
    Json value = platform::json::parse(platform::json::toStdString(text));
    if (!value.is_object()) co_return std::nullopt;
    co_return value;
}

}  // namespace

void setAssetRootForTesting(const QString& directory) {
    assetRoot() = directory.isEmpty() ? QStringLiteral(":/assets") : directory;
}

void setServerUrlOverride(std::optional<QString> address) {
    if (address && address->trimmed().isEmpty()) address.reset();
    overrideAddress() = std::move(address);
}

std::optional<QString> serverUrlOverride() { return overrideAddress(); }

Json loadBundledConfigMap() {
    const QString path = assetRoot() + QStringLiteral("/config.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::StateError(QStringLiteral("Unable to load asset: \"assets/config.json\"."));
    }
    Json value = platform::json::parse(file.readAll());
    if (!value.is_object()) {
        throw platform::json::JsonTypeError(QStringLiteral("assets/config.json is not a JSON object"));
    }
    return value;
}

QCoro::Task<AppConfig> loadLocalAppConfig() { co_return AppConfig::fromMap(localConfigMap()); }

QString decodeConfigBody(const QByteArray& body, const QString& contentType) {
    const QString type = contentType.toLower();
    if (type.contains(u"iso-8859-1") || type.contains(u"latin1") || type.contains(u"us-ascii")) {
        return QString::fromLatin1(body);
    }
    return QString::fromUtf8(body);
}

QCoro::Task<std::optional<Json>> fetchServerConfigCopy(std::optional<QString> address) {
    if (!address || address->isEmpty()) co_return std::nullopt;
    // Strict mode does not repair a malformed address; it becomes invalid and the next check ends
    // the fetch.
    const QUrl base(*address, QUrl::StrictMode);
    if (!isWebAddress(base)) co_return std::nullopt;
    // The configured path begins with a slash, so it replaces the address's own path: a base
    // ending in "/api/v1" loses that part and keeps scheme, host and port.
    const QUrl url = base.resolved(QUrl(QString::fromLatin1(kServerConfigPath)));
    try {
        co_return co_await platform::async::withTimeout(
            [url](platform::async::CancelToken cancel) { return fetchCopy(url, std::move(cancel)); },
            kServerConfigLimit, std::optional<Json>());
    } catch (...) {
        co_return std::nullopt;
    }
}

Json mergeConfigMaps(const Json& local, const std::optional<Json>& copy) {
    Json merged = local;
    if (!copy) return merged;
    // Values are replaced whole, not merged inside: a versionPolicy in the copy displaces the
    // local one entirely. Keys the copy lacks keep their local value, and a null in the copy for a
    // text key makes that field absent.
    for (const auto& [key, value] : copy->items()) {
        if (key == "apiUrl" && value.is_string()) {
            const QUrl current(platform::json::toQString(local.value("apiUrl", std::string())));
            const QUrl next(platform::json::toQString(value.get<std::string>()));
            // From https, only https is accepted; from http, both are.
            const bool downgrade = current.scheme() == u"https" && next.scheme() != u"https";
            if (!isWebAddress(next) || downgrade) {
                qDebug().noquote() << "⚠️ Config: ignored the server copy's apiUrl" << next.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
                // Skips only this key, so the local apiUrl stays and the rest of the copy still
                // applies.
                continue;
            }
            if (next != current) {
                qDebug().noquote() << "🌐 Config: server copy moves apiUrl to"
                                   << next.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
            }
        }
        merged[key] = value;
    }
    return merged;
}

QCoro::Task<AppConfig> loadMergedAppConfig() {
    const Json local = localConfigMap();
    std::optional<QString> address;
    if (const Json* api = platform::json::find(local, "apiUrl"); api != nullptr && !api->is_null()) {
        address = platform::json::as<QString>(*api);
    }
    // The copy is fetched once, from the local address. An apiUrl it brings is used in the result
    // but is not asked for a further copy.
    const auto copy = co_await fetchServerConfigCopy(address);
    co_return AppConfig::fromMap(mergeConfigMaps(local, copy));
}

}  // namespace app::config
