#include "app/crash/crash_reporter.h"

#include "app/crash/agreement_consent.h"
#include "app/crash/redact_secrets.h"
#include "app/version/app_version.h"
#include "app/server/server_client.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/json/json_access.h"
#include "platform/json/json_text.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/storage_error.h"
#include "protocol/models/reports_crashes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <deque>

namespace app::crash {

namespace {

using platform::json::Json;
using platform::json::toStdString;

AgreementConsentStore*& consentStore() {
    static AgreementConsentStore* store = nullptr;
    return store;
}

struct DrainState {
    std::deque<QCoro::Task<QString>> pending;
    bool running = false;
};

DrainState& drainState() {
    static DrainState state;
    return state;
}

QCoro::Task<> drainLoop() {
    auto& state = drainState();
    while (!state.pending.empty()) {
        auto write = std::move(state.pending.front());
        state.pending.pop_front();
        try {
            co_await write;
        } catch (...) {
            qDebug().noquote() << "CrashReporter.recordError failed: " +
                                      platform::describeException(std::current_exception());
        }
    }
    state.running = false;
}

QString textField(const Json& object, std::string_view key, const QString& absent) {
    const Json* value = platform::json::find(object, key);
    if (value == nullptr || value->is_null()) return absent;
    return platform::json::as<QString>(*value);
}

protocol::models::Ptr<protocol::models::CrashLog> crashLogOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw platform::StateError(file.errorString());
    const Json object = platform::json::parse(file.readAll());
    if (!object.is_object()) throw platform::json::JsonTypeError(QStringLiteral("not a JSON object"));
    const Json* occurred = platform::json::find(object, "occurredAt");
    const auto occurredAt = occurred == nullptr || occurred->is_null()
                                ? protocol::Timestamp::now()
                                : protocol::Timestamp::parse(platform::json::as<QString>(*occurred));
    const QString unknown = QStringLiteral("unknown");
    return protocol::models::CrashLog::create({
        .appVersion = textField(object, "appVersion", unknown),
        .osVersion = textField(object, "osVersion", unknown),
        .deviceModel = textField(object, "deviceModel", unknown),
        .errorMessage = textField(object, "errorMessage", {}),
        .stackTrace = textField(object, "stackTrace", {}),
        .occurredAt = occurredAt,
        .createdAt = protocol::Timestamp::now(),
    });
}

}  // namespace

void setAgreementConsentStore(AgreementConsentStore* store) { consentStore() = store; }
AgreementConsentStore* agreementConsentStore() { return consentStore(); }

QString truncateText(const QString& text, int limit) {
    if (text.size() <= limit) return text;
    return text.left(limit) + QStringLiteral("... [truncated]");
}

void CrashReporter::recordError(const QString& error, std::optional<QString> stackTrace) {
    auto& state = drainState();
    state.pending.push_back(writeCrashFile(error, std::move(stackTrace)));
    if (state.running) return;
    state.running = true;
    platform::async::startDetached(drainLoop(), QStringLiteral("CrashReporter drain"));
}

void CrashReporter::recordError(std::exception_ptr error) {
    const QString trace = platform::stackTraceOf(error).toString();
    recordError(platform::describeException(error), trace.isEmpty() ? std::nullopt : std::optional<QString>(trace));
}

QString CrashReporter::crashDirectory() {
    const QString path = platform::storage::AppDirectories::applicationSupport() + QStringLiteral("/crash_reports");
    if (!QDir().mkpath(path)) {
        throw platform::StateError(QStringLiteral("Cannot create the crash directory %1").arg(path));
    }
    return path;
}

QCoro::Task<QString> CrashReporter::writeCrashFile(QString error, std::optional<QString> stackTrace) {
    const QString directory = crashDirectory();
    Json object = Json::object();
    object["errorMessage"] = toStdString(truncateText(redactSecrets(error), kMaxErrorMessageLength));
    object["stackTrace"] = toStdString(truncateText(redactSecrets(stackTrace.value_or(QString())), kMaxStackTraceLength));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    object["occurredAt"] = toStdString(now.toString(Qt::ISODateWithMs));
    object["osVersion"] = toStdString(QSysInfo::prettyProductName());
    object["deviceModel"] = kDeviceModel;
    object["appVersion"] = toStdString(app::version::currentAppVersion());
    const QByteArray bytes = platform::json::encodeBytes(object);

    // The record goes to a private name first and is renamed into place:
    // rename never replaces an existing file, so two errors of the same
    // millisecond and number both survive, and nobody reads a torn file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("crash_%1_%2.json")
                                 .arg(now.toMSecsSinceEpoch())
                                 .arg(QRandomGenerator::global()->bounded(9999), 4, 10, QLatin1Char('0'));
        const QString path = directory + u'/' + name;
        if (QFileInfo::exists(path)) continue;
        const QString partial = path + QStringLiteral(".partial");
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!written) {
            QFile::remove(partial);
            throw platform::StateError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        }
        if (QFile::rename(partial, path)) co_return path;
        QFile::remove(partial);
    }
    throw platform::StateError(QStringLiteral("No free crash file name in %1").arg(directory));
}

QCoro::Task<> CrashReporter::uploadPending(app::server::ServerClient& client, app::config::AppConfig config) {
    const QString version = config.agreementVersion.value_or(QString());
    if (version.isEmpty()) {
        qDebug().noquote() << "CrashReporter: agreementVersion not configured, skipping upload for compliance safety.";
        co_return;
    }
    auto* store = consentStore();
    if (store == nullptr || !(co_await store->isAccepted(version))) co_return;
    const QString path = platform::storage::AppDirectories::applicationSupport() + QStringLiteral("/crash_reports");
    QDir directory(path);
    if (!directory.exists()) co_return;
    const auto entries = directory.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<QString> taken;
    for (const auto& entry : entries) {
        if (!entry.filePath().endsWith(QStringLiteral(".json"))) continue;
        taken.push_back(entry.filePath());
        if (int(taken.size()) == kMaxFilesPerUpload) break;
    }
    std::vector<protocol::models::Ptr<protocol::models::CrashLog>> logs;
    std::vector<QString> sent;
    for (const auto& file : taken) {
        try {
            logs.push_back(crashLogOf(file));
            sent.push_back(file);
        } catch (...) {
            qDebug().noquote() << "CrashReporter: failed to parse " + file + ": " +
                                      platform::describeException(std::current_exception());
            QFile::remove(file);
        }
    }
    if (logs.empty()) co_return;
    try {
        co_await client.telemetry().reportCrashBatch(logs);
    } catch (...) {
        qDebug().noquote() << "CrashReporter: upload failed, will retry next launch: " +
                                  platform::describeException(std::current_exception());
        co_return;
    }
    for (const auto& file : sent) QFile::remove(file);
    qDebug().noquote() << QStringLiteral("CrashReporter: uploaded %1 crash log(s)").arg(logs.size());
}

QCoro::Task<> uploadPendingCrashReports(app::server::ServerClient& client, app::config::AppConfig config) {
    try {
        co_await CrashReporter::uploadPending(client, std::move(config));
    } catch (...) {
        qDebug().noquote() << "CrashReporter: upload attempt failed: " +
                                  platform::describeException(std::current_exception());
    }
}

}  // namespace app::crash
