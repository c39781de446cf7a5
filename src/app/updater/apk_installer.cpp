#include "app/updater/apk_installer.h"

#include "platform/async/off_thread.h"
#include "platform/async/with_timeout.h"
#include "platform/json/json_text.h"
#include "platform/native/platform_exception.h"
#include "platform/rpc/bounded_reply_body.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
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
};

// Where a package is written as it arrives: a fresh directory only this user
// can enter (QTemporaryDir makes it 0700), so that nobody can swap or link
// the package between the check and the install. It is kept when the
// package goes to the installer, which reads it after we return, and
// removed otherwise.
struct PackageFile {
    QString directory;
    QString path;
    std::shared_ptr<QFile> file;

    void discard() const {
        if (file) file->close();
        QDir(directory).removeRecursively();
    }
};

PackageFile createPackageFile(const QString& temporaryRoot) {
    QTemporaryDir directory(temporaryRoot + QStringLiteral("/lorvan-update-XXXXXX"));
    if (!directory.isValid()) throw PackageFileError(QStringLiteral("cannot create a download directory: ") +
                                                     directory.errorString());
    directory.setAutoRemove(false);
    PackageFile package{directory.path(), directory.filePath(QString::fromLatin1(kPackageFileName)), nullptr};
    package.file = std::make_shared<QFile>(package.path);
    if (!package.file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString reason = package.file->errorString();
        package.discard();
        throw PackageFileError(QStringLiteral("cannot create %1: %2").arg(package.path, reason));
    }
    package.file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return package;
}

void finishWriting(QFile& file) {
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw PackageFileError(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    file.close();
}

// Read back from the disk, so that what is checked is what the installer
// will read; on a worker, since a package is large.
QString sha256OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw PackageFileError(QStringLiteral("cannot read %1").arg(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) throw PackageFileError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromLatin1(hash.result().toHex());
}

// Holds the manager, the reply and the file for as long as the reply runs,
// also after the caller stopped waiting for it. The body goes straight to the
// file, never whole into memory, and stops at kPackageCap.
QCoro::Task<Download> receive(std::shared_ptr<QNetworkAccessManager> manager, QPointer<QNetworkReply> reply,
                              std::shared_ptr<QFile> file, platform::async::CancelToken cancel) {
    platform::rpc::BoundedReplyBody body(*reply, kPackageCap, file.get());
    const auto stop = cancel.onCancel([reply] {
        if (reply) reply->abort();
    });
    co_await qCoro(reply.data()).waitForFinished();
    body.finish();
    const QUrl url = reply->url();
    reply->deleteLater();
    if (body.passedCap()) {
        qDebug().noquote() << QStringLiteral("[updater] package download stopped at %1 bytes, over its cap of %2")
                                  .arg(body.received())
                                  .arg(platform::rpc::byteSizeText(kPackageCap));
        throw DownloadFailure(
            QStringLiteral("the package passed its cap of %1").arg(platform::rpc::byteSizeText(kPackageCap)), url);
    }
    if (body.sinkFailed())
        throw PackageFileError(QStringLiteral("cannot write %1: %2").arg(file->fileName(), file->errorString()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw DownloadFailure(reply->errorString(), url);
    co_return Download{status.toInt()};
}

QCoro::Task<Download> fetch(const QUrl& url, std::shared_ptr<QFile> file) {
    auto manager = std::make_shared<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // Redirects are followed, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = manager->get(request);
    // Past the limit the download is aborted, not left to run on.
    co_return co_await platform::async::withTimeout(
        [manager, reply, file](platform::async::CancelToken cancel) {
            return receive(manager, reply, file, std::move(cancel));
        },
        kPackageDownloadLimit);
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
    std::optional<PackageFile> package;
    try {
        const QUrl address = downloadAddress(downloadUrl->trimmed());
        package = createPackageFile(temporaryRoot_);
        const Download download = co_await fetch(address, package->file);
        if (download.status != 200) {
            package->discard();
            co_return UpdateLaunchResult::failed(QStringLiteral("下载失败（HTTP %1）").arg(download.status));
        }
        finishWriting(*package->file);
        const QString digest = co_await platform::async::runOffThread([path = package->path] { return sha256OfFile(path); });
        if (digest != sha256->trimmed().toLower()) {
            package->discard();
            co_return UpdateLaunchResult::failed(QStringLiteral("安装包校验失败，请稍后再试"));
        }
        const QString path = package->path;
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
        if (package) package->discard();
        co_return UpdateLaunchResult::failed(platform::describeException(std::current_exception()));
    }
}

}  // namespace app::updater
