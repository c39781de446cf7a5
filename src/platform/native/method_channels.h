#pragma once

#include "platform/core/failure.h"
#include "platform/json/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>

namespace platform::native {

using platform::json::Json;

inline constexpr char kSparkleUpdaterChannel[] = "com.mekodral.lorvan/sparkle_updater";
inline constexpr char kApkInstallChannel[] = "com.mekodral.lorvan/apk_install";

// What a channel answers when nothing on this machine implements it: no
// handler for the channel, or a handler that does not know the method.
class MissingPluginException : public platform::Failure {
public:
    MissingPluginException(const QString& channel, const QString& method);
    [[nodiscard]] QString kind() const override { return QStringLiteral("MissingPluginException"); }
    [[nodiscard]] QString toString() const override;
};

// The named channels to the native side. A handler gets the method and its
// arguments and answers a value (null for none), raises PlatformException,
// or raises MissingPluginException for a method it does not know. This build
// has no native side for any channel: handlers are registered by whoever
// provides one, and by tests with scripted answers.
class MethodChannels {
public:
    using Handler = std::function<QCoro::Task<Json>(QString method, Json arguments)>;

    void setHandler(const QString& channel, Handler handler);
    void removeHandler(const QString& channel);
    [[nodiscard]] bool hasHandler(const QString& channel) const;

    [[nodiscard]] QCoro::Task<Json> invoke(QString channel, QString method, Json arguments) const;

private:
    std::map<QString, Handler> handlers_;
};

// The process-wide registry.
[[nodiscard]] MethodChannels& methodChannels();

}  // namespace platform::native
