#include "app/updater/apk_installer.h"

#include "platform/async/with_timeout.h"
#include "platform/json/json_text.h"
#include "platform/native/platform_exception.h"
#include "platform/storage/app_directories.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

#include <unistd.h>

namespace app::updater {

namespace {

using platform::native::Json;

// A transfer that ended without an HTTP status: refused, reset, unresolved.
class DownloadFailure : public platform::Failure {
public:
    DownloadFailure(const QString& reason, const QUrl& url) : Failure(reason), url_(url) {}
    [[nodiscard]] QString kind() const override { return QStringLiteral("ClientException"); }
    // The address without its query: a signed download address carries its
    // credentials there, and this text is shown and logged.
    [[nodiscard]] QString toString() const override {
        return QStringLiteral("ClientException: %1, uri=%2")
            .arg(message(), url_.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                .toString());
    }

private:
    QUrl url_;
};

class PackageFileError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("FileSystemException"); }
    [[nodiscard]] QString toString() const override { return QStringLiteral("FileSystemException: ") + message(); }
};

struct Download {
    int status = 0;
    QByteArray body;
};

// Holds the manager for as long as the reply runs, also after the caller
// stopped waiting for it.
QCoro::Task<Download> receive(std::shared_ptr<QNetworkAccessManager> manager, QPointer<QNetworkReply> reply) {
    co_await qCoro(reply.data()).waitForFinished();
    const QUrl url = reply->url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const QString reason = reply->errorString();
        reply->deleteLater();
        throw DownloadFailure(reason, url);
    }
    Download download{status.toInt(), reply->readAll()};
    reply->deleteLater();
    co_return download;
}

QCoro::Task<Download> fetch(const QUrl& url) {
    auto manager = std::make_shared<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // Redirects are followed, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = manager->get(request);
    try {
        co_return co_await platform::async::withTimeout(receive(manager, reply), kPackageDownloadLimit);
    } catch (const platform::TimeoutError&) {
        if (reply) reply->abort();
        throw;
    }
}

// A fresh directory only this user can enter (QTemporaryDir makes it 0700),
// so that nobody can swap or link the package between the check and the
// install. It is kept: the installer reads the file after we return.
QString writePackage(const QString& temporaryRoot, const QByteArray& bytes) {
    const QString root = temporaryRoot.isEmpty() ? platform::storage::AppDirectories::temporary() : temporaryRoot;
    QTemporaryDir directory(root + QStringLiteral("/lorvan-update-XXXXXX"));
    if (!directory.isValid()) throw PackageFileError(QStringLiteral("cannot create a download directory: ") +
                                                     directory.errorString());
    directory.setAutoRemove(false);
    const QString path = directory.filePath(QString::fromLatin1(kPackageFileName));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw PackageFileError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw PackageFileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    file.close();
    return path;
}

QUrl downloadAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == u"http" || url.scheme() == u"https";
    if (!url.isValid() || !web || url.host().isEmpty())
        throw platform::ArgumentError(QStringLiteral("not an http(s) download address"));
    return url;
}

}  // namespace

QCoro::Task<UpdateLaunchResult> ApkInstaller::downloadAndInstall(std::optional<QString> downloadUrl,
                                                                 std::optional<QString> sha256) const {
    if (!downloadUrl || downloadUrl->trimmed().isEmpty())
        co_return UpdateLaunchResult::failed(QStringLiteral("未配置 APK 下载地址"));
    if (!sha256 || sha256->trimmed().isEmpty())
        co_return UpdateLaunchResult::failed(QStringLiteral("生产环境缺少 APK 校验信息，请联系客服"));
    try {
        const Download download = co_await fetch(downloadAddress(downloadUrl->trimmed()));
        if (download.status != 200)
            co_return UpdateLaunchResult::failed(QStringLiteral("下载失败（HTTP %1）").arg(download.status));
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(download.body, QCryptographicHash::Sha256).toHex());
        if (digest != sha256->trimmed().toLower())
            co_return UpdateLaunchResult::failed(QStringLiteral("安装包校验失败，请稍后再试"));
        // The same bytes that were hashed are the ones written.
        const QString path = writePackage(temporaryRoot_, download.body);
        try {
            co_await channels_->invoke(QString::fromLatin1(platform::native::kApkInstallChannel),
                                       QStringLiteral("installApk"),
                                       Json{{"path", platform::json::toStdString(path)}});
        } catch (const platform::native::PlatformException& error) {
            co_return UpdateLaunchResult::failed(error.hasMessage() && !error.message().isEmpty()
                                                     ? error.message()
                                                     : QStringLiteral("无法启动安装器"));
        }
        co_return UpdateLaunchResult::started();
    } catch (...) {
        co_return UpdateLaunchResult::failed(platform::describeException(std::current_exception()));
    }
}

}  // namespace app::updater
