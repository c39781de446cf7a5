/*
 * Records errors as small JSON files and sends them in a batch later, once consent is there.
 * recordError has the text redacted, cut and written, and a single drain loop awaits the writes to
 * log their failures. At an upload the files are read back through crashLogOfBytes; they are
 * deleted once sent, renamed to count a failed send, and set aside or deleted when they cannot be
 * used. The queue and the consent store are process-wide and unlocked, so their users belong on
 * one thread.
 */
#include "app/crash/crash_reporter.h"

#include "app/crash/agreement_consent.h"
#include "app/crash/crash_file_reader.h"
#include "app/crash/crash_files.h"
#include "app/version/app_version.h"
#include "app/server/server_client.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/json/json_access.h"
#include "platform/json/json_text.h"
#include "platform/log/redact_secrets.h"
#include "platform/rpc/call_arguments.h"
#include "platform/storage/app_directories.h"
#include "platform/storage/atomic_file.h"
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
    // True from the start of a drain loop until it finds the queue empty, so no second loop runs
    // beside it.
    bool running = false;
};

DrainState& drainState() {
    static DrainState state;
    return state;
}

QCoro::Task<> drainLoop() {
    auto& state = drainState();
    while (!state.pending.empty()) {
        // Taken out before the wait, because recordError may push more tasks while it lasts.
        auto write = std::move(state.pending.front());
        state.pending.pop_front();
        try {
            co_await write;
        } catch (...) {
            qDebug().noquote() << "CrashReporter.recordError failed: " +
                                      platform::describeException(std::current_exception());
        }
    }
    // Nothing waits between the last empty() check and this line, so a new error is either seen by
    // this loop or starts another.
    state.running = false;
}

// A crash file read back: its record, or none when it was unreadable or
// refused and is no longer there.
protocol::models::Ptr<protocol::models::CrashLog> readCrashFile(const QFileInfo& entry) {
    const QString path = entry.filePath();
    // A link could point anywhere (a device, another user's file); a file
    // past the cap is not ours. Both stay for a person, out of the way.
    if (entry.isSymLink()) {
        qDebug().noquote() << "CrashReporter: " + entry.fileName() + " is a symbolic link; set aside";
        setCrashFileAside(path, QStringLiteral("symlink"));
        return nullptr;
    }
    try {
        const auto bytes = platform::storage::readFileBytes(path, kMaxCrashFileBytes);
        if (!bytes) return nullptr;
        return crashLogOfBytes(*bytes);
    } catch (const platform::storage::FileTooLargeError&) {
        qDebug().noquote() << QStringLiteral("CrashReporter: %1 is larger than %2 bytes; set aside")
                                  .arg(entry.fileName())
                                  .arg(kMaxCrashFileBytes);
        setCrashFileAside(path, QStringLiteral("too-large"));
    } catch (...) {
        qDebug().noquote() << "CrashReporter: failed to parse " + path + ": " +
                                  platform::describeException(std::current_exception());
        // Deleted, since the same content would fail again at the next upload.
        QFile::remove(path);
    }
    return nullptr;
}

QString crashDirectoryPath() {
    return platform::storage::AppDirectories::applicationSupport() + QStringLiteral("/crash_reports");
}

}  // namespace

void setAgreementConsentStore(AgreementConsentStore* store) { consentStore() = store; }
AgreementConsentStore* agreementConsentStore() { return consentStore(); }

// The limit bounds the kept text, not the result: 2500 characters at a limit of 2000 give 2000
// plus the 15 of the suffix. Cutting those 2015 again gives the same text, so a file read back is
// not cut further.
QString truncateText(const QString& text, int limit) {
    if (text.size() <= limit) return text;
    return text.left(limit) + QStringLiteral("... [truncated]");
}

void CrashReporter::recordError(const QString& error, std::optional<QString> stackTrace) {
    auto& state = drainState();
    // QCoro tasks start eagerly and writeCrashFile waits for nothing, so the file is written, or
    // has failed, by the time the task is queued. An exception stays in the task until drainLoop
    // awaits it.
    state.pending.push_back(writeCrashFile(error, std::move(stackTrace)));
    if (state.running) return;
    // Set before the loop starts: drainLoop() may finish and clear the flag within the next
    // statement, and setting it afterwards would leave it true with no loop running.
    state.running = true;
    platform::async::startDetached(drainLoop(), QStringLiteral("CrashReporter drain"));
}

void CrashReporter::recordError(std::exception_ptr error) {
    const QString trace = platform::stackTraceOf(error).toString();
    recordError(platform::describeException(error), trace.isEmpty() ? std::nullopt : std::optional<QString>(trace));
}

QString CrashReporter::crashDirectory() {
    const QString path = crashDirectoryPath();
    try {
        platform::storage::ensureUserOnlyDirectory(path);
    } catch (const platform::storage::StorageError&) {
        throw platform::StateError(QStringLiteral("Cannot create the crash directory %1").arg(path));
    }
    return path;
}

QCoro::Task<QString> CrashReporter::writeCrashFile(QString error, std::optional<QString> stackTrace) {
    const QString directory = crashDirectory();
    Json object = Json::object();
    object["errorMessage"] = toStdString(truncateText(platform::log::redactSecrets(error), kMaxErrorMessageLength));
    object["stackTrace"] = toStdString(truncateText(platform::log::redactSecrets(stackTrace.value_or(QString())), kMaxStackTraceLength));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    object["occurredAt"] = toStdString(now.toString(Qt::ISODateWithMs));
    object["osVersion"] = toStdString(QSysInfo::prettyProductName());
    object["deviceModel"] = kDeviceModel;
    object["appVersion"] = toStdString(app::version::currentAppVersion());
    const QByteArray bytes = platform::json::encodeBytes(object);

    // The record goes to "<name>.partial" first, synced, and is then linked
    // into place: that never replaces an existing file, so two errors of the
    // same millisecond and number both survive, and nobody reads a torn file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // At 5000 ms with the number 42 the name is crash_5000_0042.json; bounded(9999) yields 0
        // to 9998, so four digits suffice.
        const QString name = QStringLiteral("crash_%1_%2.json")
                                 .arg(now.toMSecsSinceEpoch())
                                 .arg(QRandomGenerator::global()->bounded(9999), 4, 10, QLatin1Char('0'));
        const QString path = directory + u'/' + name;
        try {
            // False moves on to another random number; a StorageError ends the attempts at once.
            if (platform::storage::writeNewFileAtomically(path, bytes, platform::storage::FileAccess::userOnly))
                co_return path;
        } catch (const platform::storage::StorageError& error) {
            throw platform::StateError(error.message());
        }
    }
    throw platform::StateError(QStringLiteral("No free crash file name in %1").arg(directory));
}

// The client is held by reference across the waits and must outlive the task; config is the task's
// own copy.
QCoro::Task<> CrashReporter::uploadPending(app::server::ServerClient& client, app::config::AppConfig config) {
    const QString version = config.agreementVersion.value_or(QString());
    if (version.isEmpty()) {
        qDebug().noquote() << "CrashReporter: agreementVersion not configured, skipping upload for compliance safety.";
        co_return;
    }
    auto* store = consentStore();
    if (store == nullptr || !(co_await store->isAccepted(version))) co_return;
    // Uses the bare path, since crashDirectory() would create the directory just to find it empty.
    QDir directory(crashDirectoryPath());
    if (!directory.exists()) co_return;
    // Every entry is read before the window is taken, so files that turn
    // out unreadable never hold back the valid ones behind them.
    const auto entries = directory.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<protocol::models::Ptr<protocol::models::CrashLog>> logs;
    std::vector<QString> sent;
    for (const auto& entry : entries) {
        if (int(logs.size()) == kMaxFilesPerUpload) break;
        // Lets x.json and x.retry1.json through, but not x.json.unsent or x.json.partial.
        if (!entry.filePath().endsWith(QStringLiteral(".json"))) continue;
        if (auto log = readCrashFile(entry)) {
            logs.push_back(std::move(log));
            // Grows in step with logs, so that only files in the batch are deleted or counted
            // below.
            sent.push_back(entry.filePath());
        }
    }
    if (logs.empty()) co_return;
    try {
        co_await client.telemetry().reportCrashBatch(logs);
    } catch (...) {
        qDebug().noquote() << "CrashReporter: upload failed, will retry next launch: " +
                                  platform::describeException(std::current_exception());
        // The batch fails as a whole, so each of its files gains one failure.
        for (const auto& file : sent) countFailedUpload(file);
        co_return;
    }
    // Deleted only after the call returned: if the program ends before this, the files are still
    // there for the next upload.
    for (const auto& file : sent) QFile::remove(file);
    qDebug().noquote() << QStringLiteral("CrashReporter: uploaded %1 crash log(s)").arg(logs.size());
}

// Catches what uploadPending lets through, such as an exception from isAccepted, so that start-up
// carries on.
QCoro::Task<> uploadPendingCrashReports(app::server::ServerClient& client, app::config::AppConfig config) {
    try {
        // Writes killed long ago, whatever the consent.
        if (QDir(crashDirectoryPath()).exists()) removeStalePartials(crashDirectoryPath());
        co_await CrashReporter::uploadPending(client, std::move(config));
    } catch (...) {
        qDebug().noquote() << "CrashReporter: upload attempt failed: " +
                                  platform::describeException(std::current_exception());
    }
}

}  // namespace app::crash
