#pragma once

#include "app/config/app_config.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace app::config {

// Where the server publishes its copy of the configuration, at its root.
inline constexpr char kServerConfigPath[] = "/app/assets/assets/config.json";
inline constexpr std::chrono::milliseconds kServerConfigLimit{2000};
// The configuration is a few kilobytes; a larger copy is not one.
inline constexpr qint64 kServerConfigCap = 1024 * 1024;

// The bundled "assets/config.json" comes from the resources (":/assets/");
// tests point the loader at a folder of their own, or back with {}.
void setAssetRootForTesting(const QString& directory);

// The bundled file's JSON object. Throws when it is missing, not JSON or not
// an object.
[[nodiscard]] Json loadBundledConfigMap();
[[nodiscard]] QCoro::Task<AppConfig> loadLocalAppConfig();

// The server's copy at kServerConfigPath of `address`'s scheme, host and
// port, or nothing on any failure, status other than 200 or non-object
// within kServerConfigLimit. Never throws.
[[nodiscard]] QCoro::Task<std::optional<Json>> fetchServerConfigCopy(std::optional<QString> address);

// The text of a reply body: UTF-8 unless the content type names ISO-8859-1
// (latin1) or US-ASCII, since JSON is UTF-8 whatever a server labels it.
[[nodiscard]] QString decodeConfigBody(const QByteArray& body, const QString& contentType);

// The local object with the server copy's keys written over it, in the
// copy's order. A replacement apiUrl is taken only when it is an http(s)
// URL with a host and does not go from https to http.
[[nodiscard]] Json mergeConfigMaps(const Json& local, const std::optional<Json>& copy);

// The development address override (SERVER_URL); blank counts as none. When
// set, it stands in for the bundled apiUrl.
void setServerUrlOverride(std::optional<QString> address);
[[nodiscard]] std::optional<QString> serverUrlOverride();

[[nodiscard]] QCoro::Task<AppConfig> loadMergedAppConfig();

}  // namespace app::config
